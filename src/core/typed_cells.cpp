/*
 * Packs a cell's typed value and its shown text into one string and unpacks it again. The encoder
 * writes a kind letter, the value, a newline and the shown text; the decoder splits at the first
 * newline and picks the parser by that letter. Both switches must agree on the letters, or stored
 * cells no longer decode.
 */
#include "core/typed_cells.h"

#include "core/json.h"

#include <charconv>

namespace tagsmith {

std::string typedCellKey(std::string_view column)
{
    return "_cell:" + std::string(column);
}

// "<kind letter><value>\n<shown text>": one short text, so a row keeps it like any other cell.
std::string encodeTypedCell(const TypedCell& cell)
{
    std::string text;
    switch (cell.kind) {
    case TypedCell::Kind::Number:
        text = "n" + formatNumber(cell.number);
        break;
    case TypedCell::Kind::Date:
        text = "d" + std::to_string(cell.instant);
        break;
    case TypedCell::Kind::DateTime:
        text = "t" + std::to_string(cell.instant);
        break;
    case TypedCell::Kind::Error:
        text = "e" + cell.error;
        break;
    }
    return text + '\n' + cell.shown;
}

std::optional<TypedCell> decodeTypedCell(std::string_view text)
{
    // The first newline ends the value, so the shown text may hold newlines of its own:
    // "d19753\n01/31/2024" gives kind 'd' and value "19753".
    const std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos || newline == 0)
        return std::nullopt;
    const std::string_view value = text.substr(1, newline - 1);
    TypedCell cell;
    cell.shown = std::string(text.substr(newline + 1));
    // Succeeds only if the number fills the whole value: "12x" stops at the x and is rejected, as
    // is an empty or overflowing value.
    const auto whole = [&](std::int64_t& into) {
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), into);
        return ec == std::errc() && end == value.data() + value.size();
    };
    switch (text.front()) {
    case 'n': {
        cell.kind = TypedCell::Kind::Number;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), cell.number);
        if (ec != std::errc() || end != value.data() + value.size())
            return std::nullopt;
        return cell;
    }
    case 'd':
        cell.kind = TypedCell::Kind::Date;
        return whole(cell.instant) ? std::optional(cell) : std::nullopt;
    case 't':
        cell.kind = TypedCell::Kind::DateTime;
        return whole(cell.instant) ? std::optional(cell) : std::nullopt;
    case 'e':
        cell.kind = TypedCell::Kind::Error;
        cell.error = std::string(value);
        return cell;
    default:
        return std::nullopt;
    }
}

} // namespace tagsmith
