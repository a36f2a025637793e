#pragma once

#include "core/result.h"

#include <QString>

namespace tagsmith {

// The workbook stream of a legacy workbook: "Workbook", or "Book" in older files.
struct WorkbookStream {
    const char* name = "Workbook";
    QByteArray bytes;
};

// Reads the workbook stream of the compound file at `source`, wherever the file keeps it
// (small files from spreadsheet libraries keep it in the mini stream). Streams larger than
// `maxBytes` are refused.
Result<WorkbookStream> readWorkbookStream(const QString& source, qint64 maxBytes);

// Writes `stream` as the only stream of a new compound file at `target`, padded so that it
// sits in the file's regular sectors, where FreeXL reads it.
Status writeWorkbookStream(const WorkbookStream& stream, const QString& target);

} // namespace tagsmith
