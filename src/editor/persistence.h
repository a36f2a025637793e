#pragma once

#include "core/document_model.h"
#include "core/key_value_store.h"
#include "editor/stored_work.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

inline constexpr std::chrono::milliseconds kAutosaveDelay{1000};
// A write that failed (a full disk, a store another program holds) is tried again after this
// long, and after twice as long each time it fails again, up to a minute; any change tries at
// once.
inline constexpr std::chrono::milliseconds kFirstRetryDelay{5000};
inline constexpr std::chrono::milliseconds kLongestRetryDelay{60000};

// Brings the user's work back at start and keeps it stored while they edit: restores the
// user's designs, takes over rows handed over by an import, restores the rows, and from then
// on writes rows and the current saved design a moment after the last change (1 s). Pending
// writes go out at once on `flush()` (call it when the application is about to quit) and
// when this object is destroyed, so the last edits before quitting are not lost.
//
// A write that fails is never dropped: the change stays waiting, saveFailure() says why, and
// it is tried again with the next change and on a timer, until it is stored. The same holds
// for the local settings' writes (see LocalSettings). Saved data that could not be read at
// start (a store another program holds) is read again later, and the user's work is never
// written over work that was not read: what the user made meanwhile is put in with it.
//
// It knows nothing of the editor: the editor reports changes through the input calls and
// applies the results it gets through the signals. The store and settings must outlive it.
class Persistence : public QObject {
    Q_OBJECT

public:
    Persistence(KeyValueStore& store, LocalSettings& settings, QObject* parent = nullptr,
                std::chrono::milliseconds autosaveDelay = kAutosaveDelay,
                std::chrono::milliseconds retryDelay = kFirstRetryDelay);
    ~Persistence() override;

    // The start-up restore, run once when the editor opens, after the current design was
    // reported through `designChanged`. `requestedDesignId` is the design asked for at start
    // (none on the desktop, where the editor opens on the catalogue's first design). With
    // background writes the stores are read and parsed on the writer thread, so the window
    // shows at once; what was read arrives through designsRestored and rowsRestored, then
    // loadFinishedChanged. Rows the user made before the stored ones arrived stay, after them.
    void restore(const std::optional<std::string>& requestedDesignId = {});
    bool loadFinished() const { return m_loadFinished; }

    // Inputs from the editor. Changes before the start-up load has finished are remembered
    // but never written, so the empty list an editor starts with cannot overwrite stored rows.
    void rowsChanged(ProductList rows);
    // The same without copying the list (the editor state shares its rows).
    void rowsShared(std::shared_ptr<const ProductList> rows);
    void designChanged(const Template& design);
    // While the current design lives in a design file its edits belong to the file: it is not
    // autosaved into My Templates, even where a saved design has its id.
    void setCurrentDesignInFile(bool inFile);
    // Saving or deleting a design: `change` makes the new list from the user's designs as they
    // are once the start-up read and the writes on their way are done, and the list is written
    // at once. When it cannot be written, the error is returned and the change is either kept
    // and written later, like a failed autosave (KeepForRetry: a saved design), or taken back
    // (Undo: a deleted design stays, as it stays stored).
    enum class IfNotStored { KeepForRetry, Undo };
    using DesignsChange = std::function<std::vector<Template>(std::vector<Template>)>;
    Status changeUserDesigns(const DesignsChange& change, IfNotStored ifNotStored);
    const std::vector<Template>& userDesigns() const { return m_userDesigns; }

    // Autosaves go to a writer thread, so storing a long row list or a design list full of
    // pictures does not hold up the window (the window turns this on; tests of the timing
    // rules keep the writes in line). flush() waits for writes on their way and then writes
    // what is left in line.
    void setBackgroundWrites(bool on);

    bool hasPendingWrites() const
    {
        return m_rowsPending || m_pendingDesign || m_designsUnsaved || m_settings.hasPendingWrites();
    }
    // Writes what is waiting (for its timer, or after a failure) now.
    void flush();

