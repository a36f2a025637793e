#pragma once

#include "editor/editor_document.h"
#include "editor/label_checks.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace tagsmith {

class LocaleController;
class LocalSettings;

// Keeps the check of the window's print run up to date: every change of the design, the rows,
// the sheet or the copies checks the whole run again on the thread pool, a moment after the
// last change of a burst (a check still running is cancelled). The report is kept only while
// it is the report of what the document holds; the canvas, the preview and the export step
// read it from here.
class PrintCheckMonitor : public QObject {
    Q_OBJECT

public:
    PrintCheckMonitor(EditorDocument& document, LocaleController& locale, LocalSettings* settings,
                      QObject* parent = nullptr);
    ~PrintCheckMonitor() override;

    EditorDocument& document() const { return m_document; }
    // The report of what the document holds now; none while a check runs after a change.
    const CheckReport* report() const { return m_report.get(); }
    // The same, kept alive for a view that holds on to its findings.
    std::shared_ptr<const CheckReport> sharedReport() const { return m_report; }
    bool checking() const { return m_watcher.isRunning() || m_timer.isActive(); }
    int progress() const { return m_progress; }
    // Whether an export or a print waits for the check (whenChecked).
    bool awaited() const { return !m_waiters.empty(); }

    // Calls `then` with the current report on this thread: at once when there is one, else as
    // soon as a check (started now) is done. A later change of the document restarts the
    // check and `then` waits for that one. `context` going away drops the call.
    void whenChecked(QObject* context, std::function<void(const CheckReport&)> then);

    // The findings of the row the canvas shows (its data row from 1, or 0 without rows), copy 1.
    std::vector<const CheckFinding*> findingsOfShownRow() const;
    // The data row (from 1) of the row the document has selected, or of the first row; 0 when
    // there are no rows.
    std::int64_t shownRow() const;

    // What a click on a finding in the report does: selects its row and its element (the canvas
    // shows the label), or, for a finding of a slot, shows its page in the preview.
    void showFinding(const CheckFinding& finding);

    // How long after the last change a check starts (tests set 0).
    void setDelay(int milliseconds) { m_timer.setInterval(milliseconds); }

Q_SIGNALS:
    // A new report, or none (a change made the last one stale).
    void reportChanged();
    void progressChanged(int percent);
    // The report showed a row (its id): the data manager turns to its page.
    void rowShown(const QString& id);

private:
    void invalidate();
    void start();
    void finished();

    EditorDocument& m_document;
    LocaleController& m_locale;
    LocalSettings* m_settings;
    QTimer m_timer;
    QFutureWatcher<CheckReport> m_watcher;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    std::shared_ptr<const CheckReport> m_report;
    std::uint64_t m_generation = 0; // counts the changes; a result of an older one is dropped
    std::uint64_t m_running = 0;    // the generation the running check is of
    int m_progress = 0;
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(const CheckReport&)> then;
    };
    std::vector<Waiter> m_waiters;
};

} // namespace tagsmith
