#include "editor/persistence.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QtGlobal>

#include <algorithm>

namespace tagsmith {

namespace {

void logFailure(const char* message, const Error& error)
{
    qWarning("[Persistence] %s: %s", message, qUtf8Printable(error.message));
}

Json designsToJson(const std::vector<Template>& designs)
{
    Json list = Json::array();
    for (const Template& design : designs)
        list.push_back(design.json());
    return list;
}

std::vector<Template> designsFromJson(const Json& list)
{
    std::vector<Template> designs;
    for (const Json& entry : list)
        if (entry.is_object())
            designs.emplace_back(entry);
    return designs;
}

Status writeRowsTo(KeyValueStore& store, const ProductList& rows, bool alsoAddressKey)
{
    const Json stored = rowsForStorage(rows);
    return store.writeAtomically([&]() -> Status {
        if (Status s = store.setJson(kProductsKey, stored); !s)
            return s;
        if (alsoAddressKey)
            return store.setJson(kAddressSharedProductsKey, stored);
        return Done{};
    });
}

} // namespace

Json rowsForStorage(const ProductList& rows)
{
    Json list = Json::array();
    for (const ProductRow& row : rows) {
        Json stored = row.toJson();
        stored.erase("_imageFile");
        list.push_back(std::move(stored));
    }
    return list;
}

Persistence::Persistence(KeyValueStore& store, LocalSettings& settings, QObject* parent,
                         std::chrono::milliseconds autosaveDelay)
    : QObject(parent), m_store(store), m_settings(settings)
{
    for (QTimer* timer : {&m_rowsTimer, &m_designTimer}) {
        timer->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; the delay is a promise to the user.
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(autosaveDelay);
    }
    connect(&m_rowsTimer, &QTimer::timeout, this, &Persistence::savePendingRows);
    connect(&m_designTimer, &QTimer::timeout, this, &Persistence::savePendingDesign);
    // One writer thread keeps the row writes in the order they were made.
    m_rowWriter.setMaxThreadCount(1);
}

Persistence::~Persistence()
{
    flush();
}

bool Persistence::currentIsAddressDesign() const
{
    return m_currentDesign && m_currentDesign->id() == kAddressStandardDesignId;
}

bool Persistence::isUserDesign(const std::string& id) const
{
    return std::any_of(m_userDesigns.begin(), m_userDesigns.end(),
                       [&](const Template& design) { return design.id() == id; });
}

void Persistence::restore(const std::optional<std::string>& requestedDesignId)
{
    if (m_restoreStarted)
        return;
    m_restoreStarted = true;

    // 1. The user's designs.
    if (const auto stored = m_store.getJson(kMyTemplatesKey); !stored)
        logFailure("Failed to load products from storage", stored.error());
    else if (*stored && (*stored)->is_array()) {
        m_userDesigns = designsFromJson(**stored);
        Q_EMIT designsRestored(m_userDesigns);
    }

    // 2. Rows handed over by an import; 3. the stored rows. Once rows were handed over they
    // are what the user expects to see, whether or not storing them worked.
    if (!takeOverPendingImport()) {
        if (std::optional<ProductList> rows = readStoredRows(requestedDesignId)) {
            m_rows = std::make_shared<const ProductList>(std::move(*rows));
            Q_EMIT rowsRestored(*m_rows);
        }
    }

    if (m_store.readOnlyReason())
        Q_EMIT toastRequested(QStringLiteral("error"), QStringLiteral("editor.actions.toast_store_read_only"),
                              QStringLiteral("Your saved data can only be read here: changes will not be saved."));

    // 4. From here on the autosaves may write.
    m_loadFinished = true;
    Q_EMIT loadFinishedChanged();
    if (m_rowsPending)
        m_rowsTimer.start();
}

bool Persistence::takeOverPendingImport()
{
    const std::optional<QString> text = m_settings.value(kPendingImportSettingKey);
    if (!text)
        return false;
    const QByteArray utf8 = text->toUtf8();
    const Json parsed = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        qWarning("[Persistence] Failed to load import data: \"%s\" does not hold valid JSON",
                 kPendingImportSettingKey);
        return false;
    }
    ProductList rows = rowsFromJson(parsed);
    if (rows.empty())
        return false; // an empty hand-over is neither used nor deleted

    m_rows = std::make_shared<const ProductList>(rows);
    Q_EMIT rowsRestored(*m_rows);
    Q_EMIT toastRequested(QStringLiteral("success"), QStringLiteral("editor.actions.toast_import_success"),
                          QStringLiteral("Data loaded from import"));
    // The hand-over is only cleared once the rows are safely stored; otherwise the next
    // start offers them again and the autosave retries.
    if (const Status written = writeRows(rows, currentIsAddressDesign()); !written) {
        logFailure("Failed to save products to IDB", written.error());
        m_rowsPending = true;
        m_rowsPendingForAddress = currentIsAddressDesign();
    } else {
        m_settings.remove(kPendingImportSettingKey);
    }
    return true;
}

std::optional<ProductList> Persistence::readStoredRows(const std::optional<std::string>& requestedDesignId)
{
    if (requestedDesignId == kAddressStandardDesignId) {
        const auto shared = m_store.getJson(kAddressSharedProductsKey);
        if (!shared)
            logFailure("Failed to load products from storage", shared.error());
        else if (*shared && (*shared)->is_array())
            return rowsFromJson(**shared);
    }
    const auto stored = m_store.getJson(kProductsKey);
    if (!stored) {
        logFailure("Failed to load products from storage", stored.error());
        return std::nullopt;
    }
    if (*stored && (*stored)->is_array())
        return rowsFromJson(**stored);
    return std::nullopt; // nothing stored yet, or a value of the wrong kind
}

