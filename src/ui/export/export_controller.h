#pragma once

#include "export/pdf_export.h"
#include "ui/common/editor_services.h"
#include "ui/export/calibrated_export_dialog.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QProgressBar;
class QPushButton;

namespace tagsmith::ui {

// The result of one generation, as it comes back from the worker thread.
struct GeneratedExport {
    std::optional<PdfExport> pdf;
    Error error;
};

// The result of writing the chosen file and recording the export.
struct SavedExport {
    Status written = Done{};
    Status recorded = Done{};
};

// The window's "Export PDF": generates the PDF of the print run on a worker thread with its
// progress in the session (the step bar shows "Generating 42%..."), then asks where to save
// it, writes it and records it in the export history, also when the save dialog was
// cancelled. Visible only while a PDF is being generated: a progress bar and a Cancel button
// (Esc cancels too); a cancelled export leaves no file and no history record. The toast of a
// saved file says to print it at Actual size. "Export PDF with Printer Calibration..." asks
// for a printer with a stored calibration first and writes the pages corrected for it.
class ExportController : public QWidget {
    Q_OBJECT

public:
    explicit ExportController(EditorServices services, QWidget* parent = nullptr);
    ~ExportController() override;

    // The action the shell puts on its export step and in its menu; disabled while running.
    QAction* exportAction() const { return m_action; }
    QAction* calibratedExportAction() const { return m_calibratedAction; }
    QPushButton* cancelButton() const { return m_cancel; }
    // From the click until the toasts: generating, asking, writing, recording.
    bool busy() const { return m_busy; }

    void startExport(std::optional<ExportCalibration> calibration = std::nullopt);
    // Opens the printer choice (non-modal); accepting it exports.
    CalibratedExportDialog* askCalibratedExport();
    void cancelExport();
    void retranslate();
    // How long recording the export waits for a store another program holds (3 s; tests
    // shorten it).
    void setHistoryLockPatience(std::chrono::milliseconds patience) { m_historyLockPatience = patience; }
    // Called on the worker thread with each progress step before the window hears of it: tests
    // hold the worker there to cancel a run mid-way, which a fast export otherwise outruns.
    void setWorkerProgressHook(std::function<void(int percent)> hook)
    {
        m_workerProgressHook = std::move(hook);
    }

Q_SIGNALS:
    // The save step returned (also after a cancelled dialog): the shell offers the feedback
    // prompt in its success mode.
    void exportSucceeded();
    // The run is over, whatever its outcome.
    void exportFinished();

private:
    void generated();
    void saved();
    void fail(const QString& reason);
    void finish();

    EditorServices m_services;
    QAction* m_action;
    QAction* m_calibratedAction;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    bool m_busy = false;
    bool m_checked = false; // the check of the run was passed or overruled for this start
    std::chrono::milliseconds m_historyLockPatience{3000};
    std::function<void(int percent)> m_workerProgressHook;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    QPointer<QWidget> m_focusBefore;
    // Generating and saving run on threads of their own: Qt draws widgets with the global pool's
    // threads, and a run holding its only thread (on one or two cores) froze the window's
    // painting until the run ended.
    QThreadPool m_worker;
    QFutureWatcher<GeneratedExport> m_generation;
    QFutureWatcher<SavedExport> m_saving;
    // The run being saved.
    PdfExport m_pdf;
    std::vector<CounterRange> m_countersToStore;
    QString m_fileName;
    std::optional<QString> m_savedTo;
    std::optional<ExportCalibration> m_calibration;
};

} // namespace tagsmith::ui
