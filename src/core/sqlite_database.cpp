#include "core/sqlite_database.h"

#include "core/key_value_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtGlobal>

#include <sqlite3.h>

#include <cerrno>

#include <map>
#include <vector>

namespace tagsmith {

namespace {

// How long a write waits for another program's lock before it fails. Writes that fail are
// kept and tried again later, so nothing is lost by giving up soon, and the window never
// stalls on somebody else's lock (it waited 3 s per autosave with a longer wait).
constexpr int kBusyTimeoutMs = 40;

constexpr char kSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS keyval (
    key TEXT PRIMARY KEY NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('json', 'blob')),
    media_type TEXT NOT NULL DEFAULT '',
    value BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY NOT NULL,
    value TEXT NOT NULL
);
PRAGMA user_version = 1;
)sql";

// Whether the tables are there already: making them is a write, which has to wait for any
// other program holding the lock.
bool schemaReady(sqlite3* db)
{
    SqlStatement tables(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                            "('keyval', 'settings')");
    SqlStatement version(db, "PRAGMA user_version");
    return tables.prepared() && version.prepared() && tables.step() == SQLITE_ROW &&
           tables.columnBytes(0) == "2" && version.step() == SQLITE_ROW && version.columnBytes(0) == "1";
}

// The 16 bytes every SQLite 3 database file starts with.
constexpr char kHeader[] = "SQLite format 3";

enum class HeaderCheck { FreshOrDatabase, NotADatabase, Unreadable };

HeaderCheck checkHeader(const QString& path, QString* problem)
{
    QFile file(path);
    if (!file.exists() || file.size() == 0)
        return HeaderCheck::FreshOrDatabase; // a new or empty file becomes a fresh database
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return HeaderCheck::Unreadable;
    }
    const QByteArray head = file.read(100);
    if (head.size() < 100 || !head.startsWith(QByteArray(kHeader, sizeof kHeader))) {
        *problem = QStringLiteral("is not a database file");
        return HeaderCheck::NotADatabase;
    }
    return HeaderCheck::FreshOrDatabase;
}

// Codes that say the file is fine but this program may never write it: a read-only file or
// folder. A lock another program holds is not one of them: it passes, and writes that failed
// meanwhile are tried again.
bool isCannotWriteCode(int code)
{
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

bool isDiskFull(int code, int systemErrno)
{
    return (code & 0xff) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT;
}

const char* causeKey(int code, int systemErrno)
{
    if (isDiskFull(code, systemErrno))
        return kStoreDiskFull;
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kStoreLocked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return kStoreReadOnly;
    default:
        return kStoreWriteFailed;
    }
}

Status execAll(sqlite3* db, const char* sql, const QString& what)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return Done{};
    const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return Error{QStringLiteral("%1: %2").arg(what, text),
                 QString::fromLatin1(causeKey(sqlite3_extended_errcode(db), sqlite3_system_errno(db)))};
}

// First column of the first row of a one-row query, as text.
Result<QByteArray> queryText(sqlite3* db, const char* sql)
{
    SqlStatement statement(db, sql);
    if (!statement.prepared())
        return sqliteError(db, QString::fromLatin1(sql));
    const int rc = statement.step();
    if (rc == SQLITE_ROW)
        return statement.columnBytes(0);
    if (rc == SQLITE_DONE)
        return QByteArray();
    return sqliteError(db, QString::fromLatin1(sql));
}

QString uniqueAsideName(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    return candidate;
}

} // namespace

bool isBrokenFileCode(int code)
{
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return true;
    default:
        return false;
    }
}

Error sqliteError(sqlite3* db, const QString& what)
{
    if (!db)
        return Error{what, QString::fromLatin1(kStoreWriteFailed)};
    return Error{QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))),
                 QString::fromLatin1(causeKey(sqlite3_extended_errcode(db), sqlite3_system_errno(db)))};
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::forPath(const QString& path)
{
    static std::mutex registryMutex;
    static std::map<QString, std::weak_ptr<SqliteDatabase>> registry;
    const QString key = QFileInfo(path).absoluteFilePath();
    const std::lock_guard lock(registryMutex);
    if (auto existing = registry[key].lock())
        return existing;
    auto created = std::make_shared<SqliteDatabase>(key);
    registry[key] = created;
    return created;
}

