/*
 * Turns keyed reads and writes into prepared SQL on a SqliteDatabase, which opens its file on
 * first use and which objects made for the same path share. KeyValueStore goes through readValue
 * and writeValue, and the kind saved beside the bytes decides which getter may return them.
 * LocalSettings sends each change through store() and then keep(), which remembers what could not
 * be written. Its value() looks at those remembered changes before the table, so a caller sees its
 * own change even when the disk refused it. writePending() sends them through the same two steps
 * again.
 */
#include "core/key_value_store.h"

#include "core/sqlite_database.h"

#include <QStandardPaths>

#include <map>
#include <mutex>

#include <sqlite3.h>

namespace tagsmith {

namespace {

constexpr char kJsonKind[] = "json";
constexpr char kBlobKind[] = "blob";

// The length is passed explicitly, so a key is bound whole even if it contains a zero byte.
QByteArray keyBytes(const std::string& key)
{
    return QByteArray(key.data(), qsizetype(key.size()));
}

// For messages only: broken UTF-8 is replaced here, so two different keys can give the same text.
// Statements bind keyBytes().
QString keyText(const std::string& key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// One row of keyval, with its fields in the column order of the SELECT in readValue.
struct StoredValue {
    QByteArray kind;
    QByteArray mediaType;
    QByteArray bytes;
};

// Keeps three outcomes apart: an error when the read failed, an empty optional when the key is
// absent, and the row otherwise.
Result<std::optional<StoredValue>> readValue(SqliteDatabase& database, const std::string& key)
{
    std::optional<StoredValue> found;
    const Result<bool> tables = database.hasTables();
    if (!tables)
        return tables.error();
    if (!*tables) // a new file whose tables wait for its first write
        return found;
    Status status = database.run([&](sqlite3* db) -> Status {
        SqlStatement statement(db, "SELECT kind, media_type, value FROM keyval WHERE key = ?1");
        if (!statement.prepared())
            return sqliteError(db, QStringLiteral("Cannot read \"%1\"").arg(keyText(key)));
        // SQLite numbers parameters from 1 but result columns from 0.
        statement.bindText(1, keyBytes(key));
        const int rc = statement.step();
        // The key is the primary key, so one step is enough: it gives the row, or SQLITE_DONE when
        // there is none. Any other code is a failure and must not pass for an absent key.
        if (rc == SQLITE_ROW)
            found = StoredValue{statement.columnBytes(0), statement.columnBytes(1), statement.columnBytes(2)};
        else if (rc != SQLITE_DONE)
            return sqliteError(db, QStringLiteral("Cannot read \"%1\"").arg(keyText(key)));
        return Done{};
    });
    if (!status)
        return status.error();
    return found;
}

// Inserts or replaces the whole row, kind included. After setJson("a") and then setBlob("a"), the
// key holds a blob and getJson("a") returns an error.
Status writeValue(SqliteDatabase& database, const std::string& key, const char* kind,
                  const QByteArray& mediaType, const QByteArray& bytes)
{
    // One statement is one transaction: the old value stays until the new one is complete.
    return database.write([&](sqlite3* db) -> Status {
        SqlStatement statement(db,
                               "INSERT INTO keyval (key, kind, media_type, value) VALUES (?1, ?2, ?3, ?4) "
                               "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, "
                               "media_type = excluded.media_type, value = excluded.value");
        if (!statement.prepared())
            return sqliteError(db, QStringLiteral("Cannot write \"%1\"").arg(keyText(key)));
        statement.bindText(1, keyBytes(key));
        statement.bindText(2, QByteArray(kind));
        statement.bindText(3, mediaType);
        // JSON text is bound as a blob too. bindBlob keeps empty bytes as a zero-length value,
        // which the NOT NULL column accepts.
        statement.bindBlob(4, bytes);
        if (statement.step() != SQLITE_DONE)
            return sqliteError(db, QStringLiteral("Cannot write \"%1\"").arg(keyText(key)));
        return Done{};
    });
}

} // namespace

QString KeyValueStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/keyval-store.sqlite");
}

// m_path has to stay declared before m_database: members are set up in that order, and forPath
// reads m_path after databasePath has been moved from.
KeyValueStore::KeyValueStore(QString databasePath)
    : m_path(std::move(databasePath)), m_database(SqliteDatabase::forPath(m_path))
{
}

KeyValueStore::~KeyValueStore() = default;

Result<std::optional<Json>> KeyValueStore::getJson(const std::string& key)
{
    Result<std::optional<StoredValue>> stored = readValue(*m_database, key);
    if (!stored)
        return stored.error();
    if (!stored->has_value())
        return std::optional<Json>();
    const StoredValue& value = **stored;
    if (value.kind != kJsonKind)
        return Error{QStringLiteral("\"%1\" holds binary data, not a JSON value").arg(keyText(key))};
    // The last two arguments mean no callback and no exceptions: bad text, an empty one included,
    // comes back as a discarded value, which is turned into an Error below.
    Json parsed = Json::parse(value.bytes.constBegin(), value.bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded())
        return Error{QStringLiteral("\"%1\" holds text that is not valid JSON").arg(keyText(key))};
    return std::optional<Json>(std::move(parsed));
}

Status KeyValueStore::setJson(const std::string& key, const Json& value)
{
    // A text with broken UTF-8 (from a damaged import) must not cost the whole write: such
    // bytes are stored as U+FFFD.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return writeValue(*m_database, key, kJsonKind, QByteArrayLiteral("application/json"),
                      QByteArray(text.data(), qsizetype(text.size())));
}

