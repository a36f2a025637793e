/*
 * Drives one print run at a time through three worker steps, each joined to the next by a future
 * watcher on the widget's own thread: opening the run, settling the paper and sending the pages.
 * run() starts the chain, opened() shows the print dialog between the first two steps, settled()
 * asks about margins before the third, and sent() reports the outcome. m_busy guards the chain
 * from run() on, and m_run carries the run from step to step. Success, refusal, cancel and failure
 * all end in finish(), which must run before another print can start.
 */
#include "ui/print/print_controller.h"

#include "editor/print_checks.h"
#include "host/dialogs.h"
#include "ui/check/check_report_dialog.h"
#include "ui/common/icons.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/print/print_run.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QtConcurrent/QtConcurrentRun>

namespace tagsmith::ui {

PrintController::PrintController(EditorServices services, QWidget* parent)
    : QWidget(parent), m_services(services), m_print(new QAction(this)),
      m_calibrationSheet(new QAction(this)), m_calibration(new QAction(this)),
      m_progress(new QProgressBar(this)), m_cancel(new QPushButton(this)),
      m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("printController"));
    auto* row = new QHBoxLayout(this);
    // At the header's right end: a gap before the window's edge.
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(8);
    m_progress->setRange(0, 100);
    m_progress->setMinimumWidth(160);
    row->addWidget(m_progress);
    row->addWidget(m_cancel);
    hide();

    m_print->setObjectName(QStringLiteral("printAction"));
    m_print->setShortcut(QKeySequence::Print);
    m_print->setIcon(uiIcon(u"printer"));
    m_print->setIconVisibleInMenu(false);
    connect(m_print, &QAction::triggered, this, &PrintController::startPrint);
    // The lambda drops the signal's checked flag and makes a plain call, so the default arguments
    // apply; a direct connection to the method would not use them.
    connect(m_calibrationSheet, &QAction::triggered, this, [this] { startCalibrationSheet(); });
    connect(m_calibration, &QAction::triggered, this, &PrintController::calibrationRequested);
    connect(m_cancel, &QPushButton::clicked, this, &PrintController::cancelPrint);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With this context Esc works only while the focus is in this widget or its children, so other
    // uses of Esc in the window are left alone. settled() moves the focus to Cancel, which brings
    // the shortcut into reach.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &PrintController::cancelPrint);
    connect(&m_opening, &QFutureWatcher<Result<std::shared_ptr<PrintRun>>>::finished, this,
            &PrintController::opened);
    connect(&m_settling, &QFutureWatcher<Status>::finished, this, &PrintController::settled);
    connect(&m_sending, &QFutureWatcher<Result<host::SubmittedJob>>::finished, this, &PrintController::sent);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &PrintController::retranslate);
    retranslate();
}

PrintController::~PrintController()
{
    // The flag lets a send in progress stop early instead of printing to its end. The waits are
    // needed because the worker's progress callback holds this object and its tasks use the
    // settings pointer; both must outlive the tasks.
    m_cancelled->store(true);
    m_opening.waitForFinished();
    m_settling.waitForFinished();
    m_sending.waitForFinished();
}