void Persistence::rowsChanged(ProductList rows)
{
    rowsShared(std::make_shared<const ProductList>(std::move(rows)));
}

void Persistence::rowsShared(std::shared_ptr<const ProductList> rows)
{
    m_rows = rows ? std::move(rows) : std::make_shared<const ProductList>();
    if (!m_loadFinished)
        return;
    m_rowsPending = true;
    m_rowsPendingForAddress = m_rowsPendingForAddress || currentIsAddressDesign();
    m_rowsTimer.start();
}

void Persistence::designChanged(const Template& design)
{
    m_currentDesign = design;
    if (!m_loadFinished)
        return;
    // Switching to another design must not drop the last edits of the one being left.
    if (m_pendingDesign && (m_pendingDesign->id() != design.id() || m_currentInFile))
        savePendingDesign();
    if (m_currentInFile || !isUserDesign(design.id()))
        return; // built-in designs and designs in files are never autosaved
    m_pendingDesign = design;
    m_designTimer.start();
}

void Persistence::setCurrentDesignInFile(bool inFile)
{
    m_currentInFile = inFile;
}

void Persistence::setUserDesigns(std::vector<Template> designs)
{
    m_userDesigns = std::move(designs);
}

Status Persistence::saveUserDesigns(std::vector<Template> designs)
{
    m_userDesigns = std::move(designs);
    const Status written = writeDesignList();
    if (!written)
        logFailure("Failed to save templates", written.error());
    return written;
}

Status Persistence::writeRows(const ProductList& rows, bool alsoAddressKey)
{
    return writeRowsTo(m_store, rows, alsoAddressKey);
}

void Persistence::setBackgroundRowWrites(bool on) { m_backgroundRows = on; }

void Persistence::writeRowsInBackground(bool alsoAddressKey)
{
    m_rowsPending = false;
    m_rowsPendingForAddress = false;
    KeyValueStore* store = &m_store;
    std::shared_ptr<const ProductList> rows = m_rows;
    m_lastRowWrite = QtConcurrent::run(&m_rowWriter, [store, rows, alsoAddressKey]() -> std::optional<Error> {
        if (const Status written = writeRowsTo(*store, *rows, alsoAddressKey); !written)
            return written.error();
        return std::nullopt;
    });
    m_lastRowWriteForAddress = alsoAddressKey;
    auto* watcher = new QFutureWatcher<std::optional<Error>>(this);
    connect(watcher, &QFutureWatcher<std::optional<Error>>::finished, this, [this, watcher, alsoAddressKey] {
        watcher->deleteLater();
        // flush() may have taken this result already.
        if (!m_lastRowWrite.isValid())
            return;
        if (const std::optional<Error> failed = watcher->result())
            retryFailedRowWrite(*failed, alsoAddressKey);
    });
    watcher->setFuture(m_lastRowWrite);
}

void Persistence::retryFailedRowWrite(const Error& failed, bool alsoAddressKey)
{
    logFailure("Failed to save products to IDB", failed);
    // Still pending: the next change or the flush at quit tries again.
    m_rowsPending = true;
    m_rowsPendingForAddress = m_rowsPendingForAddress || alsoAddressKey;
}

void Persistence::waitForRowWrites()
{
    m_rowWriter.waitForDone();
    if (m_lastRowWrite.isValid() && m_lastRowWrite.isFinished()) {
        const std::optional<Error> failed = m_lastRowWrite.result();
        m_lastRowWrite = {};
        if (failed && !m_rowsPending)
            retryFailedRowWrite(*failed, m_lastRowWriteForAddress);
    }
}

Status Persistence::writeDesignList()
{
    return m_store.setJson(kMyTemplatesKey, designsToJson(m_userDesigns));
}

void Persistence::savePendingRows()
{
    m_rowsTimer.stop();
    if (!m_rowsPending)
        return;
    const bool alsoAddressKey = m_rowsPendingForAddress || currentIsAddressDesign();
    if (m_backgroundRows && !m_flushing) {
        writeRowsInBackground(alsoAddressKey);
        return;
    }
    if (const Status written = writeRows(*m_rows, alsoAddressKey); !written) {
        // Still pending: the next change or the flush at quit tries again.
        logFailure("Failed to save products to IDB", written.error());
        return;
    }
    m_rowsPending = false;
    m_rowsPendingForAddress = false;
}

void Persistence::savePendingDesign()
{
    m_designTimer.stop();
    if (!m_pendingDesign)
        return;
    const Template design = *m_pendingDesign;
    m_pendingDesign.reset();
    // The design may have been deleted from the list while its write was waiting.
    const auto entry = std::find_if(m_userDesigns.begin(), m_userDesigns.end(),
                                    [&](const Template& saved) { return saved.id() == design.id(); });
    if (entry == m_userDesigns.end())
        return;
    *entry = design;
    Q_EMIT userDesignsChanged(m_userDesigns);
    if (const Status written = writeDesignList(); !written) {
        // Not stored, so not saved: the editor keeps showing the design as unsaved, and the
        // next change or the flush at quit tries again.
        logFailure("Failed to save templates", written.error());
        if (!m_pendingDesign)
            m_pendingDesign = design;
        return;
    }
    Q_EMIT designSaved(design);
}

void Persistence::flush()
{
    // Rows already on their way go first, so the newest rows are written last.
    waitForRowWrites();
    m_flushing = true;
    savePendingRows();
    m_flushing = false;
    savePendingDesign();
}

} // namespace tagsmith
