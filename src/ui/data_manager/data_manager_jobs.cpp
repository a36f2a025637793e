// The data manager's long work: imports from every source, sorting, expansion and picture
// linking, each on a worker thread with the result applied here in one step.

#include "catalog/design_file.h"
#include "data/file_import.h"
#include "data/image_linking.h"
#include "data/import_messages.h"
#include "data/web_import.h"
#include "host/dialogs.h"
#include "ui/common/open_link.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/data_manager/data_manager_panel.h"
#include "ui/data_manager/grid_columns.h"
#include "ui/data_manager/grid_view.h"
#include "ui/data_manager/import_dialogs.h"
#include "ui/data_manager/product_table_model.h"
#include "ui/data_manager/row_dialogs.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

namespace tagsmith::ui {

namespace {

// What a finished import hands to the interface thread.
struct ImportPayload {
    // The grid state with the new rows, together with the toast and the warning to show once it is
    // applied.
    DataChange change;
    // Worked out on the worker along with the rows, so that the interface thread need not walk the
    // whole list again.
    GridColumns columns;
};

// Key and message must both agree. The import dialogs use this to pick out single failures, such
// as an empty file, that need their own handling.
bool sameError(const Error& a, const Error& b)
{
    return a.key == b.key && a.message == b.message;
}

// Builds the file dialog's filter from the formats Qt can read here, so it follows the installed
// image plugins: "png" becomes "*.png" inside "Images (...)".
QString imageFilter()
{
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

// --- Jobs ---

void DataManagerPanel::runJob(const QString& label, std::function<Finish()> work, bool setsBusy,
                              std::shared_ptr<std::atomic_bool> cancelled)
{
    // One job at a time: a second request is dropped without a word, and neither its work nor its
    // finish step runs.
    if (m_job)
        return;
    auto* watcher = new QFutureWatcher<Finish>(this);
    // m_job is also the job's identity. The finished handler compares it with its own watcher to
    // learn whether the job still counts.
    m_job = watcher;
    // Null for work that cannot be told to stop; cancelWork then only drops the result.
    m_jobCancelled = std::move(cancelled);
    if (setsBusy)
        setBusy(true);
    m_workLabel->setText(label);
    m_workStrip->show();
    // The worker computes from the rows as they were at the start and its result replaces the
    // list, so an edit made in the grid meanwhile would be lost.
    m_view->setEnabled(false);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, setsBusy] {
        watcher->deleteLater();
        // cancelWork sets m_job to null, and a newer job may have put its own watcher there since.
        // The old watcher lives until this handler has run, so a new one cannot share its address.
        if (m_job != watcher)
            return; // cancelled: the result is dropped
        Finish finish = watcher->future().takeResult();
        // The job is cleared and the strip put away before the finish step runs, so whatever that
        // step opens or starts finds the panel idle.
        m_job = nullptr;
        m_jobCancelled.reset();
        m_workStrip->hide();
        m_workLabel->clear(); // a later language switch would leave it in the old language
        m_view->setEnabled(true);
        if (setsBusy)
            setBusy(false);
        // Empty when the worker found nothing to apply, as expandByQuantity returns for no change.
        if (finish)
            finish();
        // Sent after cancelled jobs too, from cancelWork, so a listener learns that the work is
        // over but not whether it succeeded.
        Q_EMIT workFinished();
    });
    // Started last: the finished signal is connected by now, so even work that ends at once is
    // reported.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

// Gives the job up without waiting for its thread. The flag asks the worker to stop, and clearing
// m_job makes the finished handler throw the result away, so the panel can take a new job at once.
void DataManagerPanel::cancelWork()
{
    if (!m_job)
        return;
    // Only imports carry a flag. Sorting, expansion and picture linking run to their end unseen.
    if (m_jobCancelled)
        m_jobCancelled->store(true);
    m_jobCancelled.reset();
    m_job = nullptr;
    m_workStrip->hide();
    m_workLabel->clear();
    m_view->setEnabled(true);
    setBusy(false);
    Q_EMIT workFinished();
}

void DataManagerPanel::setBusy(bool busy)
{
    // Read when an import dialog is closed, to decide whether closing it cancels the running job.
    m_busy = busy;
    // The list's type is written out because the dialogs are of different classes, from which no
    // common element type could be deduced.
    for (ImportDialogBase* dialog :
         std::initializer_list<ImportDialogBase*>{m_urlDialog, m_sheetDialog, m_pasteDialog})
        dialog->setBusy(busy);
}

// Runs on the worker and returns the step for the interface thread. The panel is only stored here;
// it is first used inside the returned functions, which runJob calls once the worker is done.
DataManagerPanel::Finish DataManagerPanel::importFinisher(DataManagerPanel* panel, Result<ProductList> rows,
                                                          Template design, QLocale locale,
                                                          std::function<bool(const Error&)> onError,
                                                          std::function<void()> onSuccess)
{
    if (!rows)
        return [panel, error = rows.error(), onError] {
            // onError returns true when it has told the user itself. With no handler, or with
            // false, the general error toast is shown.
            if (!onError || !onError(error))
                panel->showError(error);
        };
    // Everything that walks the whole list happens here, on the worker.
    auto payload = std::make_shared<ImportPayload>();
    // Starts from an empty state because the worker must not read m_grid. The settings worth
    // keeping are copied over in the finish step.
    payload->change = applyImportedRows(DataManagerState{}, std::move(rows).value());
    payload->columns = gridColumnsFor(payload->change.state.rows, design, locale);
    return [panel, payload, onSuccess] {
        // The quantity choice is read now, not when the import began, so a change made during the
        // import is kept.
        DataManagerState next = std::move(payload->change.state);
        next.quantityColumn = panel->m_grid.quantityColumn;
        next.keepInvalid = panel->m_grid.keepInvalid;
        // New rows are shown whole, from their first page.
        panel->clearSearch();
        // The pointer into the payload holds for the whole call, since this function shares
        // ownership of the payload.
        panel->applyRows(std::move(next), &payload->columns);
        if (payload->change.toast)
            panel->showToast(*payload->change.toast);
        if (payload->change.warning)
            panel->showToast(*payload->change.warning);
        // Runs once the rows are in the document. This is where the callers record the data source
        // and close their dialog.
        if (onSuccess)
            onSuccess();
    };
}

// Common path of every import: `read` fetches and parses on the worker, importFinisher prepares
// rows and columns there, and the callbacks run on the interface thread.
void DataManagerPanel::runImport(const QString& label,
                                 std::function<Result<ProductList>(const std::atomic_bool&)> read,
                                 std::function<bool(const Error&)> onError, std::function<void()> onSuccess,
                                 bool setsBusy)
{
    // Design and locale are copied here, on the interface thread, because the document may change
    // while the worker runs.
    const Template design = m_services.document.state().design();
    const QLocale locale(m_services.locale.locale());
    // Shared by the panel, which sets it in cancelWork, and the worker, which hands it to `read`.
    // A reader that ignores it, as file and paste imports do, runs on and its result is dropped.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    runJob(
        label,
        [this, read = std::move(read), design, locale, onError = std::move(onError),
         onSuccess = std::move(onSuccess),
         cancelled] { return importFinisher(this, read(*cancelled), design, locale, onError, onSuccess); },
        setsBusy, cancelled);
}

// --- Sources ---

void DataManagerPanel::chooseImportFile()
{
    const QStringList files = host::askOpenFiles(
        this, {uiText(m_services.locale, "product_list.import_file", u"From File (CSV/Excel/XML)"),
               QStringLiteral("Data files (*.csv *.xlsx *.xls *.xml)"), false, false});
    if (!files.isEmpty())
        importFile(files.front());
}

void DataManagerPanel::importFile(const QString& path)
{
    // A copy for the worker: setImportSettings may replace m_settings while the file is being
    // read.
    const ImportLimits limits = m_settings.limits;
    // A design file saved from here names the file the rows came from.
    const DataSource source = fileDataSource(QFileInfo(path).absoluteFilePath());
    // With no error handler, each failure ends in the general error toast. The source is recorded
    // only on success, so a failed import leaves the old rows and their source in place.
    runImport(
        uiText(m_services.locale, "product_list.reading_file", u"Reading the file..."),
        [path, limits](const std::atomic_bool&) { return importFromFile(path, limits); }, {},
        [this, source] { m_services.document.setDataSource(source); });
}

// Accepts exactly one local file of a kind that can be imported. Two files, a link dragged from a
// browser or missing drop data give false.
bool DataManagerPanel::canImportDrop(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile())
        return false;
    return importFileKind(mime->urls().front().toLocalFile()) != ImportFileKind::Unsupported;
}

