#pragma once

#include "core/result.h"

#include <QString>

namespace tagsmith {

// Copies the workbook stream ("Workbook", or "Book" in older files) of a legacy workbook's
// compound file into a new compound file at `target`, padded so that it sits in the file's
// regular sectors. Small files from spreadsheet libraries keep the stream in the compound
// file's mini stream, which FreeXL cannot read; the copy it can. Streams larger than
// `maxBytes` are refused.
Status copyWorkbookStream(const QString& source, const QString& target, qint64 maxBytes);

} // namespace tagsmith