Result<std::optional<StoredBlob>> KeyValueStore::getBlob(const std::string& key)
{
    Result<std::optional<StoredValue>> stored = readValue(*m_database, key);
    if (!stored)
        return stored.error();
    if (!stored->has_value())
        return std::optional<StoredBlob>();
    StoredValue value = std::move(**stored);
    // A key of the other kind is an error rather than an absent value, so a caller does not take
    // it for free.
    if (value.kind != kBlobKind)
        return Error{QStringLiteral("\"%1\" holds a JSON value, not binary data").arg(keyText(key))};
    return std::optional<StoredBlob>(StoredBlob{std::move(value.bytes), QString::fromUtf8(value.mediaType)});
}

Status KeyValueStore::setBlob(const std::string& key, const StoredBlob& blob)
{
    return writeValue(*m_database, key, kBlobKind, blob.mediaType.toUtf8(), blob.bytes);
}

Status KeyValueStore::remove(const std::string& key)
{
    return m_database->write([&](sqlite3* db) -> Status {
        SqlStatement statement(db, "DELETE FROM keyval WHERE key = ?1");
        if (!statement.prepared())
            return sqliteError(db, QStringLiteral("Cannot delete \"%1\"").arg(keyText(key)));
        statement.bindText(1, keyBytes(key));
        // A DELETE that matches no row also ends in SQLITE_DONE.
        if (statement.step() != SQLITE_DONE)
            return sqliteError(db, QStringLiteral("Cannot delete \"%1\"").arg(keyText(key)));
        return Done{};
    });
}

// The steps run on the calling thread while the database is locked, so they should be short. A
// store call that fails inside them rolls everything back, even if the steps go on to return
// success. A call made within another transaction joins it, and the outer one commits.
Status KeyValueStore::writeAtomically(const std::function<Status()>& steps)
{
    return m_database->transaction(steps);
}

// Asking may itself open the file, since the answer depends on how the opening went.
std::optional<Error> KeyValueStore::writeProblem()
{
    return m_database->writeProblem();
}

// The writes that failed, newest value per key (none: the key is to be removed), with the
// cause of the last failure.
struct LocalSettings::Pending {
    // Guards the three members below. It is not held during database work or while the listener
    // runs.
    mutable std::mutex mutex;
    std::map<QString, std::optional<QString>> values;
    // Set exactly while values is not empty.
    std::optional<Error> failure;
    std::function<void()> listener;
};

LocalSettings::LocalSettings(QString databasePath)
    : m_database(SqliteDatabase::forPath(databasePath)), m_pending(std::make_unique<Pending>())
{
}

// Defined here because unique_ptr needs the complete Pending type to delete it.
LocalSettings::~LocalSettings() = default;

