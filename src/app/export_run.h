#pragma once

#include "app/export_arguments.h"
#include "core/document_model.h"
#include "core/result.h"
#include "editor/label_checks.h"
#include "export/cut_lines.h"
#include "export/print_calibration.h"
#include "layout/print_settings.h"

#include <optional>

namespace tagsmith::app {

// A run as `export` and `print` lay it out from their options: the design sized to the sheet,
// the print list (rows times copies; with --copies-collate each row once) and the sheet.
struct LaidOutRun {
    Template design;
    ProductList rows;                        // the data rows
    int copies = 1;                          // of each row in `labels`
    std::optional<double> requestedQuantity; // the copies asked for, before the label limit
    ProductList labels;
    PrintSettings paper; // computed mode
    CutLineStyle cutLines = CutLineStyle::Corner;
};

Result<LaidOutRun> layOutRun(const ExportArguments& options);

// Every label of the run checked (pictures loaded first, within `pictureBudgetMs`).
CheckReport checkLaidOutRun(const LaidOutRun& run, const FieldJob& job, int pictureBudgetMs);
// Whether a report stops a run at `level`.
bool checkFails(const CheckSummary& summary, CheckLevel level);

// The calibration stored for `printer` and the run's paper (any tray), from the program's
// settings store; an error when none is stored or the stored value cannot be read.
Result<PrintCalibration> storedCalibration(const QString& printer, const LaidOutRun& run);

} // namespace tagsmith::app
