/*
 * Turns product rows into CSV bytes in two passes: the first collects the columns over all rows,
 * the second writes each row against that list, so a key that only some rows hold still has its
 * place in every record.
 */
#include "data/csv_writer.h"

#include <set>

namespace tagsmith {

namespace {

void appendField(QByteArray& out, std::string_view value)
{
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(value.data(), qsizetype(value.size()));
        return;
    }
    out.append('"');
    for (const char c : value) {
        // The quote is appended twice, here and below: 12" wide becomes "12"" wide".
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

} // namespace

std::vector<std::string> rowColumns(const ProductList& rows)
{
    std::vector<std::string> columns;
    // Sorted, so it only tells which keys were met while `columns` keeps their order; std::less<>
    // allows lookup by string_view without building a string.
    std::set<std::string, std::less<>> seen;
    for (const ProductRow& row : rows)
        for (const RowField& field : row) {
            const std::string_view key = field.key();
            if (key == "id" || key.starts_with('_') || seen.count(key))
                continue;
            seen.emplace(key);
            columns.emplace_back(key);
        }
    return columns;
}

QByteArray csvText(const ProductList& rows)
{
    // Without rows there are no columns, and the result is a lone CRLF.
    const std::vector<std::string> columns = rowColumns(rows);
    QByteArray out;
    const auto endRecord = [&] { out.append("\r\n"); };
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendField(out, columns[i]);
    }
    endRecord();
    for (const ProductRow& row : rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                out.append(',');
            const auto value = row.value(columns[i]);
            if (value && !value->empty())
                appendField(out, *value);
            else if (columns.size() == 1)
                out.append(','); // a line holding nothing (or only "") is read as no row at all
        }
        endRecord();
    }
    return out;
}

} // namespace tagsmith
