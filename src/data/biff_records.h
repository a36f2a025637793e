#pragma once

#include "data/import_record.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// Looks through the records of a legacy workbook stream for damage that FreeXL trusts and then
// reads or frees memory it does not own, or loses: a text whose declared length runs past the
// end of its own record (it reads on beyond its record buffer); a second size record for one
// sheet (it then frees cells by the new size from the old allocation, or loses the first grid);
// a listed sheet that gives no size at all (it then sets aside the grid of another sheet once
// more for each such sheet, up to 256 MB each, and loses every one but the last). Excel,
// LibreOffice and xlwt write none of these, so the file is damaged or crafted. Returns what is
// wrong, or nothing.
std::optional<QString> findBiffDamage(QByteArrayView workbookStream);

// The stream without the parts that sheets hold inside their own (an embedded chart is one),
// the sheet list's offsets moved to match. FreeXL takes such a part's records for the sheet's
// and gives up at its end: a workbook with a chart could not be read at all.
QByteArray withoutEmbeddedParts(const QByteArray& workbookStream);

// How many cells FreeXL sets aside room for when it opens the workbook: rows times columns of
// every sheet size it takes, all sheets together (it allocates them all, whichever is read).
qint64 biffDeclaredCells(QByteArrayView workbookStream);

// A cell FreeXL leaves out or reads in another form than the .xlsx reader gives: the cached
// result of a formula (a number, a text, a boolean; an error is an absent value), and a
// boolean cell (FreeXL gives 1 or 0).
struct BiffCell {
    std::uint32_t row = 0;
    std::uint16_t column = 0;
    CellValue value;
};

// Those cells of the first sheet in the workbook's sheet order, ordered by row, then column.
std::vector<BiffCell> biffFormulaAndBooleanCells(QByteArrayView workbookStream);

// What a legacy workbook says about how its numbers show: its date system, the number format
// code of each cell format (XF) by index, and the number cells of the first sheet (numbers,
// RK numbers, formula results that are numbers) with their value and cell format, ordered by
// row, then column. FreeXL gives none of the formats.
struct BiffNumberCell {
    std::uint32_t row = 0;
    std::uint16_t column = 0;
    std::uint16_t xf = 0;
    double value = 0;
};

struct BiffNumberFormats {
    bool date1904 = false;
    std::vector<std::string> formatOfXf; // "General" where a format is not known
    std::vector<BiffNumberCell> cells;
};

BiffNumberFormats biffNumberFormats(QByteArrayView workbookStream);

} // namespace tagsmith
