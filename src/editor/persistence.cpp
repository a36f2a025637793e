#include "editor/persistence.h"

#include "editor/user_templates.h"

#include <QCoreApplication>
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

// A failure of the store itself (it names its cause), not a stored value of the wrong kind,
// which is ignored as if nothing were stored.
bool isStoreFailure(const Error& error)
{
    return !error.key.isEmpty();
}

// The stored designs with those in memory put in: an entry the user has in memory replaces
// the stored one of its id, and the user's other designs follow the stored ones.
std::vector<Template> mergedDesigns(std::vector<Template> stored, const std::vector<Template>& inMemory)
{
    for (const Template& design : inMemory)
        stored = withTemplateSaved(std::move(stored), design);
    return stored;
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
                         std::chrono::milliseconds autosaveDelay, std::chrono::milliseconds retryDelay)
    : QObject(parent), m_store(store), m_settings(settings), m_firstRetryDelay(retryDelay),
      m_retryDelay(retryDelay)
{
    for (QTimer* timer : {&m_rowsTimer, &m_designTimer}) {
        timer->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; the delay is a promise to the user.
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(autosaveDelay);
    }
    m_retryTimer.setSingleShot(true);
    connect(&m_rowsTimer, &QTimer::timeout, this, &Persistence::savePendingRows);
    connect(&m_designTimer, &QTimer::timeout, this, &Persistence::savePendingDesign);
    connect(&m_retryTimer, &QTimer::timeout, this, &Persistence::retry);
    m_writer.setMaxThreadCount(1);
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
    m_requestedDesignId = requestedDesignId;

    // 1. The user's designs.
    if (const auto stored = m_store.getJson(kMyTemplatesKey); !stored) {
        logFailure("Failed to load products from storage", stored.error());
        if (isStoreFailure(stored.error())) {
            m_designsUnread = true;
            m_unreadCause = stored.error();
        }
    } else if (*stored && (*stored)->is_array()) {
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

    if (m_unreadCause) {
        Q_EMIT restoreProblem(*m_unreadCause, false);
    } else if (const std::optional<Error> problem = m_store.writeProblem()) {
        if (problem->key == QLatin1String(kStoreReadOnly))
            Q_EMIT toastRequested(
                QStringLiteral("error"), QStringLiteral("editor.actions.toast_store_read_only"),
                QStringLiteral("Your saved data can only be read here: changes will not be saved."));
        else
            Q_EMIT restoreProblem(*problem, true);
    }

    // 4. From here on the autosaves may write.
    m_loadFinished = true;
    Q_EMIT loadFinishedChanged();
    if (m_rowsPending)
        m_rowsTimer.start();
    if (m_designsUnread || m_rowsUnread)
        m_retryTimer.start(m_retryDelay);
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
        noteResult(Part::Rows, written.error(), true);
    } else {
        m_settings.remove(kPendingImportSettingKey);
    }
    return true;
}

std::optional<ProductList> Persistence::readStoredRows(const std::optional<std::string>& requestedDesignId)
{
    const auto unread = [this](const Error& error) -> std::optional<ProductList> {
        logFailure("Failed to load products from storage", error);
        if (isStoreFailure(error)) {
            m_rowsUnread = true;
            m_unreadCause = m_unreadCause.value_or(error);
        }
        return std::nullopt;
    };
    if (requestedDesignId == kAddressStandardDesignId) {
        const auto shared = m_store.getJson(kAddressSharedProductsKey);
        if (!shared)
            return unread(shared.error());
        if (*shared && (*shared)->is_array())
            return rowsFromJson(**shared);
    }
    const auto stored = m_store.getJson(kProductsKey);
    if (!stored)
        return unread(stored.error());
    m_rowsUnread = false;
    if (*stored && (*stored)->is_array())
        return rowsFromJson(**stored);
    return std::nullopt; // nothing stored yet, or a value of the wrong kind
}