SqliteDatabase::SqliteDatabase(QString path) : m_path(std::move(path)) {}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

void SqliteDatabase::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqliteDatabase::moveAside(const QString& reason)
{
    close();
    const QString aside = uniqueAsideName(m_path);
    // The WAL and shared-memory files belong to the broken file; they move with it under the
    // names SQLite expects, so the kept copy can still be opened and examined.
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (QFileInfo::exists(m_path + suffix) && !QFile::rename(m_path + suffix, aside + suffix))
            qWarning("[KeyValueStore] Could not move %s aside", qUtf8Printable(m_path + suffix));
    }
    qWarning("[KeyValueStore] Database file %s %s; kept it as %s and started a fresh one",
             qUtf8Printable(m_path), qUtf8Printable(reason), qUtf8Printable(aside));
}

Status SqliteDatabase::ensureOpen()
{
    if (m_db)
        return Done{};
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder) && !QFileInfo::exists(m_path))
        return openReadOnly(QStringLiteral("cannot be created (no data folder %1)").arg(folder));

    QString problem;
    switch (checkHeader(m_path, &problem)) {
    case HeaderCheck::Unreadable:
        return openReadOnly(problem);
    case HeaderCheck::NotADatabase:
        moveAside(problem);
        break;
    case HeaderCheck::FreshOrDatabase:
        break;
    }
    OpenOutcome outcome = openChecked(false);
    if (!outcome.status && outcome.fileAtFault && QFileInfo::exists(m_path)) {
        // The file itself is broken: keep it aside and start over, once.
        moveAside(outcome.status.error().message);
        outcome = openChecked(false);
    }
    if (!outcome.status && outcome.diskFull) {
        // SQLite could not make room for the file that lets readers and writers share it.
        // Holding the file alone, it keeps that in memory: the saved data reads as it is,
        // and writes succeed again once there is space.
        outcome = openChecked(true);
        if (outcome.status) {
            m_openedOnFullDisk = true;
            qWarning("[KeyValueStore] The disk holding %s is full; opened it for this program alone, changes "
                     "are saved once there is space",
                     qUtf8Printable(m_path));
        }
    }
    if (!outcome.status && outcome.cannotWrite)
        return openReadOnly(outcome.status.error().message);
    if (!outcome.status) {
        if (outcome.status.error().message != m_lastOpenFailure)
            qWarning("[KeyValueStore] Cannot open %s: %s", qUtf8Printable(m_path),
                     qUtf8Printable(outcome.status.error().message));
        m_lastOpenFailure = outcome.status.error().message;
    } else {
        m_readOnlyReason.reset();
        m_lastOpenFailure.clear();
    }
    return outcome.status;
}

// The file stays exactly as it is: read through a read-only connection, or, when even that
// fails, an empty store in memory. Writes are refused from here on.
Status SqliteDatabase::openReadOnly(const QString& reason)
{
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()).toEncoded();
    // "immutable" reads a file in a read-only folder, where SQLite cannot create the files
    // that coordinate readers; it is only tried when nobody can be writing the file.
    std::vector<QByteArray> attempts = {uri + "?mode=ro"};
    if (!QFileInfo(m_path).isWritable() || !QFileInfo(QFileInfo(m_path).absolutePath()).isWritable())
        attempts.push_back(uri + "?immutable=1");
    bool inMemory = true;
    for (const QByteArray& attempt : attempts) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(attempt.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            if (queryText(db, "SELECT count(*) FROM sqlite_master")) {
                m_db = db;
                inMemory = false;
                break;
            }
        }
        sqlite3_close_v2(db);
    }
    if (inMemory) {
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            !execAll(m_db, kSchema, QStringLiteral("cannot prepare the tables"))) {
            close();
            return Error{QStringLiteral("Cannot open %1: %2").arg(m_path, reason)};
        }
    }
    m_schemaReady = schemaReady(m_db);
    if (!m_readOnlyReason)
        qWarning("[KeyValueStore] Database file %s %s; %s, changes will not be saved", qUtf8Printable(m_path),
                 qUtf8Printable(reason),
                 inMemory ? "working with an empty store in memory" : "opened it read-only");
    m_readOnlyReason = reason;
    return Done{};
}

