#pragma once

#include "core/result.h"
#include "data/import_record.h"

#include <QString>

namespace tagsmith {

// Reads the first worksheet of a legacy binary (BIFF) workbook through FreeXL, with the same
// rules as the .xlsx reader: numbers under a format as the workbook shows them, formulas as their cached
// results, booleans as true and false.
Result<ImportRecord> readXls(const QString& path, const ImportLimits& limits = {});

} // namespace tagsmith
