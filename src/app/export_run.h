#pragma once

#include "app/export_arguments.h"
#include "core/document_model.h"
#include "core/result.h"
#include "export/cut_lines.h"
#include "export/print_calibration.h"
#include "layout/print_settings.h"

#include <optional>

namespace tagsmith::app {

// A run as `export` and `print` lay it out from their options: the design sized to the sheet,
// the print list (rows times copies; with --copies-collate each row once) and the sheet.
struct LaidOutRun {
    Template design;
    ProductList labels;
    PrintSettings paper; // computed mode
    CutLineStyle cutLines = CutLineStyle::Corner;
};

Result<LaidOutRun> layOutRun(const ExportArguments& options);

// The calibration stored for `printer` and the run's paper (any tray), from the program's
// settings store; an error when none is stored or the stored value cannot be read.
Result<PrintCalibration> storedCalibration(const QString& printer, const LaidOutRun& run);

} // namespace tagsmith::app
