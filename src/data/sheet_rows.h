#pragma once

#include "core/result.h"
#include "data/import_record.h"

#include <optional>
#include <utility>
#include <vector>

namespace tagsmith {

// Turns the rows of a worksheet, fed top to bottom, into an import record: the first row that
// holds a value is the header row (a column whose header cell is empty is dropped); every
// later row holding a value under some header becomes a record. Shared by the .xlsx and .xls
// readers.
class SheetRows {
public:
    explicit SheetRows(const ImportLimits& limits) : m_limits(limits) {}

    using Cells = std::vector<std::pair<int, CellValue>>; // column (from 0) and value

    // Fails when the record would pass the cell limit.
    Status addRow(Cells cells);
    ImportRecord take() { return std::move(m_record); }

private:
    const ImportLimits& m_limits;
    ImportRecord m_record;
    bool m_haveHeader = false;
    std::vector<int> m_headerOfColumn; // -1: no header
};

// The day serial number of a spreadsheet date (days since 30 December 1899, time as the
// fraction) for "2024-01-01", "2024-01-01T12:00:00" or "2024-01-01 12:00:00"; a time alone
// ("12:00:00") is the fraction. None when the text is not such a date.
std::optional<double> spreadsheetSerial(const QString& isoText);

} // namespace tagsmith
