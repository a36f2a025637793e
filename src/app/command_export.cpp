/*
 * Turns the arguments of the export command into a PDF on disk. Control runs straight through:
 * parse the arguments, load the design, choose a sheet, import the rows, compute the print
 * settings, then generate into a QSaveFile that is committed last. The sheet is chosen before the
 * layout is computed because the choice may resize the design, and the later steps work with that
 * resized copy. Failures leave through one helper that prints the message and passes the exit code
 * back.
 */
#include "app/commands.h"
#include "app/export_arguments.h"

#include "catalog/design_file.h"
#include "catalog/template_catalog.h"
#include "data/batch_import.h"
#include "export/pdf_export.h"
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
    // Only exit code 2 adds the pointer to the help. The load, import and write failures below
    // pass 1 and print just their message.
    if (exitCode == 2)
        std::fputs("Run 'tagsmith export --help' for the options.\n", stderr);
    return exitCode;
}

struct ChosenSheet {
    Template design; // resized to the sheet's label size where the sheet has one
    SheetLayout layout;
};

// Writes the size into the design as well as the page, so that label and page match exactly.
// Thermal sizes and --single both end here.
ChosenSheet singleLabelChoice(const Template& design, double width, double height)
{
    return {design.merged(Json{{"width", numberJson(width)}, {"height", numberJson(height)}}),
            singleLabelSheet(width, height)};
}

// The first match decides: --sheet, then --single, then the design's own sheet. The first two
// return early, so paper, grid, margins and gaps are applied only in the last case.
Result<ChosenSheet> chooseSheet(const ExportArguments& options, const Template& design)
{
    if (options.sheet) {
        const std::string id = options.sheet->toStdString();
        for (const auto& preset : averySheetPresets()) {
            if (preset.id() != id)
                continue;
            // A preset must carry a suggested layout. Its paper, grid and spacing may each be
            // absent and then fall back separately.
            const auto suggested = preset.suggestedLayout();
            SheetLayout sheet;
            sheet.paper = suggested->paper.value_or(letterPaper());
            sheet.layout = suggested->layout.value_or(LayoutStrategy::automatic());
            sheet.spacing = suggested->spacing.value_or(defaultSpacing());
            // The design keeps its elements and takes the sheet's label size.
            return ChosenSheet{design.merged(Json{{"width", preset.width()}, {"height", preset.height()}}),
                               sheet};
        }
        // Reached only when no Avery preset matched, so an id present in both lists would mean the
        // Avery sheet.
        for (const auto& size : thermalLabelSizes()) {
            if (size.id == id)
                return singleLabelChoice(design, size.width, size.height);
        }
        return Error{QStringLiteral("unknown sheet '%1' (see 'tagsmith sheets')").arg(*options.sheet), {}};
    }
    if (options.single) {
        // The page is the label: the same bound as a custom paper.
        const double width = design.width(), height = design.height();
        // Refuses NaN, infinite, zero and negative sides as well as oversized ones, before the
        // numbers become a page size.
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
        return singleLabelChoice(design, width, height);
    }

    // The design's own sheet, else Letter with as many labels as fit.
    SheetLayout sheet;
    if (const auto suggested = design.suggestedLayout()) {
        sheet.paper = suggested->paper.value_or(letterPaper());
        sheet.layout = suggested->layout.value_or(LayoutStrategy::automatic());
        sheet.spacing = suggested->spacing.value_or(defaultSpacing());
    }
    // A different paper also resets the grid and spacing, since those of the design's sheet were
    // made for its own paper. This has to come before the grid and margin options, or it would
    // wipe them out.
    if (options.paper) {
        sheet.paper = Paper{Json{{"size", options.paper->size.toStdString()},
                                 {"width", options.paper->mm.width()},
                                 {"height", options.paper->mm.height()}}};
        sheet.layout = LayoutStrategy::automatic();
        sheet.spacing = defaultSpacing();
    }
    if (options.grid)
        sheet.layout = LayoutStrategy::manual(options.grid->first, options.grid->second);
    // Edits a copy of the current spacing, so a group that was not given keeps its values: gaps
    // alone leave the four margins as they were.
    if (options.margins || options.gaps) {
        Json spacing = sheet.spacing.json;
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
        sheet.spacing = Spacing(spacing);
    }
    return ChosenSheet{design, sheet};
}

} // namespace

