#include "core/key_value_store.h"

#include "core/sqlite_database.h"

#include <QStandardPaths>

#include <sqlite3.h>

namespace tagsmith {

namespace {

constexpr char kJsonKind[] = "json";
constexpr char kBlobKind[] = "blob";

QByteArray keyBytes(const std::string& key)
{
    return QByteArray(key.data(), qsizetype(key.size()));
}

QString keyText(const std::string& key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

struct StoredValue {
    QByteArray kind;
    QByteArray mediaType;
    QByteArray bytes;
};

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
        statement.bindText(1, keyBytes(key));
        const int rc = statement.step();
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
        if (statement.step() != SQLITE_DONE)
            return sqliteError(db, QStringLiteral("Cannot delete \"%1\"").arg(keyText(key)));
        return Done{};
    });
}

Status KeyValueStore::writeAtomically(const std::function<Status()>& steps)
{
    return m_database->transaction(steps);
}

std::optional<Error> KeyValueStore::writeProblem()
{
    return m_database->writeProblem();
}

LocalSettings::LocalSettings(QString databasePath) : m_database(SqliteDatabase::forPath(databasePath)) {}

LocalSettings::~LocalSettings() = default;

std::optional<QString> LocalSettings::value(const QString& key)
{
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

Status LocalSettings::setValue(const QString& key, const QString& value)
{
    const Status status = m_database->write([&](sqlite3* db) -> Status {
        SqlStatement statement(db, "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        if (!statement.prepared())
            return sqliteError(db, QStringLiteral("Cannot write setting \"%1\"").arg(key));
        statement.bindText(1, key.toUtf8());
        statement.bindText(2, value.toUtf8());
        if (statement.step() != SQLITE_DONE)
            return sqliteError(db, QStringLiteral("Cannot write setting \"%1\"").arg(key));
        return Done{};
    });
    if (!status)
        qWarning("[LocalSettings] %s", qUtf8Printable(status.error().message));
    return status;
}

Status LocalSettings::remove(const QString& key)
{
    const Status status = m_database->write([&](sqlite3* db) -> Status {
        SqlStatement statement(db, "DELETE FROM settings WHERE key = ?1");
        if (!statement.prepared())
            return sqliteError(db, QStringLiteral("Cannot delete setting \"%1\"").arg(key));
        statement.bindText(1, key.toUtf8());
        if (statement.step() != SQLITE_DONE)
            return sqliteError(db, QStringLiteral("Cannot delete setting \"%1\"").arg(key));
        return Done{};
    });
    if (!status)
        qWarning("[LocalSettings] %s", qUtf8Printable(status.error().message));
    return status;
}

} // namespace tagsmith
