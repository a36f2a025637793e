#include "host/printing.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

#if defined(TAGSMITH_HAVE_CUPS)
#include <cups/cups.h>
#endif

namespace tagsmith::host {

namespace {

// Qt's CUPS print engine takes extra job options, as name and value in turn, under this
// property key (Qt's own print dialog sets its options through it); it has kept this value
// since Qt 4.2.
constexpr auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The options this job sets itself, whatever the dialog left there.
const QStringList& ownCupsOptions()
{
    static const QStringList names{QStringLiteral("print-scaling"), QStringLiteral("fit-to-page"),
                                   QStringLiteral("fitplot"), QStringLiteral("scaling"),
                                   QStringLiteral("job-hold-until")};
    return names;
}

QString stateName(QPrinter::PrinterState state)
{
    switch (state) {
    case QPrinter::Idle:
        return QStringLiteral("idle");
    case QPrinter::Active:
        return QStringLiteral("printing");
    case QPrinter::Aborted:
        return QStringLiteral("stopped");
    case QPrinter::Error:
        break;
    }
    return QStringLiteral("error");
}

PrinterDescription describe(const QPrinterInfo& info)
{
    PrinterDescription d;
    d.name = info.printerName();
    d.isDefault = info.isDefault();
    QPageSize paper = info.defaultPageSize();
    // A driver whose default names no size Qt knows: its first size, as the queue uses it.
    if (!paper.isValid() && !info.supportedPageSizes().isEmpty())
        paper = info.supportedPageSizes().front();
    if (paper.isValid())
        d.defaultPaperMm = paper.size(QPageSize::Millimeter);
    d.state = stateName(info.state());
    for (const QPageSize& size : info.supportedPageSizes())
        d.paperSizesMm.push_back(size.size(QPageSize::Millimeter));
    d.customSizes = info.supportsCustomPageSizes();
    if (d.customSizes) {
        d.customMinMm = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
        d.customMaxMm = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
    }
    return d;
}

bool nativePrintDialog(QWidget* parent, const PrintDialogRequest& request)
{
    QPrintDialog dialog(&request.printer, parent);
    dialog.setWindowTitle(request.title);
    // The program prints the chosen pages itself; a file is what Export PDF is for.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, std::max(1, request.pageCount));
    return dialog.exec() == QDialog::Accepted;
}

#if defined(TAGSMITH_HAVE_CUPS)
// CUPS names a queue without the instance a printer name may carry ("queue/instance").
QByteArray cupsQueue(const QString& printerName)
{
    return printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
}

// The newest of this user's jobs on the queue with this title, 0 when there is none. Qt hands
// the job over without telling its number.
int newestJob(const QString& printerName, const QString& title)
{
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, cupsQueue(printerName).constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    const QByteArray wanted = title.toLocal8Bit();
    for (int i = 0; i < count; ++i) {
        if (jobs[i].title && wanted == jobs[i].title)
            newest = std::max(newest, jobs[i].id);
    }
    cupsFreeJobs(count, jobs);
    return newest;
}
#endif

} // namespace

std::vector<PrinterDescription> installedPrinters()
{
    std::vector<PrinterDescription> printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        printers.push_back(describe(info));
    return printers;
}

std::optional<PrinterDescription> findPrinter(const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return std::nullopt;
    return describe(info);
}

PrintDialogHook& printDialogHook()
{
    static PrintDialogHook hook = nativePrintDialog;
    return hook;
}

void resetPrintDialogHook()
{
    printDialogHook() = nativePrintDialog;
}

PrintJob::PrintJob(const QString& printerName)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    if (!printerName.isEmpty())
        m_printer->setPrinterName(printerName);
    m_printer->setFullPage(true);
}

PrintJob::~PrintJob() = default;

bool PrintJob::isValid() const
{
    return m_printer->isValid() && m_printer->outputFormat() == QPrinter::NativeFormat &&
           !m_printer->printerName().isEmpty();
}

QString PrintJob::printerName() const
{
    return m_printer->printerName();
}

