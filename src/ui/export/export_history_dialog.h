#pragma once

#include "export/export_history_store.h"
#include "ui/common/editor_services.h"

#include <QDialog>
#include <QFutureWatcher>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tagsmith::ui {

class ExportHistoryRow;

// "Export History": the PDF exports kept on this computer, newest first, each with Open (the
// system's PDF viewer: the file where it was saved, else a copy from the history), Show in
// Folder, Save As (the same save operation as a new export) and a delete button; the footer
// says how many exports and how much room they take, and what is kept. The store is read off
// the interface thread every time the dialog opens; meanwhile it shows "Loading history...".
class ExportHistoryDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExportHistoryDialog(EditorServices services, QWidget* parent = nullptr);
    ~ExportHistoryDialog() override;

    // Reads the history again (done on every opening).
    void reload();
    bool loading() const;
    // The rows on screen, newest first (tests).
    std::vector<ExportHistoryRow*> rows() const;
    QString emptyText() const;
    QString emptyHint() const;
    // The footer's "20 exports, 312 MB".
    QString usageText() const;

    void retranslate();

Q_SIGNALS:
    // The list on screen is up to date (after a load, a delete or a save).
    void listChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loaded();
    void showRecords(const std::vector<ExportRecord>& records);
    void openRecord(ExportHistoryRow* row);
    void revealRecord(ExportHistoryRow* row);
    void saveAs(ExportHistoryRow* row);
    void remove(ExportHistoryRow* row);
    void showUsage();
    QWidget* toastHost();

    EditorServices m_services;
    QStackedWidget* m_pages;
    QLabel* m_loadingText;
    QLabel* m_emptyText;
    QLabel* m_emptyHint;
    QLabel* m_usageText;
    QLabel* m_limitText;
    QLabel* m_privateText;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QFutureWatcher<std::vector<ExportRecord>> m_loading;
};

// One record of the history: name, date, size and pages, "Open", "Show in Folder" (while the
// saved file is where it was written), "Save As", and a bin button made visible when the
// pointer is over the row (or the button has keyboard focus).
class ExportHistoryRow : public QWidget {
    Q_OBJECT

public:
    ExportHistoryRow(const ExportRecord& record, EditorServices services, QWidget* parent = nullptr);

    const ExportRecord& record() const { return m_record; }
    // Where the export was written, while a file of its size is still there.
    std::optional<QString> savedFile() const;
    QPushButton* openButton() const { return m_open; }
    QToolButton* revealButton() const { return m_reveal; }
    QPushButton* saveAsButton() const { return m_saveAs; }
    QToolButton* deleteButton() const { return m_delete; }
    QString nameText() const;
    QString detailText() const;
    void setBusy(bool busy);
    bool busy() const { return m_busy; }
    void retranslate();

Q_SIGNALS:
    void openRequested();
    void revealRequested();
    void saveAsRequested();
    void deleteRequested();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showDeleteIcon(bool show);
    void elideName();

    ExportRecord m_record;
    EditorServices m_services;
    QLabel* m_name;
    QLabel* m_detail;
    QPushButton* m_open;
    QToolButton* m_reveal;
    QPushButton* m_saveAs;
    QToolButton* m_delete;
    bool m_busy = false;
};

} // namespace tagsmith::ui
