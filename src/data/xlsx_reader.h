#pragma once

#include "core/result.h"
#include "data/import_record.h"

#include <QString>

namespace tagsmith {

// Reads the first worksheet, in workbook order, of an Office Open XML workbook: shared and
// inline strings, numbers, booleans, dates as day serial numbers (stored values, never the
// displayed text). The parts are streamed and what they unpack to is bounded by the limits.
// A failure's message describes the problem.
Result<ImportRecord> readXlsx(const QString& path, const ImportLimits& limits = {});

} // namespace tagsmith
