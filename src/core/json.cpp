/*
 * Reads typed fields out of open JSON records, merges records and turns numbers into text. The
 * typed readers share one lookup that gives a pointer into the record; they check the value's kind
 * and copy it out, so a missing field and one of the wrong kind look the same to the caller. The
 * "Or" readers only add a fallback to that result. Nothing is cached between calls.
 */
#include "core/json.h"

#include <charconv>
#include <string_view>
#include <cmath>
#include <cstdint>

namespace tagsmith {

namespace {
// The pointer aims into the record, so it is good only while the record lives unchanged. A record
// that is not an object has no fields.
const Json* find(const Json& record, std::string_view key)
{
    if (!record.is_object())
        return nullptr;
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}
} // namespace

std::optional<double> optNumber(const Json& record, std::string_view key)
{
    const Json* v = find(record, key);
    // Integers and floats both pass, but text that looks like a number, such as "12", does not.
    if (!v || !v->is_number())
        return std::nullopt;
    return v->get<double>();
}

std::optional<std::string> optText(const Json& record, std::string_view key)
{
    const Json* v = find(record, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return v->get<std::string>();
}

std::optional<bool> optBool(const Json& record, std::string_view key)
{
    const Json* v = find(record, key);
    if (!v || !v->is_boolean())
        return std::nullopt;
    return v->get<bool>();
}

double numberOr(const Json& record, std::string_view key, double fallback)
{
    return optNumber(record, key).value_or(fallback);
}

std::string textOr(const Json& record, std::string_view key, const std::string& fallback)
{
    return optText(record, key).value_or(fallback);
}

bool boolOr(const Json& record, std::string_view key, bool fallback)
{
    return optBool(record, key).value_or(fallback);
}

Json objectOr(const Json& record, std::string_view key)
{
    const Json* v = find(record, key);
    // The result is a copy: changing it does not change the record.
    return v && v->is_object() ? *v : Json::object();
}

Json mergeShallow(const Json& base, const Json& changes)
{
    Json merged = base.is_object() ? base : Json::object();
    if (!changes.is_object())
        return merged;
    for (const auto& [key, value] : changes.items()) {
        // Erasing a field that the base lacks does nothing, so a null change never leaves a null
        // field behind.
        if (value.is_null())
            merged.erase(key);
        else
            merged[key] = value;
    }
    return merged;
}

std::string formatNumber(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Negative zero compares equal to 0 and so loses its sign here.
    if (value == 0)
        return "0";
    // The shortest digits that read back to the same number, laid out the way JavaScript
    // writes numbers: plain decimals from 1e-6 up to below 1e21, an exponent only outside.
    // The plain shortest form would turn 100000 into "1e+05".
    char buffer[64];
    // 1234.5 becomes "1.2345e+03": digits "12345", exponent 3, so k is 5 and n is 4, and the point
    // goes after four digits.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc())
        return {};
    const std::string_view scientific(buffer, std::size_t(end - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    int exponent = 0;
    // from_chars takes a minus sign but refuses a plus, so a plus is stepped over.
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), scientific.data() + scientific.size(),
                    exponent);
    const int k = int(digits.size());
    const int n = exponent + 1; // the decimal point sits after n digits
    std::string text = value < 0 ? "-" : "";
    // 100000 arrives as "1e+05": k is 1, n is 6, and five zeros are added.
    if (k <= n && n <= 21) {
        text += digits + std::string(std::size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        text += digits.substr(0, std::size_t(n)) + '.' + digits.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        // 0.00012 has the digits "12" and n = -3, so three zeros follow "0.".
        text += "0." + std::string(std::size_t(-n), '0') + digits;
    } else {
        text += digits.substr(0, 1);
        if (k > 1)
            text += '.' + digits.substr(1);
        text += (n - 1 < 0 ? "e-" : "e+") + std::to_string(std::abs(n - 1));
    }
    return text;
}

std::optional<std::string> scalarText(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    // Tested before is_number, which integers satisfy too; going through double would lose digits
    // beyond 2^53.
    if (value.is_number_integer())
        return std::to_string(value.get<long long>());
    if (value.is_number())
        return formatNumber(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    return std::nullopt;
}

} // namespace tagsmith

namespace tagsmith {

Json numberJson(double value)
{
    // Within +/- 2^53 every whole double is exactly an integer.
    constexpr double kExactIntegerLimit = 9007199254740992.0;
    // The range test comes before the cast, so the cast only sees values an int64 holds. 60.0
    // becomes 60, while 60.5 stays a float.
    if (std::isfinite(value) && std::trunc(value) == value && std::abs(value) <= kExactIntegerLimit)
        return Json(static_cast<std::int64_t>(value));
    return Json(value);
}

} // namespace tagsmith
