/*
 * Turns an export command into a finished PDF and holds the layout step that printing shares.
 * layOutRun loads the design, settles the sheet, reads the rows and multiplies them into labels;
 * runExport takes that run through the optional check, the counters, the calibration and the PDF
 * writer. Errors travel up as Result values, and runExport turns them into a message on standard
 * error and an exit code. Order matters: the check comes before the output is opened, and counter
 * ends are stored only once the PDF is in place.
 */
#include "app/commands.h"
#include "app/export_arguments.h"
#include "app/export_run.h"

#include "catalog/design_file.h"
#include "catalog/sheet_setup.h"
#include "catalog/template_catalog.h"
#include "core/download.h"
#include "core/file_replace.h"
#include "core/key_value_store.h"
#include "data/batch_import.h"
#include "data/web_rows.h"
#include "editor/design_file_document.h"
#include "editor/printer_calibrations.h"
#include "export/pdf_export.h"
#include "export/print_counters.h"
#include "export/sheet_page_painter.h"
#include "layout/layout_engine.h"
#include "layout/print_settings.h"
#include "layout/sheet_presets.h"
#include "layout/single_label.h"
#include "layout/slots.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace tagsmith::app {

namespace {

// One line on standard error, prefixed with the command's name.
int fail(int exitCode, const QString& message)
{
    std::fprintf(stderr, "tagsmith export: %s\n", qPrintable(message));
    // Exit code 2 marks a mistake in the arguments, where the option list helps; a failed run (1)
    // gets the message alone.
    if (exitCode == 2)
        std::fputs("Run 'tagsmith export --help' for the options.\n", stderr);
    return exitCode;
}

// The design file's sheet setup (else the design's own sheet) with the command's sheet options
// on top: --sheet, --paper and --single replace the sheet, --grid, --margins and --gaps change
// it, --start-slot, --copies and --cut-lines replace the file's choices.
Result<ResolvedSheet> chooseSheet(const ExportArguments& options, const DesignFile& file)
{
    ResolvedSheet chosen{file.design, suggestedSheetOf(file.design), {}, {}};
    if (file.sheet) {
        auto resolved = resolveSheetSetup(*file.sheet, file.design, chosen.sheet);
        if (!resolved)
            return Error{QStringLiteral("%1: %2").arg(options.templateRef, resolved.error().message), {}};
        // The whole struct is replaced here, choices included, so the command's own options have
        // to be applied after this point or they would be lost.
        chosen = std::move(resolved).value();
    }
    // Set before the early returns below, so --start-slot, --copies and --cut-lines also count
    // together with --sheet or --single.
    if (options.startSlot)
        chosen.choices.startSlot = *options.startSlot;
    if (options.copies)
        chosen.choices.printQuantity = *options.copies;
    if (options.cutLines)
        chosen.choices.cutMarks = cutLineStyleText(*options.cutLines);

    // A preset brings its own design as well as its sheet. Returning from here means --single,
    // --paper, --grid, --margins and --gaps are not looked at once --sheet is given.
    if (options.sheet) {
        auto preset = presetSheet(options.sheet->toStdString(), chosen.design);
        if (!preset)
            return Error{QStringLiteral("unknown sheet '%1' (see 'tagsmith sheets')").arg(*options.sheet),
                         {}};
        chosen.design = preset->design;
        chosen.sheet = preset->sheet;
        return chosen;
    }
    if (options.single) {
        // The page is the label: the same bound as a custom paper.
        const double width = chosen.design.width(), height = chosen.design.height();
        // The finite test turns away NaN and infinity, and a side of 0 is refused too; a side of
        // exactly kMaxPageSideMm still passes.
        const auto fits = [](double side) {
            return std::isfinite(side) && side > 0 && side <= kMaxPageSideMm;
        };
        if (!fits(width) || !fits(height))
            return Error{QStringLiteral("the design is %1 x %2 mm; --single needs a label of at most %3 mm a "
                                        "side")
                             .arg(QString::fromStdString(formatNumber(width)),
                                  QString::fromStdString(formatNumber(height)))
                             .arg(kMaxPageSideMm),
                         {}};
        chosen.sheet = singleLabelSheet(width, height);
        return chosen;
    }
    if (options.paper) {
        chosen.sheet.paper = Paper{Json{{"size", options.paper->size.toStdString()},
                                        {"width", options.paper->mm.width()},
                                        {"height", options.paper->mm.height()}}};
        // The earlier grid and spacing were meant for the paper just replaced, so both start
        // afresh; --grid, --margins and --gaps then work on top of these values.
        chosen.sheet.layout = LayoutStrategy::automatic();
        chosen.sheet.spacing = defaultSpacing();
    }
    if (options.grid)
        chosen.sheet.layout = LayoutStrategy::manual(options.grid->first, options.grid->second);
    if (options.margins || options.gaps) {
        // Edits a copy of the present spacing, so keys not named on the command line keep their
        // values: with --gaps alone the four margins stay as they were.
        Json spacing = chosen.sheet.spacing.json;
        if (const auto& m = options.margins) {
            spacing["marginTop"] = m->top;
            spacing["marginRight"] = m->right;
            spacing["marginBottom"] = m->bottom;
            spacing["marginLeft"] = m->left;
        }
        if (const auto& g = options.gaps) {
            spacing["gapX"] = g->first;
            spacing["gapY"] = g->second;
        }
        chosen.sheet.spacing = Spacing(spacing);
    }
    return chosen;
}

// The rows to print: --data, else the rows the design file carries, else its data source.
Result<ProductList> rowsToPrint(const ExportArguments& options, const DesignFile& file)
{
    // The first source present decides, even when it fails: --data that cannot be read is an error
    // and does not fall back to the design file's rows.
    if (options.data) {
        auto imported = importRowsForBatch(*options.data);
        if (!imported)
            return Error{QStringLiteral("%1: %2").arg(*options.data == QLatin1String("-")
                                                          ? QStringLiteral("standard input")
                                                          : redactedAddress(*options.data),
                                                      imported.error().message),
                         {}};
        return imported;
    }
    // Rows carried in the file win over its data source, which is then not read.
    if (file.rows)
        return rowsFromJson(*file.rows);
    if (file.source) {
        auto read = readSourceRows(*file.source);
        if (!read)
            return Error{
                QStringLiteral("the data source '%1' of %2 cannot be read: %3")
                    .arg(redactedAddress(file.source->location()), options.templateRef, read.error().message),
                {}};
        return read;
    }
    // A design without any data is not an error: the run goes on with a row count of 0.
    return ProductList{};
}

} // namespace

