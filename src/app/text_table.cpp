#include "app/text_table.h"

#include <cstdio>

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
            line += i + 1 < row.size() ? cell.leftJustified(widths[i] + 2) : cell;
        }
        out += line.trimmed().toStdString() + "\n";
    }
    return out;
}

std::optional<int> parseListingOptions(const QStringList& args, const char* command, const char* usage,
                                       bool& json)
{
    json = false;
    for (const QString& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "tagsmith %s: unknown option '%s'\n\n%s", command, qPrintable(arg), usage);
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace tagsmith::app
