#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tagsmith {

// A spreadsheet cell is kept in its row as the text the spreadsheet shows ("$1,299.00",
// "02134", "01/31/2024"), which a plain bound element prints. Where its typed value says
// more than that text, the row also holds the value under a hidden key beside it, for field
// templates (num(), the date functions). The value names the text it belongs to, so a cell
// edited later is read as the new text and never as the stale value.
struct TypedCell {
    enum class Kind : std::uint8_t { Number, Date, DateTime, Error };
    Kind kind = Kind::Number;
    double number = 0;        // Number
    std::int64_t instant = 0; // Date: days since 1970-01-01; DateTime: milliseconds since 1970-01-01T00:00
    std::string error;        // Error: what is wrong with the cell ("february-29-1900")
    std::string shown;        // the text of the column it belongs to

    friend bool operator==(const TypedCell&, const TypedCell&) = default;
};

// The hidden row key of a column's typed value.
std::string typedCellKey(std::string_view column);

std::string encodeTypedCell(const TypedCell& cell);
std::optional<TypedCell> decodeTypedCell(std::string_view text);

} // namespace tagsmith
