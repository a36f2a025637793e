/*
 * Runs a PDF export from the menu action to the final notice, with one run at a time.
 * startExport() has the labels checked, gathers a request and generates the PDF on a worker;
 * generated() asks for a path and starts a second worker job that writes the file and the history
 * entry; saved() reports the result. m_busy is set from the start of generation until finish(),
 * which each way out of a run goes through. The workers get their own data, and session and
 * widgets are touched only on this object's thread.
 */
#include "ui/export/export_controller.h"

#include "core/key_value_store.h"
#include "editor/field_jobs.h"
#include "export/export_naming.h"
#include "export/export_recording.h"
#include "export/print_counters.h"
#include "host/file_saving.h"
#include "host/host_commands.h"
#include "i18n/message_format.h"
#include "ui/check/check_report_dialog.h"
#include "ui/common/store_toast.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/export/save_pdf.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QtConcurrent/QtConcurrentRun>

namespace tagsmith::ui {

ExportController::ExportController(EditorServices services, QWidget* parent)
    : QWidget(parent), m_services(services), m_action(new QAction(this)),
      m_calibratedAction(new QAction(this)), m_progress(new QProgressBar(this)),
      m_cancel(new QPushButton(this)), m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("exportController"));
    auto* row = new QHBoxLayout(this);
    // At the header's right end: a gap before the window's edge.
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(8);
    m_progress->setRange(0, 100);
    m_progress->setMinimumWidth(160);
    row->addWidget(m_progress);
    row->addWidget(m_cancel);
    // The row with the progress bar and Cancel is visible only while a PDF is generated:
    // startExport() shows it and generated() hides it.
    hide();

    connect(m_action, &QAction::triggered, this, [this] { startExport(); });
    connect(m_calibratedAction, &QAction::triggered, this, &ExportController::askCalibratedExport);
    connect(m_cancel, &QPushButton::clicked, this, &ExportController::cancelExport);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape cancels only while the focus is inside this widget, so it keeps its meaning elsewhere
    // in the window. startExport() moves the focus to Cancel for that reason.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ExportController::cancelExport);
    connect(&m_generation, &QFutureWatcher<GeneratedExport>::finished, this, &ExportController::generated);
    connect(&m_saving, &QFutureWatcher<SavedExport>::finished, this, &ExportController::saved);
    // The bar follows the session's state and not the worker directly, so retranslate() can
    // refresh its text by emitting the same signal.
    connect(&m_services.session, &EditorSession::exportStateChanged, this, [this] {
        m_progress->setValue(m_services.session.exportProgress());
        m_progress->setFormat(formatMessage(
            uiText(m_services.locale, "editor.actions.generating", u"Generating {progress}%..."),
            m_services.locale.locale(), {{QStringLiteral("progress"), m_services.session.exportProgress()}},
            u"Generating {progress}%..."));
    });
    connect(&m_services.locale, &LocaleController::localeChanged, this, &ExportController::retranslate);
    retranslate();
}

ExportController::~ExportController()
{
    // The worker reads the cancel flag and posts progress to this object: it must be done
    // before the object goes.
    m_cancelled->store(true);
    // The flag makes a running generation stop early. Saving does not look at it, so the second
    // wait lasts until the file and its history entry are written.
    m_generation.waitForFinished();
    m_saving.waitForFinished();
}

void ExportController::retranslate()
{
    m_action->setText(uiText(m_services.locale, "editor.actions.export_pdf", u"Export PDF"));
    m_calibratedAction->setText(
        uiText(m_services.locale, "print.export_calibrated", u"Export PDF with Printer Calibration…"));
    m_cancel->setText(uiText(m_services.locale, "editor.import_dialog.cancel", u"Cancel"));
    m_cancel->setAccessibleName(uiText(m_services.locale, "editor.actions.cancel_export", u"Cancel export"));
    m_cancel->setToolTip(m_cancel->accessibleName() + QStringLiteral(" (Esc)"));
    m_progress->setAccessibleName(uiText(m_services.locale, "editor.actions.export_pdf", u"Export PDF"));
    // The progress text is composed in the handler of this signal; emitting it rebuilds the text
    // in the new language with an unchanged percentage.
    Q_EMIT m_services.session.exportStateChanged();
}

