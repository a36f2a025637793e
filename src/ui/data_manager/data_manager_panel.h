#pragma once

#include "data/data_manager_state.h"
#include "data/import_settings.h"
#include "host/dialogs.h"
#include "ui/common/editor_services.h"
#include "ui/common/toast_area.h"

#include <QFutureWatcher>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QMimeData;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tagsmith::ui {

class ButtonRow;
class ExpandDialog;
class GoogleSheetsDialog;
class GridControls;
class GridView;
class ImportDialogBase;
class Pager;
class PageProxyModel;
class PasteCsvDialog;
class ProductTableModel;
class UrlImportDialog;
struct GridColumns;

// A toast and a yes/no question with only their texts set.
Toast makeToast(ToastKind kind, QString title);
host::ConfirmRequest makeQuestion(QString title, QString text);

// The data manager: where the user loads rows from files, web addresses, Google Sheets, pasted
// text or samples, and edits them in a paged grid. The rows belong to the editor; every change
// replaces the list through the document's setProducts. The grid state (page, ticked rows,
// expansion snapshot) lives as long as the panel.
//
// Reading, downloading, parsing, sorting, expanding and linking pictures run on a worker thread
// while the panel shows a progress strip with Cancel; the result is applied on the interface
// thread in one step, and a cancelled or failed job leaves the rows as they were.
class DataManagerPanel : public QWidget {
    Q_OBJECT

public:
    explicit DataManagerPanel(EditorServices services, QWidget* parent = nullptr);
    ~DataManagerPanel() override;

    // Where downloads go (tests point Google Sheets at a local server).
    void setImportSettings(const ImportSettings& settings);
    const ImportSettings& importSettings() const { return m_settings; }

    // A drop the panel (or the window, forwarding it) can import: one local .csv, .xlsx, .xls or
    // .xml file.
    static bool canImportDrop(const QMimeData* mime);
    void importDrop(const QMimeData* mime);

    // Operations, as the toolbar, menus and dialogs run them.
    void importFile(const QString& path);
    void chooseImportFile();
    void openUrlDialog();
    void openGoogleSheetsDialog();
    void openPasteDialog();
    void openExpandDialog();
    void loadSampleRows();
    void addItem();
    void deleteTickedRows();
    void clearAll();
    void sortByColumn(const std::string& column);
    void promptColumnValue(const std::string& column);
    void deleteColumn(const std::string& column);
    void expandByQuantity(const std::string& column, bool keepInvalid);
    void resetExpansion();
    void chooseImagesToLink(bool folder);
    void showPage(int page);
    void cancelWork();
    // Shows only the rows holding `query` in one of the grid's columns (case and accents aside),
    // from the first page of them; an empty query shows every row.
    void setSearch(const QString& query);
    void clearSearch();
    // The rows the search found (every row without a search).
    std::size_t shownRowCount() const;

    const DataManagerState& gridState() const { return m_grid; }
    bool isBusy() const { return m_busy; }
    bool isWorking() const { return m_job != nullptr; }

    // Parts, for the shell's layout and for tests.
    GridView* grid() const { return m_view; }
    GridControls* gridControls() const { return m_controls; }
    QLineEdit* searchField() const { return m_search; }
    QLabel* searchCount() const { return m_searchCount; }
    ProductTableModel* tableModel() const { return m_model; }
    Pager* pager() const { return m_pager; }
    QToolButton* importButton() const { return m_importButton; }
    QMenu* importMenu() const { return m_importMenu; }
    QToolButton* sampleButton() const { return m_sample; }
    QToolButton* deleteSelectedButton() const { return m_deleteSelected; }
    QToolButton* clearButton() const { return m_clear; }
    QToolButton* pasteButton() const { return m_paste; }
    QToolButton* addButton() const { return m_add; }
    QWidget* expansionBanner() const { return m_banner; }
    QLabel* expansionBannerText() const { return m_bannerText; }
    QPushButton* resetButton() const { return m_reset; }
    QWidget* emptyState() const { return m_empty; }
    QPushButton* cancelWorkButton() const { return m_cancelWork; }
    UrlImportDialog* urlDialog() const { return m_urlDialog; }
    GoogleSheetsDialog* googleSheetsDialog() const { return m_sheetDialog; }
    PasteCsvDialog* pasteDialog() const { return m_pasteDialog; }
    ExpandDialog* expandDialog() const { return m_expandDialog; }