// The steps follow their dependencies: the sheet choice may swap the design, the layout needs that
// design and its sheet, the start slot needs the resulting grid, and the copies need both the grid
// and the row count. The first step that fails ends the run with its error.
Result<LaidOutRun> layOutRun(const ExportArguments& options)
{
    const auto designFile = loadDesign(options.templateRef);
    if (!designFile)
        return designFile.error();

    auto sheet = chooseSheet(options, *designFile);
    if (!sheet)
        return sheet.error();
    const Template& sized = sheet->design;

    auto read = rowsToPrint(options, *designFile);
    if (!read)
        return read.error();
    ProductList rows = std::move(read).value();
    // Only a warning: the run goes on and the exit code does not change.
    if (const int local = webRowsNamingLocalPictures(rows); local > 0)
        std::fprintf(
            stderr,
            "tagsmith: warning: %d %s from the web %s pictures on this computer, which rows from the "
            "web may not use: those pictures are left out\n",
            local, local == 1 ? "row" : "rows", local == 1 ? "names" : "name");

    const ComputedLayout layout = computeSheetLayout(sized, sheet->sheet);
    PrintSettings settings = buildPrintSettings(sized, sheet->sheet, layout, 1, MarginMode::Computed);
    // Clamped only now because the number of slots depends on the final rows and columns: slot 20
    // exists on a 3 x 8 grid with 24 slots but not on a 2 x 5 grid with 10.
    settings.startSlot = clampStartSlot(static_cast<double>(sheet->choices.startSlot),
                                        slotsPerPage(settings.rows, settings.cols));
    // Collated copies of the whole run are the printer's: each row is laid out as without --copies.
    const auto quantity = options.copiesCollate ? std::nullopt : sheet->choices.printQuantity;
    // For collated copies the quantity is empty here and runPrint hands the count to the print
    // job; counting it in both places would multiply the copies.
    const int copies =
        copiesPerRow(static_cast<std::int64_t>(rows.size()), quantity, settings.rows, settings.cols);
    // The default cut marks are the sheet's, told from its own margins (spacing mode).
    const PrintSettings asShown = buildPrintSettings(sized, sheet->sheet, layout, 1, MarginMode::Spacing);
    // Built while rows still holds its data, since the return below moves rows into the result.
    ProductList labels = buildPrintList(rows, copies);
    return LaidOutRun{
        sized,
        std::move(rows),
        copies,
        quantity,
        std::move(labels),
        settings,
        cutLineStyleFromText(cutMarksFor(sheet->choices, asShown)).value_or(CutLineStyle::Corner)};
}