// Null while an export runs. Otherwise the dialog is opened without blocking and deletes itself
// when closed, so the returned pointer must not be kept beyond that.
CalibratedExportDialog* ExportController::askCalibratedExport()
{
    if (m_busy)
        return nullptr;
    auto* dialog = new CalibratedExportDialog(m_services, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The choice is read while the dialog still exists. If the calibration can no longer be found,
    // no export starts, rather than one without correction.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (auto chosen = dialog->chosen())
            startExport(std::move(chosen));
    });
    dialog->open();
    return dialog;
}

void ExportController::startExport(std::optional<ExportCalibration> calibration)
{
    if (m_busy)
        return;
    // Every label is checked first: errors open the report, whose "Export anyway" comes back.
    if (m_services.checks && !std::exchange(m_checked, false)) {
        // m_checked is a pass for one run: the callback sets it, and the exchange above clears it
        // as it is read, so the next export is checked again. The calibration is captured by value
        // to survive the wait. m_busy is not set yet, so a report that the user closes leaves
        // nothing to undo.
        checkBeforeRun(m_services, window(), CheckPurpose::Export, [this, calibration] {
            m_checked = true;
            startExport(calibration);
        });
        return;
    }
    m_busy = true;
    m_action->setEnabled(false);
    m_calibratedAction->setEnabled(false);
    m_calibration = std::move(calibration);
    // Clears a cancel left from the run before, which would otherwise stop this one at once.
    m_cancelled->store(false);

    const EditorDocument& document = m_services.document;
    // The request is filled completely on this thread and then moved into the worker's lambda, so
    // the worker does not reach into the document through this object.
    PdfExportRequest request;
    request.products = document.printList();
    const Template design = document.state().design();
    request.options.templateId = design.id();
    request.options.customTemplate = design;
    request.options.paper = document.printSettings(MarginMode::Computed);
    request.options.fieldJob = windowFieldJob(design, m_services.locale.locale(), m_services.settings);
    request.options.cutLines = document.cutLineStyle();
    if (m_calibration)
        request.options.calibration = m_calibration->calibration;
    request.templates = m_services.session.userTemplates();
    // Progress comes from the worker thread; it is handed to the session on this one.
    request.onProgress = [this, hook = m_workerProgressHook](int percent) {
        if (hook)
            hook(percent);
        // The queued call runs later on this object's thread, the one where the session and the
        // progress bar may be touched. The hook above, in contrast, runs on the worker.
        QMetaObject::invokeMethod(
            this, [this, percent] { m_services.session.setExportProgress(percent); }, Qt::QueuedConnection);
    };
    // Holds a share of the flag instead of a pointer to this object, so the flag lives as long as
    // the request does.
    request.isCancelled = [flag = m_cancelled] { return flag->load(); };

    m_services.session.setExporting(true);
    m_progress->setValue(0);
    // Remembered before Cancel takes the focus, so that generated() can give it back.
    m_focusBefore = QApplication::focusWidget();
    show();
    m_cancel->setFocus(Qt::OtherFocusReason);
    // Exactly one of PDF and error is set in the outcome. The watcher hands it to generated() on
    // this thread when the worker is done.
    m_generation.setFuture(QtConcurrent::run(&m_worker, [request = std::move(request)] {
        GeneratedExport outcome;
        auto pdf = generatePriceTagPDF(request);
        if (pdf)
            outcome.pdf = std::move(pdf).value();
        else
            outcome.error = pdf.error();
        return outcome;
    }));
}

