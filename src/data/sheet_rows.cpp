/*
 * Collects spreadsheet rows into an import record and converts ISO dates and times to serial
 * numbers. The first row with a value supplies the headers, and m_headerOfColumn then maps each
 * sheet column to its place in the record. Rows must therefore arrive in sheet order.
 */
#include "data/sheet_rows.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace tagsmith {

namespace {
bool holdsValue(const CellValue& cell)
{
    return !std::holds_alternative<std::monostate>(cell);
}
} // namespace

Status SheetRows::addRow(Cells cells)
{
    // Readers may deliver cells in any order; sorting puts the headers left to right. Being
    // stable, it lets the later of two cells for one column win.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!m_haveHeader) {
        if (std::none_of(cells.begin(), cells.end(), [](const auto& c) { return holdsValue(c.second); }))
            return Done{};
        m_haveHeader = true;
        for (const auto& [column, cell] : cells) {
            auto text = cellText(cell);
            if (!text || text->empty())
                continue;
            // Columns without a header hold -1. Headers in columns 0 and 2 give 0, -1, 1, so a
            // value in column 1 is dropped and one in column 2 goes to position 1.
            if (std::size_t(column) >= m_headerOfColumn.size())
                m_headerOfColumn.resize(std::size_t(column) + 1, -1);
            m_headerOfColumn[std::size_t(column)] = int(m_record.headers.size());
            m_record.headers.push_back(std::move(*text));
        }
        // A repeated header would otherwise read one column twice and lose the other's values.
        makeHeadersUnique(m_record.headers);
        return Done{};
    }
    std::vector<CellValue> record;
    bool any = false;
    for (auto& [column, cell] : cells) {
        if (std::size_t(column) >= m_headerOfColumn.size() || m_headerOfColumn[std::size_t(column)] < 0 ||
            !holdsValue(cell))
            continue;
        // The record is made at the first value kept, so blank rows add nothing and do not count
        // towards the limit; the + 1 is the record about to be added.
        if (!any) {
            if (qint64(m_record.records.size() + 1) * qint64(m_record.headers.size()) > m_limits.maxCells)
                return limitError(
                    QStringLiteral("the sheet has more than %1 cells (rows times columns), which is "
                                   "more than can be imported at once")
                        .arg(m_limits.maxCells));
            record.resize(m_record.headers.size());
            any = true;
        }
        record[std::size_t(m_headerOfColumn[std::size_t(column)])] = std::move(cell);
    }
    if (any)
        m_record.records.push_back(std::move(record));
    return Done{};
}

std::optional<double> spreadsheetSerial(const QString& isoText)
{
    const QString text = isoText.trimmed();
    // Day 0 of the serial count: 1900-03-01 is 61 and 2024-01-01 is 45292.
    static const QDate epoch(1899, 12, 30);
    auto timeFraction = [](const QString& t) -> std::optional<double> {
        QTime time = QTime::fromString(t, Qt::ISODateWithMs);
        if (!time.isValid())
            time = QTime::fromString(t, Qt::ISODate);
        if (!time.isValid())
            return std::nullopt;
        // The time is a fraction of a day, so 06:00:00 is 0.25.
        return time.msecsSinceStartOfDay() / 86'400'000.0;
    };
    if (text.size() >= 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        double serial = double(epoch.daysTo(date));
        if (text.size() > 10) {
            // Skips the separator at position 10, whichever character it is. A final Z is cut off
            // without shifting the time, so "2024-01-01T12:00:00Z" gives 45292.5.
            QString rest = text.mid(11);
            if (rest.endsWith(QLatin1Char('Z')))
                rest.chop(1);
            const auto fraction = timeFraction(rest);
            if (!fraction)
                return std::nullopt;
            serial += *fraction;
        }
        return serial;
    }
    // Text not shaped like a date is tried as a time alone, and yields none if that fails too.
    return timeFraction(text);
}

} // namespace tagsmith