// Looks up by printer name and a paper key. The key comes from the page size of the laid-out run,
// so it follows --sheet, --paper and --single rather than what the design file says.
Result<PrintCalibration> storedCalibration(const QString& printer, const LaidOutRun& run)
{
    LocalSettings settings;
    const QString paper = paperKeyFor(sheetGeometry(run.paper, run.design).pageMm);
    const CalibrationLookup found = PrinterCalibrations(settings).lookup(printer, paper, QString());
    // Tested before the calibration itself, so a lookup that warns fails the export even if it
    // also found a value. runPrint differs: it shows its calibration warning and prints on.
    if (found.warning)
        return Error{*found.warning};
    if (!found.calibration)
        return Error{QStringLiteral("no calibration is stored for the printer '%1' and %2 mm paper")
                         .arg(printer, paper)};
    return *found.calibration;
}

int runExport(const QStringList& args)
{
    const auto parsed = parseExportArguments(args);
    if (std::holds_alternative<HelpWanted>(parsed)) {
        std::fputs(qPrintable(exportUsage()), stdout);
        return 0;
    }
    if (const auto* problem = std::get_if<ArgumentsProblem>(&parsed))
        return fail(problem->exitCode, problem->message);
    const auto& options = std::get<ExportArguments>(parsed);

    auto run = layOutRun(options);
    if (!run)
        return fail(1, run.error().message);
    // Both references point into run and stay good when the labels are moved out of it later, as
    // design and paper are left in place.
    const Template& sized = run->design;
    const PrintSettings& settings = run->paper;
    // The check takes the run whole, so it comes before the labels move into the request. It also
    // comes before the output is opened, so a failed check leaves an existing PDF as it was.
    if (options.check != CheckLevel::Off) {
        // Seconds to milliseconds: 5 gives 5000. The default is cut to whole seconds on the way.
        const int budget = options.pictureTimeoutSeconds.value_or(kDefaultPictureBudgetMs / 1000) * 1000;
        const CheckReport report = checkLaidOutRun(*run, options.fields.job(), budget);
        if (checkFails(report.summary, options.check))
            return fail(1, QStringLiteral("the check found %1 %2 and %3 %4 in %5 %6; nothing was written "
                                          "(see 'tagsmith check')")
                               .arg(report.summary.errors)
                               .arg(report.summary.errors == 1 ? "error" : "errors")
                               .arg(report.summary.warnings)
                               .arg(report.summary.warnings == 1 ? "warning" : "warnings")
                               .arg(report.summary.labelsChecked)
                               .arg(report.summary.labelsChecked == 1 ? "label" : "labels"));
    }

    PdfExportRequest request;
    request.products = std::move(run.value().labels);
    request.options.templateId = sized.id();
    request.options.customTemplate = sized;
    request.options.paper = settings;
    request.options.cutLines = run->cutLines;
    // A counter that continues goes on from the last finished export, the window's included.
    FieldJob job = options.fields.job();
    std::optional<LocalSettings> counterStore;
    // The store doubles as a flag: it is filled only when the design has a continuing counter, and
    // only then are the new ends stored after the commit.
    if (!continuingCounters(sized).empty()) {
        counterStore.emplace();
        job.counterLast = storedCounterEnds(*counterStore, sized);
    }
    request.options.fieldJob = std::make_shared<const FieldJob>(std::move(job));
    if (options.calibrationFor) {
        auto calibration = storedCalibration(*options.calibrationFor, *run);
        if (!calibration)
            return fail(1, calibration.error().message);
        request.options.calibration = *calibration;
    }
    if (options.pictureTimeoutSeconds)
        request.pictureBudgetMs = *options.pictureTimeoutSeconds * 1000;
    // The progress line redraws itself with carriage returns, which suits a terminal but would
    // clutter a log or a pipe.
    const bool showProgress = isatty(fileno(stderr)) != 0;
    if (showProgress) {
        request.onProgress = [](int percent) {
            std::fprintf(stderr, "\rExporting... %3d%%", percent);
            std::fflush(stderr);
        };
    }
    // Written beside the target as it is made and renamed into place: a failure never leaves
    // a partial PDF, and a long run is never held in memory whole.
    QSaveFile file(options.output);
    if (!file.open(QIODevice::WriteOnly))
        return fail(1, QStringLiteral("cannot write '%1': %2").arg(options.output, file.errorString()));
    // The request holds a plain pointer, so the file has to outlive the PDF call.
    request.output = &file;
    const auto labelCount = static_cast<qsizetype>(request.products.size());
    const auto pdf = generatePriceTagPDF(request);
    // Twenty blanks cover the longest progress text, "Exporting... 100%" with 17 characters.
    // Clearing comes before the error test so that a message starts on an empty line.
    if (showProgress)
        std::fputs("\r                    \r", stderr);
    // Returning without a commit drops what was written: QSaveFile discards its temporary file
    // when it is destroyed.
    if (!pdf)
        return fail(1, pdf.error().message);
    if (!commitSaveFile(file))
        return fail(1, QStringLiteral("cannot write '%1': %2").arg(options.output, file.errorString()));
    // Only after the commit: an export that failed earlier leaves the stored ends alone, so the
    // next one starts from the same numbers.
    if (counterStore)
        storeCounterEnds(*counterStore, pdf->counters);

    // Pictures left out do not fail the export; the PDF is already in place and the exit code
    // stays 0.
    if (pdf->picturesLeftOut > 0)
        std::fprintf(stderr,
                     "tagsmith export: warning: %d %s did not load within %d s and %s left out "
                     "(--picture-timeout gives them longer)\n",
                     pdf->picturesLeftOut, pdf->picturesLeftOut == 1 ? "picture" : "pictures",
                     request.pictureBudgetMs / 1000, pdf->picturesLeftOut == 1 ? "is" : "are");
    std::printf("Wrote %s: %d %s, %lld %s\n", qPrintable(options.output), pdf->pageCount,
                pdf->pageCount == 1 ? "page" : "pages", static_cast<long long>(labelCount),
                labelCount == 1 ? "label" : "labels");
    for (const auto& counter : pdf->counters)
        std::printf("Counter %s: %s to %s\n", counter.name.c_str(), counter.firstText.c_str(),
                    counter.lastText.c_str());
    return 0;
}

} // namespace tagsmith::app