    // Why changes are waiting to be stored after a write failed (its cause in Error::key, see
    // kStoreDiskFull); none once every change is stored.
    const std::optional<Error>& saveFailure() const { return m_failure; }

Q_SIGNALS:
    void designsRestored(const std::vector<tagsmith::Template>& designs);
    void rowsRestored(const tagsmith::ProductList& rows);
    // A toast for the user: kind ("success", "error", "info"), catalog key and English text.
    void toastRequested(const QString& kind, const QString& catalogKey, const QString& englishText);
    // The saved data could not be read, or can be read but not written, at start: the cause.
    void restoreProblem(const tagsmith::Error& cause, bool dataWasRead);
    void loadFinishedChanged();
    // The design autosave wrote this design: it is the new saved snapshot ("Unsaved" clears).
    void designSaved(const tagsmith::Template& design);
    // The user's designs after the autosave replaced the entry of the current design, or
    // after designs that could not be read at start were read.
    void userDesignsChanged(const std::vector<tagsmith::Template>& designs);
    // saveFailure() changed.
    void saveFailureChanged();
    // An autosave failed while everything before it had been stored, or failed for another
    // cause than the last one: the window tells the user, once.
    void saveFailed(const tagsmith::Error& cause);

private:
    enum class Part { Rows, Designs, Settings };
    struct Written {
        Part part;
        std::optional<Error> failure;
        quint64 version = 0;
        bool alsoAddressKey = false;
        std::optional<Template> savedDesign;
    };

    bool currentIsAddressDesign() const;
    bool isUserDesign(const std::string& id) const;
    StoredWorkRequest unreadRequest() const;
    void read(const StoredWorkRequest& request);
    void applyRead(StoredWork work);
    void applyStoredRows(ProductList stored);
    void finishLoad(const StoredWork& work);
    void savePendingRows();
    void savePendingDesign();
    void writeDesigns(bool announce);
    void write(std::function<Status()> work, Written written, bool inLine);
    void finishWrite(const Written& written, bool announce);
    void noteResult(Part part, const std::optional<Error>& failure, bool announce);
    void settingsPendingChanged();
    void retry();
    void waitForWrites();

    KeyValueStore& m_store;
    LocalSettings& m_settings;
    QTimer m_rowsTimer;
    QTimer m_designTimer;
    QTimer m_retryTimer;
    std::chrono::milliseconds m_firstRetryDelay;

    bool m_restoreStarted = false;
    bool m_loadFinished = false;
    // A read of the stores is on its way (at start, or of what could not be read then).
    bool m_reading = false;
    std::shared_ptr<const ProductList> m_rows = std::make_shared<const ProductList>();
    bool m_background = false;
    bool m_flushing = false;
    // One writer thread keeps the reads and writes in the order they were made.
    QThreadPool m_writer;
    bool m_rowsPending = false;
    // The rows were changed while the address design was current: they go under its key too,
    // even if the user switched designs before the timer ran out.
    bool m_rowsPendingForAddress = false;
    bool m_rowsChangedSinceStart = false;
    std::optional<Template> m_currentDesign;
    bool m_currentInFile = false;
    std::optional<Template> m_pendingDesign;
    // The last design the autosave put into the list, until a write stores it: then it is the
    // saved snapshot (designSaved), also when the write that stores it is a retry.
    std::optional<Template> m_designAwaitingSave;
    std::vector<Template> m_userDesigns;
    // The list in memory is newer than the stored one (its write failed, or is on its way).
    bool m_designsUnsaved = false;
    quint64 m_designsVersion = 0;
    // Start-up reads that failed on the store itself: read again before anything is written
    // over them.
    bool m_designsUnread = false;
    bool m_rowsUnread = false;
    std::optional<Error> m_unreadCause;
    bool m_applyingRestore = false;
    std::optional<std::string> m_requestedDesignId;
    std::chrono::milliseconds m_retryDelay;

    std::optional<Error> m_rowsFailure;
    std::optional<Error> m_designsFailure;
    std::optional<Error> m_settingsFailure;
    std::optional<Error> m_failure;
};

} // namespace tagsmith