void PrintJob::setPaper(QSizeF paperMm)
{
    // A page layout with zero margins is refused by a printer with hardware margins (and the
    // job then prints the queue's default paper); full-page mode with the size alone is not.
    m_printer->setFullPage(true);
    m_printer->setPageOrientation(QPageLayout::Portrait);
    m_printer->setPageSize(QPageSize(paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
}

QSizeF PrintJob::pageSizeMm() const
{
    return m_printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
}

QMarginsF PrintJob::unprintableMarginsMm() const
{
    QPageLayout layout = m_printer->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

QString PrintJob::tray() const
{
    const QStringList options = m_printer->printEngine()->property(kCupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == QLatin1String("InputSlot") || options[i] == QLatin1String("media-source"))
            return options[i + 1];
    }
    return {};
}

void PrintJob::setDocumentName(const QString& name)
{
    m_printer->setDocName(name);
}

void PrintJob::setCopies(int copies, bool collate)
{
    m_printer->setCopyCount(std::max(1, copies));
    m_printer->setCollateCopies(collate);
}

bool PrintJob::askOptions(QWidget* parent, const QString& title, int pageCount)
{
    return printDialogHook()(parent, PrintDialogRequest{*m_printer, title, pageCount});
}

std::vector<std::int64_t> PrintJob::pagesToPrint(std::int64_t pageCount) const
{
    const QPageRanges ranges = m_printer->pageRanges();
    std::vector<std::int64_t> pages;
    for (std::int64_t page = 0; page < pageCount; ++page) {
        if (ranges.isEmpty() || ranges.contains(int(page + 1)))
            pages.push_back(page);
    }
    if (m_printer->pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

void PrintJob::setCupsOptions(bool hold)
{
    QPrintEngine* engine = m_printer->printEngine();
    const QStringList given = engine->property(kCupsOptionsKey).toStringList();
    QStringList options;
    for (qsizetype i = 0; i + 1 < given.size(); i += 2) {
        if (!ownCupsOptions().contains(given[i]))
            options << given[i] << given[i + 1];
    }
    options << QStringLiteral("print-scaling") << QStringLiteral("none") << QStringLiteral("fit-to-page")
            << QStringLiteral("false");
    if (hold)
        options << QStringLiteral("job-hold-until") << QStringLiteral("indefinite");
    engine->setProperty(kCupsOptionsKey, options);
}

Result<SubmittedJob> PrintJob::print(const std::vector<std::int64_t>& pages,
                                     const std::function<bool(QPainter&, std::int64_t)>& paintPage,
                                     const QTransform& pageTransformMm,
                                     const std::function<bool()>& cancelled,
                                     const std::function<void(int)>& onPage)
{
    if (pages.empty())
        return Error{QStringLiteral("There are no pages to print."), QString::fromLatin1(kPrintFailed)};
    setCupsOptions(false);
#if defined(TAGSMITH_HAVE_CUPS)
    const int newestBefore = newestJob(printerName(), m_printer->docName());
#endif
    QPainter painter;
    if (!painter.begin(m_printer.get()))
        return Error{QStringLiteral("The printer '%1' could not be started.").arg(printerName()),
                     QString::fromLatin1(kPrintFailed)};
    // Full-page mode: device units from the paper's corner.
    const double unitsPerMm = m_printer->resolution() / 25.4;
    const QTransform device = pageTransformMm * QTransform::fromScale(unitsPerMm, unitsPerMm);
    bool stopped = false;
    int done = 0;
    for (const std::int64_t page : pages) {
        if (cancelled && cancelled()) {
            stopped = true;
            break;
        }
        if (done > 0)
            m_printer->newPage();
        painter.setTransform(device);
        if (!paintPage(painter, page)) {
            stopped = true;
            break;
        }
        ++done;
        if (onPage)
            onPage(done);
    }
    if (stopped) {
#if defined(TAGSMITH_HAVE_CUPS)
        // Qt's CUPS engine sends whatever was painted when the painter ends and cannot abort:
        // the job goes to the queue held, and is cancelled there before it can print. It stays
        // in the queue's history as cancelled, as a job cancelled in the queue does.
        setCupsOptions(true);
        painter.end();
        if (const int job = newestJob(printerName(), m_printer->docName()); job > newestBefore)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, cupsQueue(printerName()).constData(), job, 0);
#else
        m_printer->abort();
        painter.end();
#endif
        return Error{QStringLiteral("Printing cancelled"), QString::fromLatin1(kPrintCancelled)};
    }
    painter.end();
    SubmittedJob submitted;
    submitted.pages = done;
#if defined(TAGSMITH_HAVE_CUPS)
    // The engine hands the job over on this thread as the painter ends; CUPS keeps the answer
    // per thread.
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return Error{QStringLiteral("The printer '%1' did not take the job: %2")
                         .arg(printerName(), QString::fromLocal8Bit(cupsLastErrorString())),
                     QString::fromLatin1(kPrintFailed)};
    if (const int job = newestJob(printerName(), m_printer->docName()); job > newestBefore)
        submitted.jobId = job;
#endif
    if (m_printer->printerState() == QPrinter::Error)
        return Error{QStringLiteral("The printer '%1' reported an error.").arg(printerName()),
                     QString::fromLatin1(kPrintFailed)};
    return submitted;
}

} // namespace tagsmith::host
