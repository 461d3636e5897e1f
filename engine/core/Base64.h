#pragma once
#include <optional>
#include <string>
#include <string_view>

// Standard base64 (RFC 4648, with padding): bytes that may hold anything travel inside JSON texts.
namespace Base64 {
std::string Encode(std::string_view bytes);
// Nullopt for anything that is not canonical padded base64.
std::optional<std::string> Decode(std::string_view text);
}