std::optional<QString> LocalSettings::value(const QString& key)
{
    {
        const std::lock_guard lock(m_pending->mutex);
        // A waiting removal is found here as an empty optional and returned as absent, which hides
        // the old row still in the table.
        if (const auto kept = m_pending->values.find(key); kept != m_pending->values.end())
            return kept->second;
    }
    std::optional<QString> found;
    const Status status = m_database->run([&](sqlite3* db) -> Status {
        SqlStatement statement(db, "SELECT value FROM settings WHERE key = ?1");
        if (!statement.prepared())
            return sqliteError(db, QStringLiteral("Cannot read setting \"%1\"").arg(key));
        statement.bindText(1, key.toUtf8());
        const int rc = statement.step();
        if (rc == SQLITE_ROW)
            found = QString::fromUtf8(statement.columnBytes(0));
        else if (rc != SQLITE_DONE)
            return sqliteError(db, QStringLiteral("Cannot read setting \"%1\"").arg(key));
        return Done{};
    });
    if (!status)
        qWarning("[LocalSettings] %s", qUtf8Printable(status.error().message));
    return found;
}

// Makes one attempt and leaves the waiting writes alone; keep() does that bookkeeping. No value
// means the row is deleted.
Status LocalSettings::store(const QString& key, const std::optional<QString>& value)
{
    return m_database->write([&](sqlite3* db) -> Status {
        SqlStatement statement(db, value ? "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value"
                                         : "DELETE FROM settings WHERE key = ?1");
        const QString what = value ? QStringLiteral("Cannot write setting \"%1\"").arg(key)
                                   : QStringLiteral("Cannot delete setting \"%1\"").arg(key);
        if (!statement.prepared())
            return sqliteError(db, what);
        statement.bindText(1, key.toUtf8());
        // The DELETE has only the first parameter.
        if (value)
            statement.bindText(2, value->toUtf8());
        if (statement.step() != SQLITE_DONE)
            return sqliteError(db, what);
        return Done{};
    });
}

// A failed write waits with its value; a stored one ends the wait of an older value of its key.
Status LocalSettings::keep(const QString& key, const std::optional<QString>& value, Status written)
{
    // Copied under the lock and called after it is released: a listener that asks pendingFailure()
    // would otherwise lock the same mutex twice and hang.
    std::function<void()> listener;
    {
        const std::lock_guard lock(m_pending->mutex);
        if (written) {
            // Nothing waited for this key, so nothing changed for the listener and it is not
            // called.
            if (m_pending->values.erase(key) == 0)
                return written;
            // The cause stays while other keys wait. With keys "a" and "b" waiting, storing "a"
            // keeps it and storing "b" then clears it.
            if (m_pending->values.empty())
                m_pending->failure.reset();
        } else {
            qWarning("[LocalSettings] %s", qUtf8Printable(written.error().message));
            m_pending->values[key] = value;
            m_pending->failure = written.error();
        }
        listener = m_pending->listener;
    }
    if (listener)
        listener();
    return written;
}

Status LocalSettings::setValue(const QString& key, const QString& value)
{
    return keep(key, value, store(key, value));
}

// A failed removal waits as an empty optional, so writePending() repeats the DELETE.
Status LocalSettings::remove(const QString& key)
{
    return keep(key, std::nullopt, store(key, std::nullopt));
}

bool LocalSettings::hasPendingWrites() const
{
    const std::lock_guard lock(m_pending->mutex);
    return !m_pending->values.empty();
}

std::optional<Error> LocalSettings::pendingFailure() const
{
    const std::lock_guard lock(m_pending->mutex);
    return m_pending->failure;
}

Status LocalSettings::writePending()
{
    // The loop walks a copy because keep() erases entries from the real map, and because the mutex
    // must be free while the database is written.
    std::map<QString, std::optional<QString>> waiting;
    {
        const std::lock_guard lock(m_pending->mutex);
        waiting = m_pending->values;
    }
    Status first = Done{};
    for (const auto& [key, value] : waiting) {
        // A newer write of the key may have come in meanwhile: that one is what waits now.
        {
            const std::lock_guard lock(m_pending->mutex);
            const auto now = m_pending->values.find(key);
            // If "a" was copied with "1" and a failed setValue has since left "2" waiting, the old
            // "1" is skipped and "2" stays for the next call.
            if (now == m_pending->values.end() || now->second != value)
                continue;
        }
        // A failure does not end the loop, so the remaining keys still get their attempt. first
        // converts to true only until it holds an error, so later errors do not replace it.
        if (Status written = keep(key, value, store(key, value)); !written && first)
            first = written;
    }
    return first;
}

// Takes effect from the next change and is not called for writes already waiting. A keep() on
// another thread may have copied the old listener and can still call it after this returns.
void LocalSettings::setPendingListener(std::function<void()> listener)
{
    const std::lock_guard lock(m_pending->mutex);
    m_pending->listener = std::move(listener);
}

} // namespace tagsmith