void PrintController::retranslate()
{
    const LocaleController& locale = m_services.locale;
    m_print->setText(uiText(locale, "print.print", u"Print…"));
    m_print->setToolTip(
        uiText(locale, "print.print_tooltip", u"Print the labels on a printer, true to size") +
        QStringLiteral(" (") + m_print->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
    m_calibrationSheet->setText(uiText(locale, "print.calibration_sheet", u"Print Calibration Sheet…"));
    m_calibration->setText(uiText(locale, "print.calibration", u"Printer Calibration…"));
    m_cancel->setText(uiText(locale, "editor.import_dialog.cancel", u"Cancel"));
    m_cancel->setAccessibleName(uiText(locale, "print.cancel_printing", u"Cancel printing"));
    m_cancel->setToolTip(m_cancel->accessibleName() + QStringLiteral(" (Esc)"));
    m_progress->setAccessibleName(uiText(locale, "print.printing", u"Printing"));
}

void PrintController::startPrint()
{
    if (m_busy)
        return;
    // Every label is checked first: errors open the report, whose "Print anyway" comes back.
    if (m_services.checks && !std::exchange(m_checked, false)) {
        checkBeforeRun(m_services, window(), CheckPurpose::Print, [this] {
            m_checked = true;
            startPrint();
        });
        return;
    }
    const EditorDocument& document = m_services.document;
    PrintRunRequest request;
    request.design = document.state().design();
    request.labels = document.printList();
    request.paper = document.printSettings(MarginMode::Computed);
    // The cut marks the export draws.
    request.cutLines = document.cutLineStyle();
    run(std::move(request));
}

void PrintController::startCalibrationSheet(std::optional<QSizeF> paperMm, const QString& printer,
                                            bool calibrated)
{
    PrintRunRequest request;
    request.design = m_services.document.state().design();
    request.paper = m_services.document.printSettings(MarginMode::Computed);
    // The labels stay empty here, which run() accepts because calibrationSheet is set. Without a
    // given size, the sheet takes the page size that the design's current settings work out to.
    request.calibrationSheet = paperMm.value_or(sheetGeometry(request.paper, request.design).pageMm);
    request.printer = printer;
    request.calibrate = calibrated;
    run(std::move(request));
}

void PrintController::run(PrintRunRequest request)
{
    if (m_busy)
        return;
    const LocaleController& locale = m_services.locale;
    // Refused before m_busy is set, yet still through failed(), so printFinished is emitted for
    // this start too.
    if (request.labels.empty() && !request.calibrationSheet)
        return failed(uiText(locale, "print.nothing_to_print", u"There are no labels to print."));
    m_busy = true;
    m_print->setEnabled(false);
    m_calibrationSheet->setEnabled(false);
    // Remembered before the print dialog and the Cancel button take the focus, so that finish()
    // can give it back.
    m_focusBefore = QApplication::focusWidget();
    // The task owns its request and translations, so edits to the document or a change of language
    // while it waits do not reach it. It is mutable because both captures are moved on into
    // open().
    m_opening.setFuture(QtConcurrent::run(
        &m_worker,
        [request = std::move(request), translations = locale.translations(),
         settings = m_services.settings]() mutable -> Result<std::shared_ptr<PrintRun>> {
            auto opened = PrintRun::open(std::move(request), std::move(translations), settings);
            if (!opened)
                return opened.error();
            // A future's result is copied out by result(), which a unique_ptr does not allow.
            // Shared ownership also lets the later tasks hold the run along with m_run.
            return std::shared_ptr<PrintRun>(std::move(opened).value());
        }));
}

void PrintController::opened()
{
    Result<std::shared_ptr<PrintRun>> opened = m_opening.result();
    if (!opened)
        return failed(opened.error().message);
    m_run = std::move(opened).value();
    const QString title = uiText(m_services.locale, "print.dialog_title", u"Print");
    // A dialog closed without printing is no failure: the run ends without a toast.
    if (!m_run->job().askOptions(window(), title, int(m_run->pageCount())))
        return finish();
    // The task captures its own shared pointer instead of reading m_run from the worker thread.
    m_settling.setFuture(QtConcurrent::run(&m_worker, [printing = m_run] { return printing->settle(); }));
}

void PrintController::settled()
{
    const Status settled = m_settling.result();
    if (!settled)
        return failed(settled.error().message);
    const LocaleController& locale = m_services.locale;
    if (!m_run->marginWarnings().isEmpty()) {
        host::ConfirmRequest question;
        question.title = uiText(locale, "print.margin_title", u"Labels in the unprintable margin");
        // One paragraph per edge: each warning wraps over two lines in the box.
        QStringList warnings = m_run->marginWarnings();
        // Bullets are set only when there are several warnings to tell apart; a single one reads
        // as a plain sentence.
        if (warnings.size() > 1) {
            for (QString& warning : warnings)
                warning.prepend(QStringLiteral("• "));
        }
        question.text = warnings.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                        uiText(locale, "print.margin_question", u"Print anyway?");
        question.yesText = uiText(locale, "print.print_anyway", u"Print");
        question.noText = uiText(locale, "editor.import_dialog.cancel", u"Cancel");
        if (!host::askConfirm(window(), question))
            return finish();
    }
    if (m_run->calibrationWarning())
        showToast(this,
                  Toast{ToastKind::Info,
                        uiText(locale, "print.calibration_unreadable_title", u"Printing without calibration"),
                        uiText(locale, "print.calibration_unreadable",
                               u"The stored printer calibrations cannot be read; printing without "
                               u"calibration."),
                        {},
                        {}});

    // One flag serves all runs, so it is cleared before the worker starts. Left set by an earlier
    // cancel, it would stop this run at its first check.
    m_cancelled->store(false);
    m_progress->setValue(0);
    m_progress->setFormat(uiText(locale, "print.printing", u"Printing") + QStringLiteral(" %p%"));
    show();
    m_cancel->setFocus(Qt::OtherFocusReason);
    // send() calls this on the worker thread, where widgets must not be touched. The queued call
    // moves the update to this object's thread, and Qt drops it if the object is destroyed first.
    const auto progress = [this](int percent) {
        QMetaObject::invokeMethod(
            this, [this, percent] { m_progress->setValue(percent); }, Qt::QueuedConnection);
    };
    m_sending.setFuture(QtConcurrent::run(&m_worker, [printing = m_run, progress, flag = m_cancelled] {
        return printing->send(progress, [flag] { return flag->load(); });
    }));
}

void PrintController::cancelPrint()
{
    // Takes effect only while pages are being sent. It merely raises the flag the worker polls;
    // the run ends later, when the worker returns and sent() sees the result, so the bar stays
    // visible until then.
    if (m_sending.isRunning())
        m_cancelled->store(true);
}

void PrintController::sent()
{
    const Result<host::SubmittedJob> result = m_sending.result();
    const LocaleController& locale = m_services.locale;
    // Three outcomes: success shows a toast, a cancel asked for by the user ends silently, and
    // other errors go to failed(). That branch returns because failed() calls finish() itself;
    // falling through would emit printFinished twice.
    if (result) {
        showToast(this, Toast{ToastKind::Success,
                              printHandedOverText(locale.translations(), m_run->printerName()),
                              m_run->jobName(),
                              {},
                              {}});
    } else if (result.error().key != QLatin1String(host::kPrintCancelled)) {
        return failed(result.error().message);
    }
    finish();
}

void PrintController::failed(const QString& message)
{
    qWarning("[Print] Printing failed: %s", qPrintable(message));
    showToast(this, Toast{ToastKind::Error,
                          uiText(m_services.locale, "print.failed", u"Printing failed"),
                          message,
                          {},
                          {}});
    finish();
}

// Also reached when nothing was shown yet, for example after a refused dialog, so each step here
// must work on a run that stopped early.
void PrintController::finish()
{
    // Read before hide(), which would make it false. The focus is given back only if the progress
    // row had taken it, and the QPointer is null when that widget has been deleted in the
    // meantime.
    const bool wasShown = isVisible();
    hide();
    if (wasShown && m_focusBefore)
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    m_focusBefore.clear();
    m_run.reset();
    m_busy = false;
    m_print->setEnabled(true);
    m_calibrationSheet->setEnabled(true);
    // Emitted last: a listener finds busy() false and the actions enabled, and can start the next
    // run straight from its slot.
    Q_EMIT printFinished();
}

} // namespace tagsmith::ui
