#include "core/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace tagsmith {

namespace {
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
    return v && v->is_object() ? *v : Json::object();
}

Json mergeShallow(const Json& base, const Json& changes)
{
    Json merged = base.is_object() ? base : Json::object();
    if (!changes.is_object())
        return merged;
    for (const auto& [key, value] : changes.items()) {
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
    if (value == 0)
        return "0";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return {};
    return std::string(buffer, end);
}

std::optional<std::string> scalarText(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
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
    if (std::isfinite(value) && std::trunc(value) == value && std::abs(value) <= kExactIntegerLimit)
        return Json(static_cast<std::int64_t>(value));
    return Json(value);
}

} // namespace tagsmith
