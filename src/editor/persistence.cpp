#include "editor/persistence.h"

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

} // namespace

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
    // Settings are written from wherever the program keeps one (the print run's thread too).
    m_settings.setPendingListener([this] {
        QMetaObject::invokeMethod(this, &Persistence::settingsPendingChanged, Qt::AutoConnection);
    });
    if (m_settings.hasPendingWrites())
        settingsPendingChanged();
}

Persistence::~Persistence()
{
    flush();
    m_settings.setPendingListener({});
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
    // 1. The user's designs; 2. rows handed over by an import; 3. the stored rows.
    read(StoredWorkRequest{true, true, true, currentIsAddressDesign(), requestedDesignId});
}

StoredWorkRequest Persistence::unreadRequest() const
{
    return StoredWorkRequest{m_designsUnread, m_rowsUnread, false, false, m_requestedDesignId};
}

void Persistence::read(const StoredWorkRequest& request)
{
    m_reading = true;
    if (!m_background || m_flushing) {
        applyRead(readStoredWork(m_store, m_settings, request));
        return;
    }
    // On the writer thread, so that the writes issued after it see what it read.
    KeyValueStore* store = &m_store;
    LocalSettings* settings = &m_settings;
    (void)QtConcurrent::run(&m_writer, [this, store, settings, request] {
        auto work = std::make_shared<StoredWork>(readStoredWork(*store, *settings, request));
        QMetaObject::invokeMethod(
            this, [this, work] { applyRead(std::move(*work)); }, Qt::QueuedConnection);
    });
}

void Persistence::applyRead(StoredWork work)
{
    m_reading = false;
    const bool atStart = !m_loadFinished;
    if (work.designsUnread) {
        m_designsUnread = true;
        m_unreadCause = work.designsUnread;
    } else if (work.request.designs) {
        m_designsUnread = false;
        if (work.designs) {
            // Designs saved while the list could not be read go in with the stored ones.
            const bool savedMeanwhile = !m_userDesigns.empty();
            m_userDesigns = mergedDesigns(std::move(*work.designs), m_userDesigns);
            m_designsUnsaved = m_designsUnsaved || savedMeanwhile;
            if (atStart)
                Q_EMIT designsRestored(m_userDesigns);
            else
                Q_EMIT userDesignsChanged(m_userDesigns);
        }
    }

    // Once rows were handed over they are what the user expects to see, whether or not
    // storing them worked.
    if (work.handedOver) {
        m_rowsUnread = false;
        applyStoredRows(std::move(*work.handedOver));
        Q_EMIT toastRequested(QStringLiteral("success"),
                              QStringLiteral("editor.actions.toast_import_success"),
                              QStringLiteral("Data loaded from import"));
        if (work.handOverNotStored) {
            m_rowsPending = true;
            m_rowsPendingForAddress = m_rowsPendingForAddress || currentIsAddressDesign();
            noteResult(Part::Rows, work.handOverNotStored, true);
        }
    } else if (work.rowsUnread) {
        m_rowsUnread = true;
        m_unreadCause = m_unreadCause.value_or(*work.rowsUnread);
    } else if (work.request.rows) {
        m_rowsUnread = false;
        if (work.rows) {
            applyStoredRows(std::move(*work.rows));
        } else if (m_rowsChangedSinceStart && !m_rows->empty()) {
            // Nothing stored: the rows made meanwhile are all there is.
            m_rowsPending = true;
            m_rowsPendingForAddress = m_rowsPendingForAddress || currentIsAddressDesign();
        }
    }
    if (!m_designsUnread && !m_rowsUnread)
        m_unreadCause.reset();

    if (atStart) {
        finishLoad(work);
        return;
    }
    // A later read: what waited for it goes out now.
    if (!m_designsUnread) {
        if (m_pendingDesign || m_designsUnsaved)
            savePendingDesign();
        else
            noteResult(Part::Designs, std::nullopt, false);
    }
    if (!m_rowsUnread) {
        if (m_rowsPending)
            savePendingRows();
        else
            noteResult(Part::Rows, std::nullopt, false);
    }
}

// Stored rows replace the rows in memory, unless the user made rows of their own before they
// arrived (the window is open while they are read): those follow the stored ones, and the
// list with both is stored.
void Persistence::applyStoredRows(ProductList stored)
{
    const bool madeMeanwhile = m_rowsChangedSinceStart && !m_rows->empty();
    m_rows = std::make_shared<const ProductList>(madeMeanwhile ? mergedRows(std::move(stored), *m_rows)
                                                               : std::move(stored));
    m_applyingRestore = true;
    Q_EMIT rowsRestored(*m_rows);
    m_applyingRestore = false;
    if (madeMeanwhile) {
        m_rowsPending = true;
        m_rowsPendingForAddress = m_rowsPendingForAddress || currentIsAddressDesign();
    }
}

