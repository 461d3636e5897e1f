/*
 * Wraps the JSON library: Parse reports malformed or too deeply nested text by throwing Error,
 * while Integer and Number return an empty optional for a value of the wrong kind or out of range.
 */
#include "util/JsonText.h"

#include <cmath>
#include <cstdint>
#include <limits>

nlohmann::json JsonText::Parse(std::string_view text)
{
    // The callback sees each object or array open at the depth of its parent.
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The root opens at depth 0, so MaxDepth nested levels pass and the next one throws.
        if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
            depth >= MaxDepth)
            throw Error("nested deeper than " + std::to_string(MaxDepth) + " levels");
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), limitDepth);
    } catch (const nlohmann::json::exception& error) {
        throw Error(std::string("not valid JSON: ") + error.what());
    }
}

std::string JsonText::Brief(const nlohmann::json& value)
{
    // Replacing invalid UTF-8 matters here, as the library's default is to throw on it.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > BriefLength)
        text = text.substr(0, BriefLength) + "…";
    return text;
}

std::optional<long long> JsonText::Integer(const nlohmann::json& value, long long min, long long max)
{
    if (value.is_number_unsigned()) {
        const auto whole = value.get<std::uint64_t>();
        // A negative max is ruled out first, because cast to unsigned it would become huge and let
        // everything through.
        if (max < 0 || whole > static_cast<std::uint64_t>(max) || static_cast<long long>(whole) < min)
            return std::nullopt;
        return static_cast<long long>(whole);
    }
    // Floats end here, even whole ones such as 3.0.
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
    // NaN would slip past both comparisons, hence the finite test.
    if (!std::isfinite(number) || number < min || number > max)
        return std::nullopt;
    return number;
}
