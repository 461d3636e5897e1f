#pragma once
#include <string>
#include <string_view>

// UTF-8 to code points and back. Malformed bytes become U+FFFD, so a bad string still measures.
namespace Utf8 {
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
}