void DataManagerPanel::importDrop(const QMimeData* mime)
{
    if (canImportDrop(mime))
        importFile(mime->urls().front().toLocalFile());
}

void DataManagerPanel::dragEnterEvent(QDragEnterEvent* event)
{
    // Refused during a job, because runJob would drop the import anyway.
    if (canImportDrop(event->mimeData()) && !m_job)
        event->acceptProposedAction();
}

void DataManagerPanel::dropEvent(QDropEvent* event)
{
    // Checked again on the drop itself. A job begun since the drag entered is caught later, in
    // runJob.
    if (!canImportDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    importDrop(event->mimeData());
}

void DataManagerPanel::setImportSettings(const ImportSettings& settings)
{
    // Counts for imports started from now on; a worker already running keeps the limits and
    // settings it copied.
    m_settings = settings;
}

// Must run before the first retranslate and before any job that sets busy, since both use these
// dialogs without a null check.
void DataManagerPanel::buildDialogs()
{
    m_urlDialog = new UrlImportDialog(m_services.locale, this);
    m_sheetDialog = new GoogleSheetsDialog(m_services.locale, m_settings, this);
    m_pasteDialog = new PasteCsvDialog(m_services.locale, this);
    m_expandDialog = new ExpandDialog(m_services.locale, this);
    // Closing a dialog while its download or parse runs cancels that work.
    for (ImportDialogBase* dialog :
         std::initializer_list<ImportDialogBase*>{m_urlDialog, m_sheetDialog, m_pasteDialog})
        connect(dialog, &QDialog::rejected, this, [this] {
            // Only jobs started with setsBusy are meant: closing a dialog while some other job
            // runs leaves that job alone. A dialog closed by accept() never comes here, because
            // only rejected is connected.
            if (m_busy)
                cancelWork();
        });

    connect(m_urlDialog, &ImportDialogBase::importRequested, this, [this](const QString& address) {
        // A sheet address typed into the URL dialog moves to the sheet dialog, already filled in.
        // Nothing is fetched until the user confirms there.
        if (isGoogleSheetsAddress(address, m_settings)) {
            m_urlDialog->accept();
            m_sheetDialog->input()->setText(address);
            m_sheetDialog->open();
            showToast(googleSheetSwitchToast());
            return;
        }
        const ImportSettings settings = m_settings;
        runImport(
            uiText(m_services.locale, "product_list.import_url_downloading", u"Downloading..."),
            [address, settings](const std::atomic_bool& cancelled) {
                return importFromUrlBlocking(address, settings, &cancelled);
            },
            [this](const Error& error) {
                // An empty file closes the dialog and clears its address. After other failures it
                // stays open, so that the address can be corrected.
                if (sameError(error, importMessage::emptyFile())) {
                    m_urlDialog->accept();
                    m_urlDialog->input()->clear();
                }
                // False in both cases, so importFinisher still shows the error toast.
                return false;
            },
            [this, address] {
                m_services.document.setDataSource(webDataSource(address));
                m_urlDialog->accept();
                m_urlDialog->input()->clear();
            },
            true);
    });

    connect(m_sheetDialog, &ImportDialogBase::importRequested, this, [this](const QString& address) {
        const ImportSettings settings = m_settings;
        runImport(
            uiText(m_services.locale, "product_list.google_sheets_fetching", u"Fetching..."),
            [address, settings](const std::atomic_bool& cancelled) {
                return importFromGoogleSheetBlocking(address, settings, &cancelled);
            },
            [this](const Error& error) {
                // Only a failed fetch gets the toast with a Help button; other errors go back to
                // the general toast.
                if (!sameError(error, importMessage::googleSheetFetchFailed()))
                    return false;
                // Copied because the toast's action may run long after this handler has returned.
                const QString help = m_settings.googleSheetsHelpUrl;
                Toast toast =
                    makeToast(ToastKind::Error, localizedError(error, m_services.locale.translations()));
                toast.actionText = uiText(m_services.locale, "product_list.google_sheets_help", u"Help");
                toast.action = [this, help] { openLink(this, help, m_services.locale); };
                ui::showToast(this, toast);
                // Already reported: true keeps importFinisher from showing a second toast for the
                // same error.
                return true;
            },
            [this, address] {
                m_services.document.setDataSource(webDataSource(address));
                m_sheetDialog->accept();
                m_sheetDialog->input()->clear();
            },
            true);
    });

    connect(m_pasteDialog, &ImportDialogBase::importRequested, this, [this](const QString& text) {
        const ImportLimits limits = m_settings.limits;
        // Takes away the message of an earlier try before the new one starts.
        m_pasteDialog->showProblem(QString());
        runImport(
            uiText(m_services.locale, "product_list.paste_csv_importing", u"Importing..."),
            [text, limits](const std::atomic_bool&) { return importPastedCsv(text, limits); },
            [this](const Error& error) {
                // With nothing to import the dialog closes. A parse error is shown inside it,
                // beside the text to be corrected, and also as a toast because false is returned.
                if (sameError(error, importMessage::emptyFile()))
                    m_pasteDialog->accept();
                else
                    m_pasteDialog->showProblem(localizedError(error, m_services.locale.translations()));
                return false;
            },
            [this] {
                // Pasted rows come from nowhere a design file could name.
                m_services.document.setDataSource(std::nullopt);
                m_pasteDialog->accept();
            },
            true);
    });

    connect(m_expandDialog, &ExpandDialog::choiceChanged, this,
            [this](const QString& column, bool keepInvalid) {
                // Remembered as soon as it is chosen, even if the dialog is then closed without
                // applying; openExpandDialog offers it again.
                m_grid.quantityColumn = column.toStdString();
                m_grid.keepInvalid = keepInvalid;
            });
    connect(m_expandDialog, &ExpandDialog::applyRequested, this,
            [this](const QString& column, bool keepInvalid) {
                // The dialog stays open during the work. The finish step closes it, so when there
                // is no change the user can pick another column.
                expandByQuantity(column.toStdString(), keepInvalid);
            });
}

void DataManagerPanel::openUrlDialog()
{
    m_urlDialog->open();
    m_urlDialog->input()->setFocus();
}

void DataManagerPanel::openGoogleSheetsDialog()
{
    m_sheetDialog->open();
    m_sheetDialog->input()->setFocus();
}

void DataManagerPanel::openPasteDialog()
{
    m_pasteDialog->open();
    m_pasteDialog->input()->setFocus();
}

// --- Whole-list work ---

void DataManagerPanel::sortByColumn(const std::string& column)
{
    // m_grid holds no rows, so this copy is cheap. The selection comes from the document, which is
    // its owner.
    DataManagerState grid = m_grid;
    grid.selectedId = m_services.document.state().ui().selectedProductId;
    // Shares the list instead of copying it; the full copy is made on the worker.
    const auto rows = m_services.document.state().sharedProducts();
    const QLocale locale(m_services.locale.locale());
    const Template design = m_services.document.state().design();
    runJob(uiText(m_services.locale, "product_list.sorting", u"Sorting..."), [this, grid, rows, column,
                                                                              locale, design] {
        DataManagerState state = grid;
        state.rows = *rows;
        // The qualified name is needed: a plain sortByColumn would find this member function, not
        // the one that sorts.
        auto sorted =
            std::make_shared<DataManagerState>(tagsmith::sortByColumn(std::move(state), column, locale));
        auto columns = std::make_shared<GridColumns>(gridColumnsFor(sorted->rows, design, locale));
        return Finish([this, sorted, columns] { applyRows(std::move(*sorted), columns.get()); });
    });
}

void DataManagerPanel::expandByQuantity(const std::string& column, bool keepInvalid)
{
    DataManagerState grid = m_grid;
    grid.selectedId = m_services.document.state().ui().selectedProductId;
    const auto rows = m_services.document.state().sharedProducts();
    runJob(uiText(m_services.locale, "product_list.expanding", u"Generating labels..."),
           [this, grid, rows, column, keepInvalid] {
               DataManagerState state = grid;
               state.rows = *rows;
               // Gives nothing when the expansion changes nothing; the empty Finish then leaves
               // rows and dialog as they are.
               auto change = tagsmith::expandByQuantity(std::move(state), column, keepInvalid);
               if (!change)
                   return Finish();
               auto result = std::make_shared<DataChange>(std::move(*change));
               return Finish([this, result, column, keepInvalid] {
                   applyRows(std::move(result->state));
                   // A design file that names the source thus also carries the quantity rule.
                   // Pasted rows have no source, so nothing is recorded for them.
                   if (const auto& source = m_services.document.dataSource())
                       m_services.document.setDataSource(withQuantityRule(*source, column, keepInvalid));
                   // Must follow applyRows, which replaces m_grid as a whole and would bring the
                   // column back. The dialog next opens with no column remembered.
                   m_grid.quantityColumn.clear();
                   m_expandDialog->accept();
                   if (result->toast)
                       showToast(*result->toast);
               });
           });
}

// Links picture files to rows by file name. With `folder` set the user picks one folder, and the
// pictures directly inside it are used.
void DataManagerPanel::chooseImagesToLink(bool folder)
{
    const QString title = uiText(m_services.locale, "product_list.batch_link_images", u"Batch Link Images");
    const QStringList chosen = host::askOpenFiles(this, {title, imageFilter(), !folder, folder});
    if (chosen.isEmpty())
        return;
    DataManagerState grid = m_grid;
    grid.selectedId = m_services.document.state().ui().selectedProductId;
    const auto rows = m_services.document.state().sharedProducts();
    const ImportLimits limits = m_settings.limits;
    runJob(uiText(m_services.locale, "product_list.linking_images", u"Linking pictures..."),
           [this, grid, rows, chosen, folder, limits] {
               QStringList paths = chosen;
               // The folder is listed on the worker, as a large or slow one would hold up the
               // window. Subfolders are not entered, and sorting by name without regard to case
               // gives a fixed order.
               if (folder) {
                   QStringList patterns;
                   for (const QByteArray& suffix : QImageReader::supportedImageFormats())
                       patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
                   paths.clear();
                   const QDir dir(chosen.front());
                   for (const QString& name :
                        dir.entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase))
                       paths << dir.filePath(name);
               }
               // Files that cannot be read or that break the limits are skipped without a message;
               // the rest are still linked.
               std::vector<AttachedImage> files;
               for (const QString& path : paths)
                   if (auto image = readAttachedImage(path, limits))
                       files.push_back(std::move(image).value());
               DataManagerState state = grid;
               state.rows = *rows;
               // Three outcomes: an empty optional when there is nothing to work with, an error
               // inside it, or the changed rows. Each gets its own finish step, because toasts
               // must be shown from the interface thread.
               auto linked = linkImagesByFileName(std::move(state), files);
               if (!linked) // nothing readable was chosen
                   return Finish([this] {
                       showError(Error{QStringLiteral("No matching images found"),
                                       QStringLiteral("editor.product_list.toast_link_none")});
                   });
               if (!*linked)
                   return Finish([this, error = linked->error()] { showError(error); });
               auto change = std::make_shared<DataChange>(std::move(*linked).value());
               return Finish([this, change] {
                   applyRows(std::move(change->state));
                   if (change->toast)
                       showToast(*change->toast);
               });
           });
}

} // namespace tagsmith::ui
