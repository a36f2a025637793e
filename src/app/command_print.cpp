/*
 * Runs the commands around a printer: sending labels to it, listing what is installed and writing
 * the calibration page. runPrint shares argument parsing and layOutRun with the export, then hands
 * the laid-out labels to a PrintRun, which must be opened and settled before it sends. The other
 * two commands read their few options through CommandLine. Failures in all three go through fail,
 * which prints the message and passes the exit code back.
 */
#include "app/command_line.h"
#include "app/commands.h"
#include "app/export_arguments.h"
#include "app/export_run.h"

#include "catalog/sheet_setup.h"
#include "catalog/template_catalog.h"
#include "core/file_replace.h"
#include "core/json.h"
#include "core/key_value_store.h"
#include "editor/print_checks.h"
#include "export/calibration_sheet.h"
#include "export/print_counters.h"
#include "host/printing.h"
#include "layout/sheet_presets.h"
#include "ui/print/print_run.h"

#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace tagsmith::app {

namespace {

int fail(const char* command, int exitCode, const QString& message)
{
    std::fprintf(stderr, "tagsmith %s: %s\n", command, qPrintable(message));
    // Code 2 stands for wrong arguments, so only then is the way to the options shown.
    if (exitCode == 2)
        std::fprintf(stderr, "Run 'tagsmith %s --help' for the options.\n", command);
    return exitCode;
}

// Asks for English by name instead of following the system's language. If those texts cannot be
// loaded, a bare English Translations object stands in, so callers need no error path.
Translations englishTexts()
{
    auto english = translationsFor(QStringLiteral("en"));
    return english ? std::move(english).value() : Translations{QStringLiteral("en")};
}

QString mm(double value)
{
    // Rounds to hundredths of a millimetre, so 99.056 is shown as 99.06.
    return QString::fromStdString(formatNumber(std::round(value * 100) / 100));
}

constexpr const char* kPrintersUsage =
    "Usage: tagsmith printers\n"
    "\n"
    "Lists the printers of the system's print service, one a line, tab-separated:\n"
    "name, default paper (width x height in mm), state (idle, printing, stopped or error).\n"
    "Any listed name can be given to 'tagsmith print --printer NAME'.\n"
    "Exit status: 0 listed, 1 no printer is installed.\n";

constexpr const char* kCalibrationSheetUsage =
    "Usage: tagsmith calibration-sheet --paper a4|letter|SHEET_ID -o OUT.pdf\n"
    "\n"
    "Writes the page a printer is calibrated with: two crosshairs 20 mm from opposite\n"
    "corners, 100 mm rulers, a 50 x 50 mm square and ladders at the edges. Print it at\n"
    "Actual size (100 %), measure where the crosshairs landed and enter the distances in\n"
    "the window's File > Printer Calibration.\n"
    "\n"
    "  --paper P          a4, letter, or a sheet or roll label id (see 'tagsmith sheets')\n"
    "  -o, --output FILE  the PDF to write\n";

// The two common papers are matched first and in any letter case, with sizes in millimetres; other
// text goes to presetSheet as typed. A preset lookup needs a design, so the start template is lent
// to it and only the paper of the result is used. Nothing is returned for an unknown name.
std::optional<QSizeF> calibrationPaper(const QString& text)
{
    if (text.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
        return QSizeF(210, 297);
    if (text.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
        return QSizeF(215.9, 279.4);
    // Any sheet the export takes: its paper.
    if (const auto sheet = presetSheet(text.toStdString(), startTemplate()))
        return QSizeF(sheet->sheet.paper.width(), sheet->sheet.paper.height());
    return std::nullopt;
}

} // namespace

int runPrint(const QStringList& args)
{
    const auto parsed = parseExportArguments(args, RunCommand::Print);
    if (std::holds_alternative<HelpWanted>(parsed)) {
        std::fputs(qPrintable(printUsage()), stdout);
        return 0;
    }
    if (const auto* problem = std::get_if<ArgumentsProblem>(&parsed))
        return fail("print", problem->exitCode, problem->message);
    const auto& options = std::get<ExportArguments>(parsed);

    auto laidOut = layOutRun(options);
    if (!laidOut)
        return fail("print", 1, laidOut.error().message);
    ui::PrintRunRequest request;
    // Moved out of the run, so the design and labels must be read from request from here on; paper
    // and cutLines are still taken from laidOut.
    request.design = std::move(laidOut.value().design);
    request.labels = std::move(laidOut.value().labels);
    request.paper = laidOut->paper;
    request.cutLines = laidOut->cutLines;
    request.printer = options.printer;
    request.calibrate = options.calibration;
    // layOutRun left the collated copies out of the labels, so the count goes to the job here.
    // Reading options.copies relies on it being set whenever copiesCollate is.
    if (options.copiesCollate) {
        request.jobCopies = *options.copies;
        request.collate = true;
    }
    // Declared before run because PrintRun gets its address: locals are destroyed in reverse
    // order, so the settings outlive the run.
    LocalSettings settings;
    FieldJob job = options.fields.job();
    // Uses request.design, as the design in laidOut has been moved away. The ends have to be in
    // the job before it is frozen as a shared const object.
    job.counterLast = storedCounterEnds(settings, request.design);
    request.fieldJob = std::make_shared<const FieldJob>(std::move(job));
    auto run = ui::PrintRun::open(std::move(request), englishTexts(), &settings);
    if (!run)
        return fail("print", 1, run.error().message);
    // A reference into run, which must stay alive until the last message has read the job and
    // printer names.
    ui::PrintRun& printing = *run.value();
    // Comes before the warnings are read and before anything is sent; a failure here ends the
    // command with nothing sent by it.
    if (Status settled = printing.settle(); !settled)
        return fail("print", 1, settled.error().message);
    // Calibration and margin warnings are shown before sending but do not stop the job.
    if (const auto& warning = printing.calibrationWarning())
        std::fprintf(stderr, "tagsmith print: warning: %s\n", qPrintable(*warning));
    for (const QString& warning : printing.marginWarnings())
        std::fprintf(stderr, "tagsmith print: warning: %s\n", qPrintable(warning));

    const bool showProgress = isatty(fileno(stderr)) != 0;
    const auto sent = printing.send(
        [showProgress](int percent) {
            // The callback is passed in either case and stays silent when standard error is not a
            // terminal.
            if (!showProgress)
                return;
            std::fprintf(stderr, "\rPrinting... %3d%%", percent);
            std::fflush(stderr);
        },
        {});
    // Wipes the progress line, at most the 16 characters of "Printing... 100%", before either the
    // error or the result is printed.
    if (showProgress)
        std::fputs("\r                    \r", stderr);
    if (!sent)
        return fail("print", 1, sent.error().message);
    std::printf("Sent '%s' to %s", qPrintable(printing.jobName()), qPrintable(printing.printerName()));
    // The job number is named only when it is positive; otherwise the sentence goes straight on to
    // the page count.
    if (sent->jobId > 0)
        std::printf(" as job %d", sent->jobId);
    std::printf(": %d %s\n", sent->pages, sent->pages == 1 ? "page" : "pages");
    return 0;
}

int runPrinters(const QStringList& args)
{
    // No options of its own, but CommandLine still adds --help and refuses any other argument.
    CommandLine line({});
    if (const auto problem = line.parse(args))
        return fail("printers", 2, *problem);
    if (line.helpWanted()) {
        std::fputs(kPrintersUsage, stdout);
        return 0;
    }
    const auto printers = host::installedPrinters();
    // An empty list is a failure with exit code 1, so a script can tell it from a listing without
    // reading the output.
    if (printers.empty())
        return fail("printers", 1, noPrinterText(englishTexts()));
    // Tabs separate the columns, so a printer name containing spaces still reads as one field.
    for (const auto& printer : printers)
        std::printf("%s\t%sx%s mm\t%s\n", qPrintable(printer.name),
                    qPrintable(mm(printer.defaultPaperMm.width())),
                    qPrintable(mm(printer.defaultPaperMm.height())), qPrintable(printer.state));
    return 0;
}

int runCalibrationSheet(const QStringList& args)
{
    CommandLine line({CommandLine::valued("paper", "P"), CommandLine::output()});
    if (const auto problem = line.parse(args))
        return fail("calibration-sheet", 2, *problem);
    if (line.helpWanted()) {
        std::fputs(kCalibrationSheetUsage, stdout);
        return 0;
    }
    if (!line.isSet(QStringLiteral("paper")))
        return fail("calibration-sheet", 2,
                    QStringLiteral("the paper is missing (--paper a4|letter|SHEET_ID)"));
    const QString output = line.value(QStringLiteral("output"));
    // Testing for empty text covers both a missing -o and one given an empty name.
    if (output.isEmpty())
        return fail("calibration-sheet", 2, QStringLiteral("the output file is missing (-o OUT.pdf)"));
    const QString paperText = line.value(QStringLiteral("paper")).trimmed();
    const auto paper = calibrationPaper(paperText);
    // An unknown paper ends with 1, not 2, so the hint about --help is not added; the message
    // itself names the accepted values.
    if (!paper)
        return fail(
            "calibration-sheet", 1,
            QStringLiteral("--paper: expected a4, letter or a sheet id (see 'tagsmith sheets'), got '%1'")
                .arg(paperText));
    const CalibrationSheet sheet = calibrationSheetFor(*paper);
    // QSaveFile writes to a temporary file, so the returns below that come before the commit leave
    // an existing file at the target as it was.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return fail("calibration-sheet", 1,
                    QStringLiteral("cannot write '%1': %2").arg(output, file.errorString()));
    if (Status written = writeCalibrationSheetPdf(sheet, calibrationSheetTexts(englishTexts(), sheet), file);
        !written)
        return fail("calibration-sheet", 1, written.error().message);
    // The new page takes its place under the target name only here, and the success line is
    // printed after that.
    if (!commitSaveFile(file))
        return fail("calibration-sheet", 1,
                    QStringLiteral("cannot write '%1': %2").arg(output, file.errorString()));
    std::printf("Wrote %s: the calibration sheet on %s x %s mm paper\n", qPrintable(output),
                qPrintable(mm(paper->width())), qPrintable(mm(paper->height())));
    return 0;
}

} // namespace tagsmith::app
