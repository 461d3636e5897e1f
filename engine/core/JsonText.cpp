/*
 * Turns untrusted JSON text into values under a nesting limit, and reads numbers out of them only
 * within a caller's range. Parse feeds the library's SAX parser into a tree builder that counts
 * open containers, and reports both bad syntax and excess depth as one error type. The text
 * helpers shorten values for messages without splitting a UTF-8 character.
 */
#include "engine/core/JsonText.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
// The library's own tree builder with a count of open objects and arrays. Its parser callback would do
// the same, but the callback form searches the parent again after each member, which makes a long
// array of objects quadratic.
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
    // `true` lets the base builder throw on a parse error, which Parse catches.
    explicit BoundedBuilder(nlohmann::json& root) : Base(root, true) {}

    bool start_object(std::size_t elements) { return Open() && Base::start_object(elements); }
    bool start_array(std::size_t elements) { return Open() && Base::start_array(elements); }
    bool end_object()
    {
        // Closing gives the level back, so siblings do not add up: [[],[]] reaches depth 2, not 3.
        --_depth;
        return Base::end_object();
    }
    bool end_array()
    {
        --_depth;
        return Base::end_array();
    }

private:
    bool Open()
    {
        // Counted before the base adds a node: level 32 passes, level 33 throws.
        if (++_depth > JsonText::MaxDepth)
            throw JsonText::Error("nested deeper than " + std::to_string(JsonText::MaxDepth) + " levels");
        return true;
    }
    int _depth = 0;
};
}

nlohmann::json JsonText::Parse(std::string_view text)
{
    nlohmann::json root;
    BoundedBuilder builder(root);
    try {
        // The parser is a template on the builder's type, so these non-virtual overrides are
        // called only when it gets a BoundedBuilder pointer. The depth error is not a library
        // exception and passes the catch unchanged.
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& error) {
        throw Error(std::string("not valid JSON: ") + error.what());
    }
    return root;
}

std::string JsonText::Brief(const nlohmann::json& value)
{
    return Clip(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string JsonText::Clip(std::string_view text, std::size_t length)
{
    if (text.size() <= length)
        return std::string(text);
    // Back up over continuation bytes so a character is never split.
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "…";
}

std::optional<long long> JsonText::Integer(const nlohmann::json& value, long long min, long long max)
{
    if (value.is_number_unsigned()) {
        const auto whole = value.get<std::uint64_t>();
        // A negative max is refused before the cast, which would turn -1 into the largest unsigned
        // value.
        if (max < 0 || whole > static_cast<std::uint64_t>(max) || static_cast<long long>(whole) < min)
            return std::nullopt;
        return static_cast<long long>(whole);
    }
    if (!value.is_number_integer())
        return std::nullopt;
    const auto whole = value.get<std::int64_t>();
    if (whole < min || whole > max)
        return std::nullopt;
    return whole;
}

std::optional<double> JsonText::Number(const nlohmann::json& value, double min, double max)
{
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < min || number > max)
        return std::nullopt;
    return number;
}
