#pragma once

#include "data/import_record.h"

#include "test_support.h"

#include <QFile>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith::test {

// A record's cells as texts (none for absent), padded to the header count, for comparisons.
using Cells = std::vector<std::optional<std::string>>;

inline std::vector<Cells> cellTexts(const ImportRecord& record)
{
    std::vector<Cells> result;
    for (const auto& cells : record.records) {
        Cells row(record.headers.size());
        for (std::size_t i = 0; i < cells.size() && i < row.size(); ++i)
            row[i] = cellText(cells[i]);
        result.push_back(std::move(row));
    }
    return result;
}

inline QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixturePath(QStringLiteral("data/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString dataFixture(const QString& name)
{
    return fixturePath(QStringLiteral("data/") + name);
}

inline constexpr std::nullopt_t none = std::nullopt;

// The numbers of numbers.xlsx, numbers.xls and the test server's /numbers.json (rows "n0",
// "n1", ... in this order) with the text a label must show for each: plain decimals, an
// exponent only from 1e21 and below 1e-6, as the data's original format writes them.
struct NumberText {
    double value;
    const char* text;
};
inline constexpr NumberText kNumberTexts[] = {
    {100000, "100000"},
    {1000000, "1000000"},
    {20000000, "20000000"},
    {0.5, "0.5"},
    {9.99, "9.99"},
    {45292, "45292"},
    {4006381333931, "4006381333931"},
    {-250000, "-250000"},
    {0.000001, "0.000001"},
    {1.5e-7, "1.5e-7"},
    {1e21, "1e+21"},
    {123456.789, "123456.789"},
};

} // namespace tagsmith::test
