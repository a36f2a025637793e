#pragma once

#include "core/result.h"
#include "host/printing.h"
#include "ui/common/editor_services.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class QAction;
class QProgressBar;
class QPushButton;

namespace tagsmith::ui {

class PrintRun;
struct PrintRunRequest;

// The window's printing: File > Print... (Ctrl+P) and the Print button print the run the
// export would write, through the print dialog; File > Print Calibration Sheet... prints the
// page a printer is calibrated with. The paper is checked after the dialog, labels in the
// printer's unprintable margin are named before anything is sent, and the pages are drawn
// and handed over on a worker thread while a progress bar and Cancel (Esc) show here. A
// toast says when the job is with the printer. Everything that asks the print system (its
// printers, their papers, the page it set up) runs off this thread too: a queue on the
// network can take seconds to answer.
class PrintController : public QWidget {
    Q_OBJECT

public:
    explicit PrintController(EditorServices services, QWidget* parent = nullptr);
    ~PrintController() override;

    QAction* printAction() const { return m_print; }
    QAction* calibrationSheetAction() const { return m_calibrationSheet; }
    QAction* calibrationAction() const { return m_calibration; }
    QPushButton* cancelButton() const { return m_cancel; }
    // From the command until the job is handed over, refused or cancelled.
    bool busy() const { return m_busy; }

    void startPrint();
    // The calibration sheet on `paperMm` (the current sheet's paper when none), on `printer`
    // (the default when empty), moved by its stored calibration or not.
    void startCalibrationSheet(std::optional<QSizeF> paperMm = {}, const QString& printer = {},
                               bool calibrated = false);
    void cancelPrint();
    void retranslate();

Q_SIGNALS:
    // The run is over, whatever its outcome (tests wait for it).
    void printFinished();
    void calibrationRequested();

private:
    void run(PrintRunRequest request);
    void opened();
    void settled();
    void sent();
    void failed(const QString& message);
    void finish();

    EditorServices m_services;
    QAction* m_print;
    QAction* m_calibrationSheet;
    QAction* m_calibration;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    bool m_busy = false;
    bool m_checked = false; // the check of the run was passed or overruled for this start
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    std::shared_ptr<PrintRun> m_run;
    QPointer<QWidget> m_focusBefore;
    // The runs work on threads of their own: Qt draws widgets with the global pool's threads,
    // which a long run must not hold.
    QThreadPool m_worker;
    QFutureWatcher<Result<std::shared_ptr<PrintRun>>> m_opening;
    QFutureWatcher<Status> m_settling;
    QFutureWatcher<Result<host::SubmittedJob>> m_sending;
};

} // namespace tagsmith::ui
