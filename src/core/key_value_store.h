#pragma once

#include "core/json.h"
#include "core/result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tagsmith {

class SqliteDatabase;

// Bytes kept with their media type (exported PDF files); returned byte for byte.
struct StoredBlob {
    QByteArray bytes;
    QString mediaType;
};

// The device's key-value store ("keyval"): JSON documents and binary values under text
// keys, in one SQLite database file. Opened on first use; a file that is corrupt is moved
// aside and a fresh one created, one that cannot be written is only read (see SqliteDatabase).
// Each write is atomic and on disk when it returns. Failures are reported as errors with
// their cause (callers log them with their own message), never thrown. A write never waits
// long for another program's lock. Safe to use from several threads; operations run one at a
// time.
class KeyValueStore {
public:
    // The database file "keyval-store.sqlite" in the per-user application data folder.
    static QString defaultPath();

    explicit KeyValueStore(QString databasePath = defaultPath());
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const QString& path() const { return m_path; }

    // A JSON value comes back with its fields in their stored order, so its text is the
    // text that was written. Reading a key that holds binary data is an error.
    Result<std::optional<Json>> getJson(const std::string& key);
    Status setJson(const std::string& key, const Json& value);
    Result<std::optional<StoredBlob>> getBlob(const std::string& key);
    Status setBlob(const std::string& key, const StoredBlob& blob);
    // Removing a key that is not there succeeds.
    Status remove(const std::string& key);

    // Runs the steps (calls on this store) as one write: all of them are kept or none.
    Status writeAtomically(const std::function<Status()>& steps);

    // Why writes fail before one is tried (see SqliteDatabase::writeProblem); none while writes
    // are possible.
    std::optional<Error> writeProblem();

private:
    QString m_path;
    std::shared_ptr<SqliteDatabase> m_database;
};

// Short texts kept for the program (interface language, feedback prompt times, the
// pending-import hand-over), in their own table of the key-value store's database file.
// A failed read is logged and reads as an absent value. A write that fails (a full disk, a
// store another program holds) is never dropped: it is returned as the error and kept, value()
// gives the kept value from then on, and writePending() tries it again. Safe to use from
// several threads.
class LocalSettings {
public:
    explicit LocalSettings(QString databasePath = KeyValueStore::defaultPath());
    ~LocalSettings();
    LocalSettings(const LocalSettings&) = delete;
    LocalSettings& operator=(const LocalSettings&) = delete;

    std::optional<QString> value(const QString& key);
    Status setValue(const QString& key, const QString& value);
    Status remove(const QString& key);

    // Writes that failed and wait to be tried again.
    bool hasPendingWrites() const;
    // Why they wait (the cause of the last failure, in Error::key); none when nothing waits.
    std::optional<Error> pendingFailure() const;
    // Tries the waiting writes again; the first failure is returned (the rest stay waiting).
    Status writePending();
    // Called on the writing thread whenever pendingFailure() may have changed: a write failed,
    // or writes that waited were stored. Null: nobody listens.
    void setPendingListener(std::function<void()> listener);

private:
    Status store(const QString& key, const std::optional<QString>& value);
    Status keep(const QString& key, const std::optional<QString>& value, Status written);

    std::shared_ptr<SqliteDatabase> m_database;
    struct Pending;
    std::unique_ptr<Pending> m_pending;
};

// The causes a store failure gives in Error::key: catalog keys of the words the window shows.
inline constexpr const char* kStoreDiskFull = "editor.store.cause_disk_full";
inline constexpr const char* kStoreLocked = "editor.store.cause_locked";
inline constexpr const char* kStoreReadOnly = "editor.store.cause_read_only";
inline constexpr const char* kStoreWriteFailed = "editor.store.cause_failed";

// Storage keys.
inline constexpr const char* kProductsKey = "quillory_products";
inline constexpr const char* kAddressSharedProductsKey = "address_label_shared_products";
inline constexpr const char* kMyTemplatesKey = "quillory_my_templates";
// The user's own label sheets ("My sheets"), a list of sheet records.
inline constexpr const char* kMySheetsKey = "my_sheets";
inline constexpr const char* kPdfHistoryIndexKey = "pdf_history_index";
inline constexpr const char* kPdfFileKeyPrefix = "pdf_file_";
inline constexpr const char* kLocaleSettingKey = "tagoria_tagsmith_locale_v1";
inline constexpr const char* kFeedbackShownSettingPrefix = "last_feedback_shown_";
inline constexpr const char* kPendingImportSettingKey = "pending_import_data";

} // namespace tagsmith