    void retranslate();

Q_SIGNALS:
    // A job finished and its result (or failure) has been applied; tests and the benchmark wait on it.
    void workFinished();
    // The rows of the current page are on screen after a change of the list.
    void pageShown();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Finish = std::function<void()>;

    void buildToolbar(ButtonRow* bar);
    QWidget* buildSearchRow();
    void refreshMatches();
    void refreshSearchCount();
    void fitNumberColumn();
    void placeEmptyState();
    void retranslateSearch();
    // The row of the whole list a page row shows.
    std::string pageRowId(int pageRow) const;
    void buildDialogs();
    // The grid state with the editor's rows and selected row, for a rule to work on.
    DataManagerState fullState() const;
    // The grid state with only the rows of the current page (enough for ticking).
    DataManagerState pageState() const;
    // Hands the rows of `next` to the editor and keeps the rest as the grid state. `columns`,
    // when a worker made them, spare walking the new list here.
    void applyRows(DataManagerState next, const GridColumns* columns = nullptr);
    void applyGrid(DataManagerState next);
    void showToast(const tagsmith::Toast& toast);
    void showError(const Error& error);
    void refreshColumns(const GridColumns* ready = nullptr);
    void refreshView();
    void fitColumns();
    void onProductsChanged();
    void onRowClicked(int pageRow);
    void onRowMenu(int pageRow, int column, const QPoint& globalPos);
    void onColumnMenu(int section, const QPoint& globalPos);
    void onImageMenu(const QPoint& globalPos);
    void onCellCommitted(const QString& rowId, const QString& column, const QString& text);
    void editRow(const std::string& id);
    void deleteRow(const std::string& id);
    void addColumnActions(QMenu* menu, const std::string& column);
    void setBusy(bool busy);

    // Runs `work` on a worker thread; its returned step is applied here unless cancelled.
    // Cancelling sets `cancelled`, for work that can stop early (a download).
    void runJob(const QString& label, std::function<Finish()> work, bool setsBusy = false,
                std::shared_ptr<std::atomic_bool> cancelled = {});
    // The import result applied: rows, columns, page 1, toast. Built on the worker. `onError`
    // returns true when it told the user itself.
    static Finish importFinisher(DataManagerPanel* panel, Result<ProductList> rows, Template design,
                                 QLocale locale, std::function<bool(const Error&)> onError,
                                 std::function<void()> onSuccess);
    void runImport(const QString& label,
                   std::function<Result<ProductList>(const std::atomic_bool& cancelled)> read,
                   std::function<bool(const Error&)> onError = {}, std::function<void()> onSuccess = {},
                   bool setsBusy = false);

    EditorServices m_services;
    ImportSettings m_settings;
    DataManagerState m_grid; // rows and selected row live in the editor
    bool m_busy = false;
    QFutureWatcher<Finish>* m_job = nullptr;
    std::shared_ptr<std::atomic_bool> m_jobCancelled;
    const GridColumns* m_pendingColumns = nullptr; // columns a worker made for the next list

    QLabel* m_title;
    QLabel* m_description;
    ButtonRow* m_bar = nullptr;
    QToolButton* m_sample;
    QToolButton* m_deleteSelected;
    QToolButton* m_clear;
    QToolButton* m_importButton;
    QMenu* m_importMenu;
    QAction* m_importFileAction;
    QAction* m_importUrlAction;
    QAction* m_importSheetAction;
    QAction* m_expandAction;
    QToolButton* m_paste;
    QToolButton* m_add;
    QWidget* m_banner;
    QLabel* m_bannerText;
    QPushButton* m_reset;
    QWidget* m_workStrip;
    QLabel* m_workLabel;
    QProgressBar* m_workProgress;
    QPushButton* m_cancelWork;
    GridView* m_view;
    GridControls* m_controls = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_searchCount = nullptr;
    QTimer* m_searchTimer = nullptr;
    // The rows the search found, by their place in the list; none while nothing is searched.
    std::optional<std::vector<std::size_t>> m_matches;
    ProductTableModel* m_model;
    PageProxyModel* m_proxy;
    QWidget* m_empty;
    QLabel* m_emptyTitle;
    QPushButton* m_createFirst;
    QPushButton* m_loadSample;
    Pager* m_pager;
    UrlImportDialog* m_urlDialog = nullptr;
    GoogleSheetsDialog* m_sheetDialog = nullptr;
    PasteCsvDialog* m_pasteDialog = nullptr;
    ExpandDialog* m_expandDialog = nullptr;
};

} // namespace tagsmith::ui