void Persistence::finishLoad(const StoredWork& work)
{
    if (m_unreadCause) {
        Q_EMIT restoreProblem(*m_unreadCause, false);
    } else if (work.writeProblem) {
        if (work.writeProblem->key == QLatin1String(kStoreReadOnly))
            Q_EMIT toastRequested(
                QStringLiteral("error"), QStringLiteral("editor.actions.toast_store_read_only"),
                QStringLiteral("Your saved data can only be read here: changes will not be saved."));
        else
            Q_EMIT restoreProblem(*work.writeProblem, true);
    }

    // 4. From here on the autosaves may write.
    m_loadFinished = true;
    Q_EMIT loadFinishedChanged();
    if (m_rowsPending)
        m_rowsTimer.start();
    if (m_designsUnread || m_rowsUnread)
        m_retryTimer.start(m_retryDelay);
}

void Persistence::rowsChanged(ProductList rows)
{
    rowsShared(std::make_shared<const ProductList>(std::move(rows)));
}

void Persistence::rowsShared(std::shared_ptr<const ProductList> rows)
{
    m_rows = rows ? std::move(rows) : std::make_shared<const ProductList>();
    if (m_applyingRestore)
        return;
    m_rowsChangedSinceStart = true;
    if (!m_loadFinished)
        return; // kept, and put in with the stored rows once they arrive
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

Status Persistence::changeUserDesigns(const DesignsChange& change, IfNotStored ifNotStored)
{
    // The start-up read and the autosaves on their way go first: they hold older lists. Designs
    // that could not be read at start are tried once more, so the change goes in with them.
    waitForWrites();
    if (m_designsUnread && !m_reading) {
        read(unreadRequest());
        waitForWrites();
    }
    const std::vector<Template> before = m_userDesigns;
    const bool unsavedBefore = m_designsUnsaved;
    m_userDesigns = change(m_userDesigns);
    ++m_designsVersion;
    m_designsUnsaved = true;
    // Written over designs that were never read, the change would replace them.
    const Status written = m_designsUnread ? Status(*m_unreadCause)
                                           : m_store.setJson(kMyTemplatesKey, designsToJson(m_userDesigns));
    if (!written && ifNotStored == IfNotStored::Undo) {
        logFailure("Failed to save templates", written.error());
        m_userDesigns = before;
        m_designsUnsaved = unsavedBefore;
        return written;
    }
    finishWrite(Written{Part::Designs, written ? std::nullopt : std::optional<Error>(written.error()),
                        m_designsVersion, false, m_designAwaitingSave},
                false);
    return written;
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
    (part == Part::Rows      ? m_rowsFailure
     : part == Part::Designs ? m_designsFailure
                             : m_settingsFailure) = failure;
    m_failure = m_rowsFailure ? m_rowsFailure : m_designsFailure ? m_designsFailure : m_settingsFailure;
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

void Persistence::settingsPendingChanged()
{
    noteResult(Part::Settings, m_settings.pendingFailure(), true);
}

void Persistence::retry()
{
    if (!m_loadFinished)
        return;
    if (m_designsUnread || m_rowsUnread) {
        // What waits for the read goes out once it is read.
        if (!m_reading)
            read(unreadRequest());
    } else {
        if (m_rowsPending)
            savePendingRows();
        if (m_pendingDesign || m_designsUnsaved)
            savePendingDesign();
    }
    if (m_settings.hasPendingWrites())
        (void)m_settings.writePending();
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
    if (m_rowsUnread) {
        // Written now, these rows would replace stored rows that were never read: they are
        // put in with them once they are read.
        if (!m_reading)
            read(unreadRequest());
        if (m_rowsUnread && m_rowsPending)
            noteResult(Part::Rows, m_unreadCause, true);
        return;
    }
    const bool alsoAddressKey = m_rowsPendingForAddress || currentIsAddressDesign();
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
    if (m_designsUnread) {
        // Writing now would put this list over designs that were never read.
        if (!m_reading)
            read(unreadRequest());
        if (m_designsUnread)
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
    // The start-up read and the writes already on their way go first, so the newest values are
    // written last.
    waitForWrites();
    m_flushing = true;
    savePendingRows();
    savePendingDesign();
    m_flushing = false;
    if (m_settings.hasPendingWrites())
        (void)m_settings.writePending();
}

} // namespace tagsmith