// Opens the file, checks its health and prepares the schema. On failure the connection stays
// closed and the outcome tells whether the file is at fault (corrupt, not a database): only
// then may it be moved aside. A file that cannot be written now (read-only) is not at fault,
// nor is one on a full disk or one another program holds locked. `alone` keeps the file for
// this connection (SQLite's exclusive locking), which needs no shared-memory file.
SqliteDatabase::OpenOutcome SqliteDatabase::openChecked(bool alone)
{
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(m_path);
    const int rc =
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const Error& error) {
        const int code = (db ? sqlite3_extended_errcode(db) : rc) & 0xff;
        const bool full = db && isDiskFull(code, sqlite3_system_errno(db));
        sqlite3_close_v2(db);
        const bool fileAtFault = !full && (code == SQLITE_CORRUPT || code == SQLITE_NOTADB);
        return OpenOutcome{Status(error), fileAtFault, !full && isCannotWriteCode(code), full};
    };
    if (rc != SQLITE_OK)
        return fail(sqliteError(db, QStringLiteral("cannot be opened")));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (alone) {
        if (Status s = execAll(db, "PRAGMA locking_mode = EXCLUSIVE", QStringLiteral("cannot hold the file"));
            !s)
            return fail(s.error());
    }

    const Result<QByteArray> check = queryText(db, "PRAGMA quick_check");
    if (!check)
        return fail(check.error());
    if (*check != "ok") {
        sqlite3_close_v2(db);
        return OpenOutcome{
            Status(Error{QStringLiteral("failed its health check (%1)").arg(QString::fromUtf8(*check))}),
            true, false};
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        return OpenOutcome{Status(Error{QStringLiteral("is read-only")}), false, true};
    }
    // A file already in WAL mode stays so without a write; a new one may not get there while
    // the disk is full, and works in its old mode meanwhile.
    const Result<QByteArray> mode = queryText(db, "PRAGMA journal_mode = WAL");
    if (mode && mode->toLower() != "wal")
        qWarning("[KeyValueStore] %s runs in journal mode %s instead of WAL", qUtf8Printable(m_path),
                 mode->constData());
    else if (!mode)
        qWarning("[KeyValueStore] %s stays in its journal mode: %s", qUtf8Printable(m_path),
                 qUtf8Printable(mode.error().message));
    // Full sync: a commit is on disk when the write returns, so a finished autosave survives
    // even a power cut, not just a crash.
    if (Status s = execAll(db, "PRAGMA synchronous = FULL", QStringLiteral("cannot set the sync level")); !s)
        return fail(s.error());
    m_db = db;
    m_schemaReady = schemaReady(db) || bool(prepareSchema());
    return OpenOutcome{Status(Done{}), false, false};
}

// Makes the tables. It is a write: another program's lock or a full disk may put it off, and
// the next write tries again. Until then there is nothing stored to read.
Status SqliteDatabase::prepareSchema()
{
    Status made = execAll(m_db, kSchema, QStringLiteral("cannot prepare the tables"));
    if (!made)
        qWarning("[KeyValueStore] %s: %s", qUtf8Printable(m_path), qUtf8Printable(made.error().message));
    return made;
}

Status SqliteDatabase::run(const std::function<Status(sqlite3*)>& work)
{
    const std::lock_guard lock(m_mutex);
    if (Status opened = ensureOpen(); !opened)
        return opened;
    Status status = work(m_db);
    if (!status) {
        const int code = sqlite3_extended_errcode(m_db);
        if (isBrokenFileCode(code)) {
            // Let the next operation open the file afresh and check it.
            qWarning("[KeyValueStore] %s: %s; reopening on next use", qUtf8Printable(m_path),
                     sqlite3_errstr(code));
            if (m_transactionDepth == 0)
                close();
            else
                m_closeAfterTransaction = true;
        }
        if (m_transactionDepth > 0)
            m_transactionFailed = true;
    }
    return status;
}

