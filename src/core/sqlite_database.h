#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace tagsmith {

// The program's SQLite file on this device, shared by the key-value store and the local
// settings. The connection opens on first use and is reused. Only a file that is not a
// database or fails SQLite's integrity check is moved aside (renamed with a time stamp, never
// deleted) and a fresh one created. A file that cannot be written (read-only file or folder)
// stays as it is: it is opened read-only (or, when it cannot even be read, an empty store is
// kept in memory), writes fail, and one warning says that changes will not be saved. A file on
// a full disk is read as it is, held by this program alone until it is closed; writes fail
// until there is space. After a failure that may mean a broken file or connection, the
// connection is dropped and the next operation opens (and checks) it again.
//
// Every write is its own transaction in WAL mode with full sync, so a process killed at any
// point leaves the file with its last committed values. A write waits at most 40 ms for
// another program's lock and then fails: the caller keeps its change and tries again later.
// Failures carry the catalog key of their cause in Error::key (kStoreDiskFull, kStoreLocked,
// kStoreReadOnly, kStoreWriteFailed) and SQLite's words in the message, for the log. One
// operation runs at a time; the lock is recursive so a transaction's steps can call the public
// operations of the stores.
class SqliteDatabase {
public:
    // One connection per file for the whole process, so the stores never race each other
    // when a file is moved aside.
    static std::shared_ptr<SqliteDatabase> forPath(const QString& path);

    explicit SqliteDatabase(QString path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    const QString& path() const { return m_path; }

    // Runs `work` with an open connection while holding the lock. `work` gets the handle and
    // returns its status; a failure that points at a broken file drops the connection.
    Status run(const std::function<Status(sqlite3*)>& work);
    // The same for work that writes: refused without touching the file while it is read-only.
    Status write(const std::function<Status(sqlite3*)>& work);

    // Why writes will fail even before one is tried: the file is read-only, or the disk was
    // full when it was opened and nothing has been written since; the open's own failure when
    // it cannot be opened at all; none otherwise. Opens the file if that has not happened yet.
    std::optional<Error> writeProblem();
    // Whether the file has the store's tables (a new file gets them with its first write).
    Result<bool> hasTables();

    // Runs the steps in one transaction: all of their writes are kept or none.
    Status transaction(const std::function<Status()>& steps);

private:
    struct OpenOutcome {
        Status status;
        bool fileAtFault = false;
        bool cannotWrite = false;
        bool diskFull = false;
    };
    Status ensureOpen();
    OpenOutcome openChecked(bool alone);
    Status prepareSchema();
    Status openReadOnly(const QString& reason);
    void close();
    void moveAside(const QString& reason);

    QString m_path;
    sqlite3* m_db = nullptr;
    int m_transactionDepth = 0;
    bool m_transactionFailed = false;
    bool m_closeAfterTransaction = false;
    std::optional<QString> m_readOnlyReason;
    bool m_schemaReady = false;
    bool m_openedOnFullDisk = false;
    QString m_lastOpenFailure;
    std::recursive_mutex m_mutex;
};

// A prepared statement that finalizes itself.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool prepared() const { return m_statement != nullptr; }
    void bindText(int index, const QByteArray& utf8);
    void bindBlob(int index, const QByteArray& bytes);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    QByteArray columnBytes(int index) const;
    bool columnIsNull(int index) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// A store failure in words, with SQLite's own description of what went wrong and the
// catalog key of its cause.
Error sqliteError(sqlite3* db, const QString& what);
// Whether a result code means the file or its connection cannot be trusted any more.
bool isBrokenFileCode(int code);

} // namespace tagsmith
