/*
 * Lays out rows of text as aligned columns in two passes: the first finds the widest cell of each
 * column, the second pads and joins. Rows may differ in length, and no rows give an empty string.
 */
#include "app/text_table.h"

#include <QString>

#include <algorithm>

namespace tagsmith::app {

std::string formatTextTable(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<qsizetype> widths;
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.push_back(0);
            widths[i] = std::max(widths[i], QString::fromStdString(row[i]).size());
        }
    std::string out;
    for (const auto& row : rows) {
        QString line;
        for (size_t i = 0; i < row.size(); ++i) {
            const QString cell = QString::fromStdString(row[i]);
            // The two extra characters separate the columns: with a widest cell of 5, "ID" is
            // padded to 7.
            line += i + 1 < row.size() ? cell.leftJustified(widths[i] + 2) : cell;
        }
        out += line.trimmed().toStdString() + "\n";
    }
    return out;
}

} // namespace tagsmith::app
