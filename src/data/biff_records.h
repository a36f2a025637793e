#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tagsmith {

// Looks through the records of a legacy workbook stream for a text whose declared length runs
// past the end of its own record. FreeXL trusts those lengths and reads on beyond its record
// buffer; no spreadsheet program writes such a record, so the file is damaged or crafted.
// Returns what is wrong, or nothing when every text fits.
std::optional<QString> findOverlongBiffText(QByteArrayView workbookStream);

} // namespace tagsmith
