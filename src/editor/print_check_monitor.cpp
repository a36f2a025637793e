/*
 * Keeps one check report for the whole print run in step with the document. A change to the
 * document or the interface language drops the report and restarts a short timer; when it fires,
 * the inputs are gathered into a request and checked on a pool thread, and a future watcher brings
 * the result back. A generation counter and a cancel flag keep outdated results from being
 * published. Callers that need a report wait in a list until a current one is ready.
 */
#include "editor/print_check_monitor.h"

#include "editor/field_jobs.h"
#include "i18n/locale_choice.h"

#include <QtConcurrent/QtConcurrentRun>

namespace tagsmith {

namespace {

// Long enough for a burst of typing or a drag to end before the whole run is checked again.
constexpr int kCheckDelayMs = 300;

} // namespace

PrintCheckMonitor::PrintCheckMonitor(EditorDocument& document, LocaleController& locale,
                                     LocalSettings* settings, QObject* parent)
    : QObject(parent), m_document(document), m_locale(locale), m_settings(settings),
      m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kCheckDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &PrintCheckMonitor::start);
    connect(&m_watcher, &QFutureWatcher<CheckReport>::finished, this, &PrintCheckMonitor::finished);
    for (const auto signal : {&EditorDocument::templateChanged, &EditorDocument::productsChanged,
                              &EditorDocument::sheetChanged, &EditorDocument::printChoicesChanged})
        connect(&m_document, signal, this, &PrintCheckMonitor::invalidate);
    // Templates format numbers and dates in the interface language.
    connect(&m_locale, &LocaleController::localeChanged, this, &PrintCheckMonitor::invalidate);
    // Schedules the first check, since no change signal has come yet.
    invalidate();
}

PrintCheckMonitor::~PrintCheckMonitor()
{
    // The worker posts progress to this object, so it must end before the object goes; the flag
    // lets it end early.
    m_cancelled->store(true);
    m_watcher.waitForFinished();
}

void PrintCheckMonitor::invalidate()
{
    // The flag alone is not enough, as a run may finish without seeing it: one begun at generation
    // 4 is discarded by finished() once this makes it 5.
    ++m_generation;
    m_cancelled->store(true);
    const bool hadReport = m_report != nullptr;
    m_report.reset();
    m_timer.start();
    if (hadReport)
        Q_EMIT reportChanged();
}

void PrintCheckMonitor::start()
{
    // whenChecked() may call this early; a timer left running would then start a second check of
    // the same state.
    m_timer.stop();
    if (m_watcher.isRunning()) {
        // It was told to stop; the next one starts when it has.
        return;
    }
    const EditorState& state = m_document.state();
    // Filled here so that the worker reads the request and never the live document.
    CheckRequest request;
    request.design = state.design();
    request.rows = state.sharedProducts();
    request.paper = m_document.printSettings(MarginMode::Computed);
    request.copies = m_document.copiesPerRow();
    request.requestedQuantity = m_document.printQuantity();
    request.job = windowFieldJob(request.design, m_locale.locale(), m_settings);
    // Pictures still on their way from the web are not waited for here.
    request.downloadPictures = false;
    // invalidate() left the old flag set, so each run gets a fresh one, shared with its worker.
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    m_running = m_generation;
    m_progress = 0;
    Q_EMIT progressChanged(0);
    QPointer<PrintCheckMonitor> self(this);
    m_watcher.setFuture(QtConcurrent::run([request = std::move(request), flag = m_cancelled, self] {
        return checkPrintRun(
            request,
            [self](int percent) {
                // Progress is reported on the worker thread and queued to this object's; a
                // percentage arriving after the run has ended is dropped.
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, percent] {
                        if (self && self->m_watcher.isRunning()) {
                            self->m_progress = percent;
                            Q_EMIT self->progressChanged(percent);
                        }
                    },
                    Qt::QueuedConnection);
            },
            [flag] { return flag->load(); });
    }));
}

void PrintCheckMonitor::finished()
{
    CheckReport report = m_watcher.result();
    if (report.cancelled || m_running != m_generation) {
        // The document changed meanwhile: check what it holds now.
        if (!m_timer.isActive())
            start();
        return;
    }
    m_report = std::make_shared<const CheckReport>(std::move(report));
    m_progress = 100;
    Q_EMIT progressChanged(100);
    Q_EMIT reportChanged();
    // Moved out first, so a callback may call whenChecked() again without disturbing this loop;
    // `done` keeps the report alive if a callback changes the document.
    std::vector<Waiter> waiting = std::move(m_waiters);
    m_waiters.clear();
    const std::shared_ptr<const CheckReport> done = m_report;
    for (Waiter& waiter : waiting)
        if (waiter.context)
            waiter.then(*done);
}

void PrintCheckMonitor::whenChecked(QObject* context, std::function<void(const CheckReport&)> then)
{
    if (m_report) {
        then(*m_report);
        return;
    }
    m_waiters.push_back(Waiter{QPointer<QObject>(context), std::move(then)});
    if (m_timer.isActive())
        start(); // no need to wait for the burst to end
    Q_EMIT progressChanged(m_progress);
}

// Counts from 1, with 0 for no rows: the third row selected gives 3, and a missing or unknown
// selection gives 1.
std::int64_t PrintCheckMonitor::shownRow() const
{
    const EditorState& state = m_document.state();
    const ProductList& rows = state.products();
    if (rows.empty())
        return 0;
    if (const auto& selected = state.ui().selectedProductId)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id() == *selected)
                return std::int64_t(i) + 1;
    return 1;
}

std::vector<const CheckFinding*> PrintCheckMonitor::findingsOfShownRow() const
{
    if (!m_report)
        return {};
    return findingsOfRow(*m_report, shownRow());
}

void PrintCheckMonitor::showFinding(const CheckFinding& finding)
{
    const ProductList& rows = m_document.state().products();
    std::optional<std::string> rowId;
    // Row 3 is index 2; a row beyond the current list selects nothing.
    if (finding.row > 0 && std::size_t(finding.row) <= rows.size())
        rowId = rows[std::size_t(finding.row - 1)].id();
    if (rowId) {
        m_document.setSelectedProductId(rowId);
        Q_EMIT rowShown(QString::fromStdString(*rowId));
    }
    // Elements count from 0, unlike rows and pages, so 0 is a real element here.
    if (finding.element >= 0) {
        m_document.setViewMode(ViewMode::Single);
        m_document.setSelectedElementId(finding.elementId);
    } else if (finding.page > 0) {
        m_document.setViewMode(ViewMode::Sheet);
    }
}

} // namespace tagsmith