// Returns the process exit code: 0 for help or a written PDF, the parser's own code for bad
// arguments, and 1 when loading, importing, generating or writing fails.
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

    auto design = loadDesign(options.templateRef);
    if (!design)
        return fail(1, design.error().message);

    auto sheet = chooseSheet(options, *design);
    if (!sheet)
        return fail(1, sheet.error().message);
    // Refers into the chosen sheet, which must stay alive to the end. Use this rather than the
    // loaded design from here on, because its size may differ.
    const Template& sized = sheet->design;

    // Stays empty without --data; the copy count and the print list are then worked out from zero
    // rows.
    ProductList rows;
    if (options.data) {
        auto imported = importRowsForBatch(*options.data);
        if (!imported)
            return fail(1, QStringLiteral("%1: %2").arg(*options.data == QLatin1String("-")
                                                            ? QStringLiteral("standard input")
                                                            : *options.data,
                                                        imported.error().message));
        rows = std::move(imported).value();
    }

    const ComputedLayout layout = computeSheetLayout(sized, sheet->layout);
    PrintSettings settings = buildPrintSettings(sized, sheet->layout, layout, 1, MarginMode::Computed);
    // The upper bound comes from the rows and columns in the finished settings, so the start slot
    // can only be set after they are built.
    settings.startSlot =
        clampStartSlot(static_cast<double>(options.startSlot), slotsPerPage(settings.rows, settings.cols));
    // An absent --copies stays an empty optional instead of becoming 1, which leaves the count to
    // copiesPerRow().
    const std::optional<double> quantity =
        options.copies ? std::optional<double>(*options.copies) : std::nullopt;
    const int copies =
        copiesPerRow(static_cast<std::int64_t>(rows.size()), quantity, settings.rows, settings.cols);

    PdfExportRequest request;
    request.products = buildPrintList(rows, copies);
    // The print list holds its own copy of every row.
    ProductList().swap(rows);
    request.options.templateId = sized.id();
    request.options.customTemplate = sized;
    request.options.paper = settings;
    request.options.cutLines = options.cutLines;
    // Converts seconds to milliseconds, so 30 becomes 30000. Without the option the request keeps
    // its default, and the warning below divides whichever value applies back into seconds.
    if (options.pictureTimeoutSeconds)
        request.pictureBudgetMs = *options.pictureTimeoutSeconds * 1000;
    // Progress rewrites one line with carriage returns, which would clutter a log, so it is shown
    // only when standard error is a terminal.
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
    request.output = &file;
    const auto labelCount = static_cast<qsizetype>(request.products.size());
    const auto pdf = generatePriceTagPDF(request);
    // The longest progress text, "Exporting... 100%", has 17 characters and the blanks cover it.
    // Clearing happens before the error check so that a failure message also starts on an empty
    // line.
    if (showProgress)
        std::fputs("\r                    \r", stderr);
    if (!pdf)
        return fail(1, pdf.error().message);
    // Only the commit puts the file in place. A return before it lets the QSaveFile destructor
    // discard the new data, and an existing target stays as it was.
    if (!file.commit())
        return fail(1, QStringLiteral("cannot write '%1': %2").arg(options.output, file.errorString()));

    // Missing pictures do not fail the run: the PDF is already in place, the warning goes to
    // standard error and the exit code remains 0.
    if (pdf->picturesLeftOut > 0)
        std::fprintf(stderr,
                     "tagsmith export: warning: %d %s did not load within %d s and %s left out "
                     "(--picture-timeout gives them longer)\n",
                     pdf->picturesLeftOut, pdf->picturesLeftOut == 1 ? "picture" : "pictures",
                     request.pictureBudgetMs / 1000, pdf->picturesLeftOut == 1 ? "is" : "are");
    std::printf("Wrote %s: %d %s, %lld %s\n", qPrintable(options.output), pdf->pageCount,
                pdf->pageCount == 1 ? "page" : "pages", static_cast<long long>(labelCount),
                labelCount == 1 ? "label" : "labels");
    return 0;
}

} // namespace tagsmith::app
