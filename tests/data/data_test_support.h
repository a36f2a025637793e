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

} // namespace tagsmith::test