// Only raises the flag. The generator notices it through isCancelled and ends with an error, which
// generated() recognises; the clean-up happens there. Once generation is over, a cancel has no
// effect on the saving.
void ExportController::cancelExport()
{
    if (m_generation.isRunning())
        m_cancelled->store(true);
}

// Resets the session and the progress row first, for success, cancel and failure alike. On success
// the run stays busy through the path dialog and the saving, so both export actions remain
// disabled.
void ExportController::generated()
{
    GeneratedExport outcome = m_generation.result();
    m_services.session.setExporting(false);
    m_services.session.setExportProgress(0);
    hide();
    if (m_focusBefore)
        m_focusBefore->setFocus(Qt::OtherFocusReason);

    if (!outcome.pdf) {
        // A cancel arrives as an error with its own key. It is told as plain information, while
        // other errors go through fail().
        if (outcome.error.key == QLatin1String(kExportCancelled)) {
            qInfo("[Desktop Export] Export cancelled");
            showToast(this, Toast{ToastKind::Info,
                                  uiText(m_services.locale, "editor.exports.cancelled", u"Export cancelled"),
                                  {},
                                  {},
                                  {}});
            finish();
            return;
        }
        qWarning("[Desktop Export] Failed to generate PDF: %s", qPrintable(outcome.error.message));
        fail(outcome.error.message);
        return;
    }
    m_pdf = std::move(*outcome.pdf);
    qInfo("[Desktop Export] PDF generated, size: %lld", static_cast<long long>(m_pdf.fileSize));

    const Template& design = m_services.document.state().design();
    m_fileName = exportFileName(design.id(), QDateTime::currentDateTime());
    // No path means the user closed the dialog. The run goes on even then, because the history can
    // still keep a copy under the proposed name.
    m_savedTo = askPdfPath(window(), uiText(m_services.locale, "editor.actions.export_pdf", u"Export PDF"),
                           m_fileName, m_services);
    // The file is what the user named in the dialog; the proposal only when there is none.
    if (m_savedTo)
        m_fileName = QFileInfo(*m_savedTo).fileName();

    // Writing and recording copy megabytes to disk: off this thread too.
    KeyValueStore* store = m_services.store;
    const ExportRecord record =
        makeExportRecord(m_fileName, design.id(), static_cast<int>(m_services.document.printList().size()),
                         m_pdf, QDateTime::currentDateTime(), m_savedTo);
    // Path, bytes and record are captured by value, so the job does not read members that finish()
    // resets. The finished signal reaches saved() through this thread's event loop, so the
    // counters assigned below are in place by then.
    m_saving.setFuture(QtConcurrent::run(
        &m_worker, [path = m_savedTo, bytes = m_pdf.bytes, store, record, patience = m_historyLockPatience] {
            SavedExport result;
            if (path)
                result.written = host::writeFileAtomically(*path, bytes);
            // A failed write leaves no history entry, so the history does not list a file that was
            // not kept. Without a path there is no write to fail and the entry is still made.
            if (result.written && store) {
                ExportHistoryStore history(*store);
                result.recorded = recordExport(history, record, bytes, patience);
            }
            return result;
        }));
    // The labels' serial numbers are used once the file is kept: the next job goes on from them.
    m_countersToStore = m_savedTo ? m_pdf.counters : std::vector<CounterRange>();
}