Status SqliteDatabase::write(const std::function<Status(sqlite3*)>& work)
{
    const std::lock_guard lock(m_mutex);
    if (Status opened = ensureOpen(); !opened)
        return opened;
    if (m_readOnlyReason) {
        if (m_transactionDepth > 0)
            m_transactionFailed = true;
        return Error{QStringLiteral("%1 %2: changes are not saved").arg(m_path, *m_readOnlyReason),
                     QString::fromLatin1(kStoreReadOnly)};
    }
    if (!m_schemaReady) {
        if (Status made = prepareSchema(); !made) {
            if (m_transactionDepth > 0)
                m_transactionFailed = true;
            return made;
        }
        m_schemaReady = true;
    }
    Status status = run(work);
    if (status && m_transactionDepth == 0)
        m_openedOnFullDisk = false;
    return status;
}

Result<bool> SqliteDatabase::hasTables()
{
    const std::lock_guard lock(m_mutex);
    if (Status opened = ensureOpen(); !opened)
        return opened.error();
    return m_schemaReady;
}

std::optional<Error> SqliteDatabase::writeProblem()
{
    const std::lock_guard lock(m_mutex);
    if (Status opened = ensureOpen(); !opened)
        return opened.error();
    if (m_readOnlyReason)
        return Error{*m_readOnlyReason, QString::fromLatin1(kStoreReadOnly)};
    if (m_openedOnFullDisk)
        return Error{QStringLiteral("the disk is full"), QString::fromLatin1(kStoreDiskFull)};
    return std::nullopt;
}

Status SqliteDatabase::transaction(const std::function<Status()>& steps)
{
    const std::lock_guard lock(m_mutex);
    if (m_transactionDepth > 0) {
        // Nested: the outer transaction commits or rolls back everything.
        Status status = steps();
        if (!status)
            m_transactionFailed = true;
        return status;
    }
    m_closeAfterTransaction = false;
    Status begun = write(
        [](sqlite3* db) { return execAll(db, "BEGIN IMMEDIATE", QStringLiteral("cannot start a write")); });
    if (!begun)
        return begun;
    m_transactionDepth = 1;
    m_transactionFailed = false;
    Status status = steps();
    if (status && m_transactionFailed)
        status = Error{QStringLiteral("a step of the write failed")};
    m_transactionDepth = 0;
    if (status) {
        Status committed =
            run([](sqlite3* db) { return execAll(db, "COMMIT", QStringLiteral("cannot commit")); });
        if (committed) {
            m_openedOnFullDisk = false;
            return Done{};
        }
        status = committed;
    }
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (m_closeAfterTransaction)
        close();
    m_closeAfterTransaction = false;
    return status;
}

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
        m_statement = nullptr;
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

void SqlStatement::bindText(int index, const QByteArray& utf8)
{
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqlStatement::bindBlob(int index, const QByteArray& bytes)
{
    // A null data pointer would bind SQL NULL; an empty value must stay an empty value.
    if (bytes.isEmpty())
        sqlite3_bind_zeroblob(m_statement, index, 0);
    else
        sqlite3_bind_blob64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                            SQLITE_TRANSIENT);
}

int SqlStatement::step()
{
    return sqlite3_step(m_statement);
}

QByteArray SqlStatement::columnBytes(int index) const
{
    const void* data = sqlite3_column_blob(m_statement, index);
    const int size = sqlite3_column_bytes(m_statement, index);
    if (!data || size <= 0)
        return QByteArray("");
    return QByteArray(static_cast<const char*>(data), size);
}

bool SqlStatement::columnIsNull(int index) const
{
    return sqlite3_column_type(m_statement, index) == SQLITE_NULL;
}

} // namespace tagsmith
