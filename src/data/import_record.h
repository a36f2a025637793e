#pragma once

#include "core/bounded_read.h"
#include "core/result.h"
#include "core/typed_cells.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tagsmith {

// A spreadsheet cell under a number format: the text the spreadsheet shows, which the row
// keeps under the column, and its typed value (a number, a date), which the row keeps beside
// it for field templates. Shared, so that a cell costs what a text does.
using FormattedCell = std::shared_ptr<const TypedCell>;

// One cell as a reader found it: absent, text, a number, a boolean or a formatted cell.
using CellValue = std::variant<std::monostate, std::string, double, bool, FormattedCell>;

// What a reader yields before rows are built: the header names in source order, untrimmed,
// and one record per data row. A record holds one cell per header, at the header's position;
// a record shorter than the header list has absent cells at its end.
struct ImportRecord {
    std::vector<std::string> headers;
    std::vector<std::vector<CellValue>> records;
};

// Text of a cell: texts as they are, numbers in their shortest round-trip form, booleans as
// "true"/"false", a formatted cell as the spreadsheet shows it; none for an absent cell.
std::optional<std::string> cellText(const CellValue& cell);

// Makes repeated header names unique the way spreadsheet users expect: the second "Price"
// becomes "Price_1", the third "Price_2", skipping names the header row already has. Empty
// names stay empty: a column without a header is dropped when rows are built.
void makeHeadersUnique(std::vector<std::string>& headers);

// Bounds on what one import may read, so a hostile file cannot exhaust the machine.
struct ImportLimits {
    qint64 maxFileBytes = qint64(256) << 20;     // a file read whole into memory
    qint64 maxUnpackedBytes = qint64(512) << 20; // everything a workbook unpacks to
    qint64 maxCells = 5'000'000;                 // records x headers
    qint64 maxFieldsPerRow = 16'384;             // as many columns as a spreadsheet has
    qint64 maxCellBytes = qint64(16) << 20;      // one value: a CSV field, a workbook cell
    qint64 maxXmlElements = 4'000'000;
    int maxXmlDepth = 512;
};

// Readers fail with a description of the problem; one that comes from a limit above is marked
// so the source can say why the file was refused even where its message is otherwise fixed.
Error limitError(const QString& description);
bool isLimitError(const Error& error);

} // namespace tagsmith