void ExportController::saved()
{
    const SavedExport result = m_saving.result();
    // A write is tried only with a path, so m_savedTo can be dereferenced in the message.
    // Returning here also skips the counters: the serial numbers were not used up, and the next
    // job starts from the same ones.
    if (!result.written) {
        const Error& failure = result.written.error();
        qWarning("[Desktop Export] Export failed: %s", qPrintable(failure.message));
        showToast(this, Toast{ToastKind::Error,
                              writeFailureText(m_services.locale, *m_savedTo, failure),
                              {},
                              {},
                              {},
                              8000});
        finish();
        return;
    }
    if (m_savedTo)
        rememberExportFolder(m_services, *m_savedTo);
    qInfo("[Desktop Export] Final data size: %lld %s", static_cast<long long>(m_pdf.fileSize),
          qPrintable(m_fileName));
    // The list is empty when the user chose no path, so such a run does not move the counters on.
    if (m_services.settings)
        storeCounterEnds(*m_services.settings, m_countersToStore);
    m_countersToStore.clear();
    m_services.session.setExportDone();
    Q_EMIT exportSucceeded();

    // Viewers offer to fit the page to the printer's margins; the labels only land true to size
    // at 100 %.
    const QString howToPrint =
        m_calibration
            ? formatMessage(uiText(m_services.locale, "print.pdf_calibrated_actual_size",
                                   u"Calibrated for {printer}: print it there at Actual size (100 %)"),
                            m_services.locale.locale(), {{QStringLiteral("printer"), m_calibration->printer}},
                            u"Calibrated for {printer}: print it there at Actual size (100 %)")
            : uiText(m_services.locale, "print.pdf_actual_size", u"Print at Actual size (100 %)");
    Toast toast{ToastKind::Success,
                uiText(m_services.locale, "editor.actions.file_saved", u"File saved"),
                m_fileName + QLatin1Char('\n') + howToPrint,
                {},
                {}};
    // The history keeping no copy is said with the file's own notice; without that notice (the
    // dialog was cancelled) it is said alone, since then the history was the only copy.
    QString notKept;
    if (!result.recorded)
        notKept = withStoreCause(m_services.locale, "editor.store.history_not_kept",
                                 u"Export History could not keep a copy. {cause}", result.recorded.error());
    // The history's failure takes the place of the printing hint, and the notice drops from
    // success to information and stays for 8 seconds. The file itself was written.
    if (!notKept.isEmpty()) {
        toast.kind = ToastKind::Info;
        toast.description = m_fileName + QLatin1Char('\n') + notKept;
        toast.durationMs = 8000;
    }
    // A copy for the actions below: they run when the user clicks the notice, long after finish()
    // has reset m_savedTo.
    const QString path = m_savedTo.value_or(QString());
    switch (savedExportAction(m_savedTo, m_fileName)) {
    case SavedExportAction::None:
        // There is no file to show or open here, so the run ends silently unless the history
        // failed too.
        if (!notKept.isEmpty())
            showToast(this, Toast{ToastKind::Error, notKept, {}, {}, {}, 8000});
        break;
    case SavedExportAction::RevealInFileManager:
        toast.actionText = showInFileManagerText(m_services.locale);
        toast.action = [path] { host::revealInFileManager(path); };
        showToast(this, toast);
        break;
    case SavedExportAction::OpenFile:
        toast.actionText = uiText(m_services.locale, "editor.actions.open_pdf", u"Open PDF");
        toast.action = [path] { host::openFile(path); };
        showToast(this, toast);
        break;
    }
    finish();
}

// The reason goes to the log only; the user gets a general text. Since this ends the run through
// finish(), callers must return right after it.
void ExportController::fail(const QString& reason)
{
    qWarning("[Desktop Export] Export failed: %s", qPrintable(reason));
    showToast(this, Toast{ToastKind::Error,
                          uiText(m_services.locale, "editor.actions.export_failed",
                                 u"Export failed. Please try again."),
                          {},
                          {},
                          {}});
    finish();
}

// Drops the PDF's bytes and the run's choices, then opens the way for the next run. m_busy is
// cleared before the signal goes out, so a receiver may start another export at once.
void ExportController::finish()
{
    m_pdf = {};
    m_savedTo.reset();
    m_calibration.reset();
    m_busy = false;
    m_action->setEnabled(true);
    m_calibratedAction->setEnabled(true);
    Q_EMIT exportFinished();
}

} // namespace tagsmith::ui
