#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tagsmith {

// Records are open and keep the order in which their fields were first set, so the
// JSON text of an unchanged record is byte-identical (the "unsaved changes" fingerprint).
using Json = nlohmann::ordered_json;

// Typed reads over an open record; a missing field or one of the wrong kind gives the fallback.
std::optional<double> optNumber(const Json& record, std::string_view key);
std::optional<std::string> optText(const Json& record, std::string_view key);
std::optional<bool> optBool(const Json& record, std::string_view key);
double numberOr(const Json& record, std::string_view key, double fallback);
std::string textOr(const Json& record, std::string_view key, const std::string& fallback = {});
bool boolOr(const Json& record, std::string_view key, bool fallback);
// An optional record member (an object), or an empty object.
Json objectOr(const Json& record, std::string_view key);

// A shallow merge: existing fields keep their place, new ones are appended, a change given
// as null removes the field (the way an absent value drops a field when a record is merged).
Json mergeShallow(const Json& base, const Json& changes);

// Text of a cell value: texts as they are, numbers in their shortest round-trip form,
// booleans as true/false; null and containers give nothing.
std::optional<std::string> scalarText(const Json& value);

// Shortest decimal text that reads back to the same double, written as JavaScript writes
// numbers: "29.99", "100000", "0.1", "1e+21", "1e-7".
std::string formatNumber(double value);

} // namespace tagsmith

namespace tagsmith {

// A number for a record: whole values as integers, so that a computed 60.0 is written as 60
// like the value it replaces and a record's JSON text stays the same when its value does.
Json numberJson(double value);

} // namespace tagsmith
