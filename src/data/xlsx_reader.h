#pragma once

#include "core/result.h"
#include "data/import_record.h"

#include <QString>

namespace tagsmith {

// Reads the first worksheet, in workbook order, of an Office Open XML workbook: shared and
// inline strings, numbers, booleans; a number under a format (a date, "00000", a currency) as
// the workbook shows it, with its typed value beside the text. The parts are streamed and what they unpack to is bounded by the limits.
// A failure's message describes the problem.
Result<ImportRecord> readXlsx(const QString& path, const ImportLimits& limits = {});

} // namespace tagsmith
