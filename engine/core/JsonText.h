#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// JSON from files anyone can edit (scenario files, the shipped catalogues and texts, the player's own files
// and the cloud folder's): parsing is bounded in depth, so nothing that walks or writes the value later
// recurses without limit, and takes time in proportion to the text; a number too large for a double is a
// problem of the file, not a crash; values quoted in messages are cut short.
class JsonText {
public:
    static constexpr int MaxDepth = 32;
    static constexpr std::size_t BriefLength = 40;

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws Error naming the problem: "not valid JSON: …" or "nested deeper than 32 levels".
    static nlohmann::json Parse(std::string_view text);
    // The value as it reads in a message, cut after BriefLength characters.
    static std::string Brief(const nlohmann::json& value);
    // A text as it reads in a message: cut after `length` bytes, at the start of a character, with "…".
    static std::string Clip(std::string_view text, std::size_t length = BriefLength);
    // The value when it is a whole number from min to max, else nullopt (a fraction, a string, too large).
    static std::optional<long long> Integer(const nlohmann::json& value, long long min, long long max);
    // The value when it is a number from min to max, else nullopt.
    static std::optional<double> Number(const nlohmann::json& value, double min, double max);
};