// Rows that could not be read at start come in once they can be, unless the user has made
// rows of their own meanwhile: those are what they see, and they are stored as they are.
void Persistence::readUnreadRows()
{
    if (!m_rowsUnread)
        return;
    if (m_rowsChangedSinceStart) {
        m_rowsUnread = false;
        return;
    }
    std::optional<ProductList> rows = readStoredRows(m_requestedDesignId);
    if (m_rowsUnread || !rows)
        return;
    m_rows = std::make_shared<const ProductList>(std::move(*rows));
    m_applyingRestore = true;
    Q_EMIT rowsRestored(*m_rows);
    m_applyingRestore = false;
}

// Designs that could not be read at start are read before the list is written, so that a
// design saved meanwhile is added to them instead of replacing them. False while they still
// cannot be read.
bool Persistence::readUnreadDesigns()
{
    if (!m_designsUnread)
        return true;
    const auto stored = m_store.getJson(kMyTemplatesKey);
    if (!stored && isStoreFailure(stored.error())) {
        m_unreadCause = stored.error();
        return false;
    }
    m_designsUnread = false;
    if (stored && *stored && (*stored)->is_array()) {
        const bool hadChanges = !m_userDesigns.empty();
        m_userDesigns = mergedDesigns(designsFromJson(**stored), m_userDesigns);
        m_designsUnsaved = m_designsUnsaved || hadChanges;
        Q_EMIT userDesignsChanged(m_userDesigns);
    }
    return true;
}

void Persistence::rowsChanged(ProductList rows)
{
    rowsShared(std::make_shared<const ProductList>(std::move(rows)));
}

void Persistence::rowsShared(std::shared_ptr<const ProductList> rows)
{
    m_rows = rows ? std::move(rows) : std::make_shared<const ProductList>();
    if (!m_loadFinished || m_applyingRestore)
        return;
    m_rowsChangedSinceStart = true;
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
    // Autosaves on their way go first: they hold older lists.
    waitForWrites();
    m_userDesigns = std::move(designs);
    ++m_designsVersion;
    m_designsUnsaved = true;
    if (!readUnreadDesigns()) {
        noteResult(Part::Designs, m_unreadCause, false);
        return *m_unreadCause;
    }
    const Status written = m_store.setJson(kMyTemplatesKey, designsToJson(m_userDesigns));
    finishWrite(Written{Part::Designs, written ? std::nullopt : std::optional<Error>(written.error()),
                        m_designsVersion, false, m_designAwaitingSave},
                false);
    return written;
}

Status Persistence::writeRows(const ProductList& rows, bool alsoAddressKey)
{
    return writeRowsTo(m_store, rows, alsoAddressKey);
}

void Persistence::setBackgroundWrites(bool on)
{
    m_background = on;
}

void Persistence::write(std::function<Status()> work, Written written, bool inLine)
{
    if (inLine) {
        const Status status = work();
        if (!status)
            written.failure = status.error();
        finishWrite(written, true);
        return;
    }
    // The writer thread posts the outcome back; waitForWrites() collects it at once.
    (void)QtConcurrent::run(&m_writer, [this, work = std::move(work), written]() mutable {
        const Status status = work();
        if (!status)
            written.failure = status.error();
        QMetaObject::invokeMethod(
            this, [this, written] { finishWrite(written, true); }, Qt::QueuedConnection);
    });
}

void Persistence::finishWrite(const Written& written, bool announce)
{
    if (written.part == Part::Rows) {
        if (written.failure) {
            // Still pending: the next change, the retry or the flush at quit tries again.
            logFailure("Failed to save products to IDB", *written.failure);
            m_rowsPending = true;
            m_rowsPendingForAddress = m_rowsPendingForAddress || written.alsoAddressKey;
        }
    } else if (written.failure) {
        // Not stored, so not saved: the editor keeps showing the design as unsaved.
        logFailure("Failed to save templates", *written.failure);
        m_designsUnsaved = true;
    } else {
        if (written.version == m_designsVersion)
            m_designsUnsaved = false;
        if (written.savedDesign) {
            if (m_designAwaitingSave && m_designAwaitingSave->json() == written.savedDesign->json())
                m_designAwaitingSave.reset();
            Q_EMIT designSaved(*written.savedDesign);
        }
    }
    noteResult(written.part, written.failure, announce);
}

