#pragma once

#include "core/document_model.h"
#include "core/key_value_store.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// The standard address design shares its rows under a key of their own.
inline constexpr const char* kAddressStandardDesignId = "address-standard";
inline constexpr std::chrono::milliseconds kAutosaveDelay{1000};

// Rows as they are stored: picture attachments (`_imageFile`) live only in memory.
Json rowsForStorage(const ProductList& rows);

// Brings the user's work back at start and keeps it stored while they edit: restores the
// user's designs, takes over rows handed over by an import, restores the rows, and from then
// on writes rows and the current saved design a moment after the last change (1 s). Pending
// writes go out at once on `flush()` (call it when the application is about to quit) and
// when this object is destroyed, so the last edits before quitting are not lost.
//
// It knows nothing of the editor: the editor reports changes through the input calls and
// applies the results it gets through the signals. The store and settings must outlive it.
class Persistence : public QObject {
    Q_OBJECT

  public:
    Persistence(KeyValueStore& store, LocalSettings& settings, QObject* parent = nullptr,
                std::chrono::milliseconds autosaveDelay = kAutosaveDelay);
    ~Persistence() override;

    // The start-up restore, run once when the editor opens, after the current design was
    // reported through `designChanged`. `requestedDesignId` is the design asked for at start
    // (none on the desktop, where the editor opens on the catalogue's first design).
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
    // The user's designs as the editor holds them (after saving or deleting one).
    void setUserDesigns(std::vector<Template> designs);
    // Sets and writes the user's designs at once (saving or deleting a design).
    Status saveUserDesigns(std::vector<Template> designs);
    const std::vector<Template>& userDesigns() const { return m_userDesigns; }

    // Row autosaves go to a writer thread, so storing a long row list does not hold up the
    // window (the window turns this on; tests of the timing rules keep the writes in line).
    // flush() waits for writes on their way and then writes what is left in line.
    void setBackgroundRowWrites(bool on);

    bool hasPendingWrites() const { return m_rowsPending || m_pendingDesign.has_value(); }
    // Writes what is waiting for its timer now.
    void flush();

  Q_SIGNALS:
    void designsRestored(const std::vector<tagsmith::Template>& designs);
    void rowsRestored(const tagsmith::ProductList& rows);
    // A toast for the user: kind ("success", "error", "info"), catalog key and English text.
    void toastRequested(const QString& kind, const QString& catalogKey, const QString& englishText);
    void loadFinishedChanged();
    // The design autosave wrote this design: it is the new saved snapshot ("Unsaved" clears).
    void designSaved(const tagsmith::Template& design);
    // The user's designs after the autosave replaced the entry of the current design.
    void userDesignsChanged(const std::vector<tagsmith::Template>& designs);

  private:
    bool currentIsAddressDesign() const;
    bool isUserDesign(const std::string& id) const;
    bool takeOverPendingImport();
    std::optional<ProductList> readStoredRows(const std::optional<std::string>& requestedDesignId);
    Status writeRows(const ProductList& rows, bool alsoAddressKey);
    Status writeDesignList();
    void savePendingRows();
    void savePendingDesign();
    void writeRowsInBackground(bool alsoAddressKey);
    void retryFailedRowWrite(const Error& failed, bool alsoAddressKey);
    void waitForRowWrites();

    KeyValueStore& m_store;
    LocalSettings& m_settings;
    QTimer m_rowsTimer;
    QTimer m_designTimer;

    bool m_restoreStarted = false;
    bool m_loadFinished = false;
    std::shared_ptr<const ProductList> m_rows = std::make_shared<const ProductList>();
    bool m_backgroundRows = false;
    bool m_flushing = false;
    QThreadPool m_rowWriter;
    QFuture<std::optional<Error>> m_lastRowWrite;
    bool m_lastRowWriteForAddress = false;
    bool m_rowsPending = false;
    // The rows were changed while the address design was current: they go under its key too,
    // even if the user switched designs before the timer ran out.
    bool m_rowsPendingForAddress = false;
    std::optional<Template> m_currentDesign;
    bool m_currentInFile = false;
    std::optional<Template> m_pendingDesign;
    std::vector<Template> m_userDesigns;
};

} // namespace tagsmith
