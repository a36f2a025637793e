/*
 * Turns a request into a submitted print job in three calls made in this order: open() picks the
 * printer and sets up the job, settle() decides what depends on the final printer, and send()
 * draws the pages. settle() leaves the calibration in m_calibration, from which send() builds the
 * transform for the pages, so sending without settling prints uncalibrated. The paper size in
 * m_geometry comes from the request and stays fixed; the printer has to match it or the run is
 * refused. Failures come back as an error with a message and a key.
 */
#include "ui/print/print_run.h"

#include "editor/field_jobs.h"
#include "export/print_counters.h"

#include "core/key_value_store.h"
#include "editor/print_checks.h"
#include "editor/printer_calibrations.h"
#include "export/pdf_export.h"
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include <algorithm>

namespace tagsmith::ui {

namespace {

// Pictures take the first tenth of the progress, the pages the rest.
constexpr int kPicturesShare = 10;

PrinterPaperOffer offerOf(const host::PrinterDescription& printer)
{
    return {printer.paperSizesMm, printer.customSizes, printer.customMinMm, printer.customMaxMm};
}

} // namespace

// m_geometry is worked out from m_request, because the parameter has already been moved from. This
// relies on m_request being declared before m_geometry in the class, as members are initialised in
// that order.
PrintRun::PrintRun(PrintRunRequest request, Translations translations, LocalSettings* settings)
    : m_request(std::move(request)), m_translations(std::move(translations)), m_settings(settings),
      m_geometry(sheetGeometry(m_request.paper, m_request.design))
{
    // A calibration sheet replaces the label grid by one label as large as the page, so the paper
    // checks can read m_geometry in both cases.
    if (m_request.calibrationSheet) {
        m_geometry = SheetGeometry{};
        m_geometry.pageMm = *m_request.calibrationSheet;
        m_geometry.labelMm = *m_request.calibrationSheet;
        m_geometry.singleLabel = true;
    }
}

PrintRun::~PrintRun() = default;

Result<std::unique_ptr<PrintRun>> PrintRun::open(PrintRunRequest request, Translations translations,
                                                 LocalSettings* settings)
{
    const auto printers = host::installedPrinters();
    if (printers.empty())
        return Error{noPrinterText(translations), QString::fromLatin1(kNoPrinter)};
    QString name = request.printer;
    if (name.isEmpty()) {
        // With no printer named, the system default is taken, or the first one listed when none is
        // marked as default. The list is known not to be empty here, so front() is valid.
        const auto preferred =
            std::find_if(printers.begin(), printers.end(), [](const auto& p) { return p.isDefault; });
        name = (preferred != printers.end() ? *preferred : printers.front()).name;
    } else if (!host::findPrinter(name)) {
        return Error{unknownPrinterText(translations, name), QString::fromLatin1(kUnknownPrinter)};
    }
    std::unique_ptr<PrintRun> run(new PrintRun(std::move(request), std::move(translations), settings));
    run->m_job = std::make_unique<host::PrintJob>(name);
    // From here on the texts come from run->m_translations: the parameter was moved into the run
    // above.
    if (!run->m_job->isValid())
        return Error{unknownPrinterText(run->m_translations, name), QString::fromLatin1(kUnknownPrinter)};
    // Asked before the paper is set on the job, so a printer that cannot take the size is refused
    // before the window shows its dialog.
    if (Status takes = run->checkPrinterTakesPaper(); !takes)
        return takes.error();
    run->m_jobName =
        run->m_request.calibrationSheet
            ? QStringLiteral("Tagsmith – ") + calibrationSheetTexts(run->m_translations, {}).title
            : printJobName(run->m_translations, QString::fromStdString(run->m_request.design.name()),
                           run->labelCount());
    run->m_job->setPaper(run->m_geometry.pageMm);
    run->m_job->setDocumentName(run->m_jobName);
    run->m_job->setCopies(run->m_request.jobCopies, run->m_request.collate);
    return run;
}

std::int64_t PrintRun::pageCount() const
{
    return m_request.calibrationSheet ? 1 : m_geometry.pageCount(labelCount());
}

Status PrintRun::checkPrinterTakesPaper() const
{
    const auto printer = host::findPrinter(m_job->printerName());
    // A printer that can no longer be found is reported like one that refuses the paper.
    if (!printer || !printerAcceptsPaper(offerOf(*printer), m_geometry.pageMm))
        return Error{paperRefusedText(m_translations, m_job->printerName(), m_geometry.pageMm),
                     QString::fromLatin1(kPaperRefused)};
    return Done{};
}

Status PrintRun::settle()
{
    // The dialog may have chosen another printer, or other paper.
    if (Status takes = checkPrinterTakesPaper(); !takes)
        return takes;
    // A page that neither matches nor is refused gets the paper set again and is then compared
    // once more. setAgain tells the check that this has been tried, so that it can refuse instead
    // of asking for another round.
    bool setAgain = false;
    for (;;) {
        const PageCheck check = checkPrinterPage(m_geometry.pageMm, m_job->pageSizeMm(), setAgain);
        if (check == PageCheck::Matches)
            break;
        if (check == PageCheck::Refuse)
            return Error{paperRefusedText(m_translations, m_job->printerName(), m_geometry.pageMm),
                         QString::fromLatin1(kPaperRefused)};
        m_job->setPaper(m_geometry.pageMm);
        setAgain = true;
    }
    // Cleared first so that the lookup for an earlier printer or tray cannot survive when this one
    // has no calibration or none is wanted.
    m_calibration.reset();
    m_calibrationWarning.reset();
    if (m_request.calibrate && m_settings) {
        // Looked up only now because printer and tray are the ones the dialog left on the job, not
        // those open() started with.
        const CalibrationLookup found =
            PrinterCalibrations(*m_settings)
                .lookup(m_job->printerName(), paperKeyFor(m_geometry.pageMm), m_job->tray());
        m_calibration = found.calibration;
        m_calibrationWarning = found.warning;
    }
    // The sheet has no labels that could fall into a margin, so it needs no warnings.
    if (m_request.calibrationSheet)
        return Done{};
    // Where the labels are sent, calibrated: the printer's margins are on that page.
    const QTransform sent = m_calibration ? calibrationTransform(*m_calibration) : QTransform();
    m_marginWarnings = marginWarningTexts(
        m_translations, marginIntrusions(m_geometry, labelCount(), m_job->unprintableMarginsMm(), sent),
        m_geometry.singleLabel);
    return Done{};
}

Result<host::SubmittedJob> PrintRun::send(const std::function<void(int)>& progress,
                                          const std::function<bool()>& cancelled)
{
    const auto report = [&](int percent) {
        if (progress)
            progress(percent);
    };
    report(0);
    registerLabelFonts();
    // Without a calibration this is the identity transform, and the pages go out unmoved.
    const QTransform calibrated = m_calibration ? calibrationTransform(*m_calibration) : QTransform();
    if (m_request.calibrationSheet) {
        const CalibrationSheet sheet = calibrationSheetFor(*m_request.calibrationSheet);
        const CalibrationSheetTexts texts = calibrationSheetTexts(m_translations, sheet);
        // The sheet is the single page 0, so the page number is ignored and the progress goes from
        // 0 straight to 100.
        return m_job->print(
            {0},
            [&](QPainter& painter, std::int64_t) {
                paintCalibrationSheet(painter, sheet, texts);
                return true;
            },
            calibrated, cancelled, [&](int) { report(100); });
    }
    PictureCache pictures;
    const PreloadOutcome preloaded = pictures.preload(pictureAddresses(m_request.design, m_request.labels),
                                                      {kDefaultPictureBudgetMs, cancelled});
    // The second test catches a cancel that comes after the pictures have finished loading. The
    // key is the one the controller treats as a quiet end instead of a failure.
    if (preloaded.cancelled || (cancelled && cancelled()))
        return Error{QStringLiteral("Printing cancelled"), QString::fromLatin1(host::kPrintCancelled)};
    report(kPicturesShare);

    auto fieldJob = m_request.fieldJob ? m_request.fieldJob
                                       : windowFieldJob(m_request.design, m_translations.locale, m_settings);
    const SheetPageContent content =
        makeSheetPageContent(m_request.design, m_request.labels, m_request.paper, m_request.cutLines,
                             &pictures, true, std::move(fieldJob));
    const auto pages = m_job->pagesToPrint(pageCount());
    // Progress is measured against the pages the job is to print, which need not be pageCount().
    // With 4 pages it goes 10, 32, 55, 77, 100: the first is 10 + 90 * 1 / 4, rounded down.
    // Multiplying before dividing matters, as 1 / 4 alone would be 0 in integers.
    auto submitted = m_job->print(
        pages,
        [&](QPainter& painter, std::int64_t page) {
            return paintSheetPage(painter, content, page, cancelled);
        },
        calibrated, cancelled,
        [&](int done) { report(kPicturesShare + (100 - kPicturesShare) * done / int(pages.size())); });
    // Stored only after the job was submitted, so a failed or cancelled run does not use up
    // numbers and the next one starts from the same values.
    if (submitted && m_settings)
        storeCounterEnds(*m_settings, continuingCounterRanges(content));
    return submitted;
}

} // namespace tagsmith::ui