void Persistence::noteResult(Part part, const std::optional<Error>& failure, bool announce)
{
    const std::optional<Error> before = m_failure;
    (part == Part::Rows ? m_rowsFailure : m_designsFailure) = failure;
    m_failure = m_rowsFailure ? m_rowsFailure : m_designsFailure;
    if (failure && !m_retryTimer.isActive())
        m_retryTimer.start(m_retryDelay);
    if (!m_failure) {
        m_retryDelay = m_firstRetryDelay;
        if (!m_designsUnread && !m_rowsUnread)
            m_retryTimer.stop();
    }
    const bool sameCause = before && failure && before->key == failure->key;
    if (before.has_value() != m_failure.has_value() || (before && m_failure && before->key != m_failure->key))
        Q_EMIT saveFailureChanged();
    if (failure && announce && !sameCause)
        Q_EMIT saveFailed(*failure);
}

void Persistence::retry()
{
    if (!m_loadFinished)
        return;
    readUnreadRows();
    if (m_designsUnread && readUnreadDesigns() && !m_pendingDesign && !m_designsUnsaved)
        noteResult(Part::Designs, std::nullopt, false);
    if (m_rowsPending)
        savePendingRows();
    if (m_pendingDesign || m_designsUnsaved)
        savePendingDesign();
    if (m_failure || m_designsUnread || m_rowsUnread) {
        m_retryDelay = std::min(m_retryDelay * 2, kLongestRetryDelay);
        m_retryTimer.start(m_retryDelay);
    }
}

void Persistence::waitForWrites()
{
    m_writer.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void Persistence::savePendingRows()
{
    m_rowsTimer.stop();
    if (!m_rowsPending)
        return;
    const bool alsoAddressKey = m_rowsPendingForAddress || currentIsAddressDesign();
    readUnreadRows();
    m_rowsPending = false;
    m_rowsPendingForAddress = false;
    KeyValueStore* store = &m_store;
    write([store, rows = m_rows, alsoAddressKey] { return writeRowsTo(*store, *rows, alsoAddressKey); },
          Written{Part::Rows, std::nullopt, 0, alsoAddressKey, std::nullopt}, !m_background || m_flushing);
}

void Persistence::savePendingDesign()
{
    m_designTimer.stop();
    if (m_pendingDesign) {
        const Template design = *m_pendingDesign;
        m_pendingDesign.reset();
        // The design may have been deleted from the list while its write was waiting.
        const auto entry = std::find_if(m_userDesigns.begin(), m_userDesigns.end(),
                                        [&](const Template& kept) { return kept.id() == design.id(); });
        if (entry != m_userDesigns.end()) {
            *entry = design;
            ++m_designsVersion;
            m_designsUnsaved = true;
            m_designAwaitingSave = design;
            Q_EMIT userDesignsChanged(m_userDesigns);
        }
    }
    if (!m_designsUnsaved)
        return;
    writeDesigns(true);
}

void Persistence::writeDesigns(bool announce)
{
    if (!readUnreadDesigns()) {
        // Writing now would put this list over designs that were never read.
        noteResult(Part::Designs, m_unreadCause, announce);
        return;
    }
    KeyValueStore* store = &m_store;
    write([store, list = designsToJson(m_userDesigns)] { return store->setJson(kMyTemplatesKey, list); },
          Written{Part::Designs, std::nullopt, m_designsVersion, false, m_designAwaitingSave},
          !m_background || m_flushing);
}

void Persistence::flush()
{
    // Writes already on their way go first, so the newest values are written last.
    waitForWrites();
    m_flushing = true;
    savePendingRows();
    savePendingDesign();
    m_flushing = false;
}

} // namespace tagsmith
