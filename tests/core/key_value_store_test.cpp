/*
 * Checks that the key-value store keeps its data, or reports why it cannot, through reopening,
 * failed steps, broken files, read-only files, locks, killed writers and full disks. Most tests
 * write through one store object, let it close, disturb the file from outside and then open it
 * again. LocalSettings works on the same file as KeyValueStore, so several tests go through both.
 * The captured log and the files set aside show which recovery path was taken: a broken file is
 * replaced by a fresh one, while a file that merely cannot be written must stay where it is.
 */
#include "core/key_value_store.h"

#include "log_capture.h"
#include "small_disk.h"
#include "store_lock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace tagsmith;
using tagsmith::test::LogCapture;

namespace {

// An unreadable file gives empty bytes, the same as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With a negative offset the file is truncated and rewritten; with an offset of zero or more it is
// opened for reading and writing, which keeps the bytes outside the written range. A failed ASSERT
// leaves just this helper, and the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes, qint64 offset = -1)
{
    QFile file(path);
    ASSERT_TRUE(file.open(offset < 0 ? QIODevice::WriteOnly : QIODevice::ReadWrite));
    if (offset >= 0)
        file.seek(offset);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Broken files are recognised by the ".corrupt-" part that the store puts into their new name.
QStringList asideFiles(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

} // namespace

TEST(KeyValueStore, ValuesSurviveReopenByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    const std::string jsonText =
        R"([{"zeta":1,"alpha":"Käse – 29,99 €","id":"r1","price":29.99,"n":-0.0,"big":12345678901234567890,)"
        R"("nested":{"b":[true,null,1e-7],"a":{}}},{"id":"r2","_label_no":3}])";
    // The expected text is the parser's own dump, not the literal above. Any change the parser
    // makes to the numbers or the layout is thus on both sides, and a difference can come only
    // from storing and reading.
    const std::string written = Json::parse(jsonText).dump();
    // 3 MiB plus 17 bytes, or 3,145,745: large, and not a multiple of any usual page size, so a
    // cut or padded end would be noticed.
    const QByteArray pdf = randomBytes(3 * 1024 * 1024 + 17);
    {
        KeyValueStore store(path);
        ASSERT_TRUE(store.setJson(kProductsKey, Json::parse(jsonText)));
        ASSERT_TRUE(store.setBlob("pdf_file_1", {pdf, "application/pdf"}));
        ASSERT_TRUE(store.setBlob("empty", {QByteArray(), "application/octet-stream"}));
        ASSERT_TRUE(store.setJson("replaced", Json{{"v", 1}}));
        ASSERT_TRUE(store.setJson("replaced", Json{{"v", 2}}));
        ASSERT_TRUE(store.setJson("gone", Json::array()));
        ASSERT_TRUE(store.remove("gone"));
        // Removing an absent key counts as success, so callers need not check for it first.
        ASSERT_TRUE(store.remove("never-there"));
        // A second object opens the same file while the store is still open; both must be able to
        // write to it.
        LocalSettings settings(path);
        ASSERT_TRUE(settings.setValue(kLocaleSettingKey, "de"));
    }
    KeyValueStore store(path);
    const auto rows = store.getJson(kProductsKey);
    // There are two levels to test: the outer result says whether the read worked, the inner one
    // whether the key exists. An absent key is a successful read without a value.
    ASSERT_TRUE(rows && *rows);
    EXPECT_EQ((*rows)->dump(), written);

    const auto blob = store.getBlob("pdf_file_1");
    ASSERT_TRUE(blob && *blob);
    EXPECT_EQ((*blob)->mediaType, "application/pdf");
    EXPECT_TRUE((*blob)->bytes == pdf);

    const auto empty = store.getBlob("empty");
    // An empty blob is present with its media type, which keeps it distinct from the absent key
    // "missing" below.
    ASSERT_TRUE(empty && *empty);
    EXPECT_TRUE((*empty)->bytes.isEmpty());
    EXPECT_EQ((*empty)->mediaType, "application/octet-stream");

    EXPECT_EQ((*store.getJson("replaced"))->dump(), R"({"v":2})");
    EXPECT_FALSE(*store.getJson("gone"));
    EXPECT_FALSE(*store.getBlob("missing"));
    EXPECT_EQ(LocalSettings(path).value(kLocaleSettingKey), QString("de"));
    EXPECT_FALSE(LocalSettings(path).value(kPendingImportSettingKey));
}

TEST(KeyValueStore, ReadingTheWrongKindIsAnErrorNotAValue)
{
    QTemporaryDir dir;
    KeyValueStore store(dir.filePath("db.sqlite"));
    ASSERT_TRUE(store.setBlob("b", {"%PDF", "application/pdf"}));
    ASSERT_TRUE(store.setJson("j", Json::array()));
    EXPECT_FALSE(store.getJson("b"));
    EXPECT_FALSE(store.getBlob("j"));
}

TEST(KeyValueStore, DefaultFileLivesInTheApplicationDataFolder)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(KeyValueStore::defaultPath(), folder + "/keyval-store.sqlite");
}

// The key names, the table they live in and the settings table are the program's on-disk
// interface: a file written by an earlier version must still be found. Renaming a constant
// must fail here rather than silently start users with an empty store.
TEST(KeyValueStore, KeyNamesOnDiskArePinned)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    // Pairs the constant used for writing with the literal expected in the file. Writing through
    // the constant and reading the raw tables with SQLite is what makes a renamed key visible;
    // reading back through the same constant would hide it.
    const std::vector<std::pair<std::string, const char*>> storeKeys = {
        {kProductsKey, "quillory_products"},
        {kAddressSharedProductsKey, "address_label_shared_products"},
        {kMyTemplatesKey, "quillory_my_templates"},
        {kMySheetsKey, "my_sheets"},
        {kPdfHistoryIndexKey, "pdf_history_index"},
        {std::string(kPdfFileKeyPrefix) + "42", "pdf_file_42"},
    };
    const std::vector<std::pair<QString, const char*>> settingKeys = {
        {kLocaleSettingKey, "tagoria_tagsmith_locale_v1"},
        {QString(kFeedbackShownSettingPrefix) + "help", "last_feedback_shown_help"},
        {kPendingImportSettingKey, "pending_import_data"},
    };
    {
        // The scope closes both objects before the file is opened directly below.
        KeyValueStore store(path);
        for (const auto& [key, literal] : storeKeys)
            ASSERT_TRUE(store.setJson(key, literal));
        LocalSettings settings(path);
        for (const auto& [key, literal] : settingKeys)
            ASSERT_TRUE(settings.setValue(key, literal));
    }
    // Reads with plain SQLite so that the table names are checked too. It uses EXPECT because
    // ASSERT cannot be used in a lambda that returns a value; the loop therefore has to cope with
    // a statement that is null after a failed prepare.
    auto keysIn = [&](const char* sql) {
        std::set<std::string> keys;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return keys;
    };
    std::set<std::string> expectedStore, expectedSettings;
    for (const auto& entry : storeKeys)
        expectedStore.insert(entry.second);
    for (const auto& entry : settingKeys)
        expectedSettings.insert(entry.second);
    // Comparing whole sets also fails on an extra key, so the store may not add entries of its own
    // unnoticed.
    EXPECT_EQ(keysIn("SELECT key FROM keyval"), expectedStore);
    EXPECT_EQ(keysIn("SELECT key FROM settings"), expectedSettings);
}

TEST(KeyValueStore, AFailedStepUndoesTheWholeWrite)
{
    QTemporaryDir dir;
    KeyValueStore store(dir.filePath("db.sqlite"));
    ASSERT_TRUE(store.setJson("a", 1));
    // Both writes succeed inside the callback, and it is the returned error that undoes them: "a"
    // goes back from 2 to 1 and "b" does not exist.
    const Status status = store.writeAtomically([&]() -> Status {
        EXPECT_TRUE(store.setJson("a", 2));
        EXPECT_TRUE(store.setBlob("b", {"x", "text/plain"}));
        return Error{"stopped"};
    });
    EXPECT_FALSE(status);
    EXPECT_EQ(**store.getJson("a"), 1);
    EXPECT_FALSE(*store.getBlob("b"));

    // Later steps see the earlier ones in the same write: "a" becomes 3 and is then removed, so
    // nothing is left of it after the commit.
    ASSERT_TRUE(store.writeAtomically([&]() -> Status {
        if (Status s = store.setJson("a", 3); !s)
            return s;
        return store.remove("a");
    }));
    EXPECT_FALSE(*store.getJson("a"));
}

// A file that is not a database, or one whose pages were scribbled over, is kept under a new
// name and a fresh store takes its place; the program goes on with an empty store.
TEST(KeyValueStore, BrokenFileIsMovedAsideAndAFreshStoreWorks)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> breakFile;
    };
    const Case cases[] = {
        {"garbage", [](const QString& path) { writeFile(path, randomBytes(64 * 1024)); }},
        {"short text", [](const QString& path) { writeFile(path, "hello, not a database\n"); }},
        {"scribbled pages",
         [](const QString& path) {
             {
                 // Two hundred values of 300 characters come to 60,000 bytes, so the file reaches
                 // well past the range overwritten below, which runs from byte 4096 up to 16384.
                 KeyValueStore store(path);
                 ASSERT_TRUE(store.writeAtomically([&]() -> Status {
                     for (int i = 0; i < 200; ++i)
                         if (Status s = store.setJson("key" + std::to_string(i), std::string(300, 'x')); !s)
                             return s;
                     return Done{};
                 }));
             }
             // Pages still held in a WAL would take precedence over those in the main file and
             // could hide the damage.
             ASSERT_FALSE(QFile::exists(path + "-wal")) << "closing should fold the WAL into the file";
             // Keep the 100-byte header and the first page's start; wreck what follows.
             writeFile(path, randomBytes(3 * 4096), 4096);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("keyval-store.sqlite");
        c.breakFile(path);
        // Taken before the store opens the file, to prove later that moving it aside did not alter
        // it.
        const QByteArray broken = fileBytes(path);

        LogCapture log;
        {
            KeyValueStore store(path);
            const auto missing = store.getJson(kProductsKey);
            ASSERT_TRUE(missing) << qPrintable(missing.error().message);
            EXPECT_FALSE(*missing);
            ASSERT_TRUE(store.setJson(kProductsKey, Json::array({Json{{"id", "1"}}})));
            // The settings have to land in the fresh file as well, not in the one set aside.
            ASSERT_TRUE(LocalSettings(path).setValue("k", "v"));
        }
        EXPECT_TRUE(log.contains("[KeyValueStore]")) << qPrintable(log.joined());
        EXPECT_TRUE(log.contains("started a fresh one")) << qPrintable(log.joined());

        const QStringList aside = asideFiles(dir);
        ASSERT_EQ(aside.size(), 1) << qPrintable(aside.join(","));
        EXPECT_TRUE(fileBytes(dir.filePath(aside.first())) == broken) << "the broken file is kept as it was";

        // The fresh file must open as an ordinary store: the values are there, and the count of
        // files set aside stays at one.
        KeyValueStore reopened(path);
        EXPECT_EQ((*reopened.getJson(kProductsKey))->dump(), R"([{"id":"1"}])");
        EXPECT_EQ(LocalSettings(path).value("k"), QString("v"));
        EXPECT_EQ(asideFiles(dir).size(), 1);
    }
}

namespace {

// Makes a file read-only even for root (who ignores permission bits): the immutable attribute.
// Undone when the guard goes.
class ReadOnlyFile {
public:
    // Removing the permission bits is enough for ordinary users. For root, m_immutable becomes
    // true only if chattr exits with 0; a chattr that cannot be started or is refused by the file
    // system leaves it false, and effective() then reports that the guard does not work.
    explicit ReadOnlyFile(QString path) : m_path(std::move(path))
    {
        QFile::setPermissions(m_path,
                              QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (::geteuid() == 0)
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    }
    ~ReadOnlyFile()
    {
        // The attribute has to go first, since permissions of an immutable file cannot be changed.
        // Without this step the temporary folder could not be deleted.
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Whether writing the file is now refused to this process.
    bool effective() const { return ::geteuid() != 0 || m_immutable; }

private:
    QString m_path;
    // Remembers that the attribute was really set, so the destructor clears just what the
    // constructor did.
    bool m_immutable = false;
};

// Counts lines, not occurrences, so a message that repeats the text within one line counts once.
int linesContaining(const LogCapture& log, const QString& part)
{
    int n = 0;
    for (const QString& line : log.lines())
        n += line.contains(part) ? 1 : 0;
    return n;
}

} // namespace

// A store that cannot be written is not a broken one: it stays where it is, untouched, its
// values are read, writes fail, and one warning says that changes will not be saved.
TEST(KeyValueStore, ReadOnlyFileIsReadAndNeverMovedAside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    {
        KeyValueStore store(path);
        ASSERT_TRUE(store.setJson(kProductsKey, Json::array({Json{{"id", "1"}, {"name", "Tea"}}})));
        ASSERT_TRUE(LocalSettings(path).setValue(kLocaleSettingKey, "de"));
    }
    // The byte comparison at the end looks at the main file alone, so nothing may be left in a WAL
    // beside it.
    ASSERT_FALSE(QFile::exists(path + "-wal")) << "closing should fold the WAL into the file";
    const QByteArray before = fileBytes(path);
    {
        // Declared outside the scope of the store, so the file stays read-only until the store has
        // closed; closing must not change it either.
        ReadOnlyFile readOnly(path);
        if (!readOnly.effective())
            GTEST_SKIP() << "chattr cannot make the file read-only for root here";
        LogCapture log;
        {
            KeyValueStore store(path);
            const auto rows = store.getJson(kProductsKey);
            ASSERT_TRUE(rows && *rows) << qPrintable(log.joined());
            EXPECT_EQ((**rows)[0]["name"], "Tea");
            EXPECT_EQ(LocalSettings(path).value(kLocaleSettingKey), QString("de"));
            // The problem is known before any write has been tried, so a caller can warn the user
            // early.
            ASSERT_TRUE(store.writeProblem());
            EXPECT_EQ(store.writeProblem()->key, kStoreReadOnly);
            const Status refused = store.setJson(kProductsKey, Json::array());
            ASSERT_FALSE(refused);
            EXPECT_EQ(refused.error().key, kStoreReadOnly);
            EXPECT_FALSE(store.writeAtomically([&] { return store.setJson("x", 1); }));
            EXPECT_FALSE(LocalSettings(path).setValue(kLocaleSettingKey, "fr"));
        }
        // Three refused writes and two openings of the settings on the same file must still add up
        // to a single warning.
        EXPECT_EQ(linesContaining(log, "changes will not be saved"), 1) << qPrintable(log.joined());
        EXPECT_FALSE(log.contains("started a fresh one")) << qPrintable(log.joined());
    }
    EXPECT_TRUE(asideFiles(dir).isEmpty());
    EXPECT_TRUE(fileBytes(path) == before);
}

// Another program holding the write lock: this store still opens and reads at once, a write
// gives up within a moment and names the lock (it used to wait 3 s on the window's thread),
// nothing is moved aside, and the same store writes again as soon as the lock is gone.
TEST(KeyValueStore, LockedStoreReadsAtOnceAndWritesAgainOnceTheLockIsGone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    {
        KeyValueStore store(path);
        ASSERT_TRUE(store.setJson(kProductsKey, Json::array({Json{{"id", "1"}, {"name", "Tea"}}})));
    }
    test::StoreLockHolder holder(path);
    ASSERT_TRUE(holder.holding());
    LogCapture log;
    QElapsedTimer clock;
    clock.start();
    KeyValueStore store(path);
    const auto rows = store.getJson(kProductsKey);
    // The value was committed before the lock was taken, and a writer that holds the lock does not
    // keep others from reading it.
    ASSERT_TRUE(rows && *rows) << qPrintable(log.joined());
    EXPECT_EQ((**rows)[0]["name"], "Tea");
    EXPECT_FALSE(store.writeProblem()) << "a lock is not a read-only store";
    EXPECT_LT(clock.elapsed(), 1000) << "opening and reading waited for the lock";
    // One key already has a value and the other does not, so both replacing and inserting are
    // tried against the lock.
    for (const std::string key : {kProductsKey, kMyTemplatesKey}) {
        clock.restart();
        const Status written = store.setJson(key, Json::array());
        EXPECT_LT(clock.elapsed(), 500) << key;
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().key, kStoreLocked);
    }
    const Status atomically = store.writeAtomically([&] { return store.setJson("x", 1); });
    ASSERT_FALSE(atomically);
    EXPECT_EQ(atomically.error().key, kStoreLocked);
    EXPECT_FALSE(log.contains("changes will not be saved")) << qPrintable(log.joined());
    EXPECT_FALSE(log.contains("started a fresh one")) << qPrintable(log.joined());

    holder.release();
    // Uses the same store object as the refused writes: the lock error must not stick to it or
    // require the file to be opened again.
    EXPECT_TRUE(store.setJson(kMyTemplatesKey, Json::array({1})));
    EXPECT_TRUE(asideFiles(dir).isEmpty());
    // The other program's write and ours are both there.
    EXPECT_EQ((**store.getJson(kProductsKey))[0]["name"], "Tea");
    EXPECT_EQ((**store.getJson(kMyTemplatesKey)).dump(), "[1]");
    // This test does not write "held" itself; it comes from the lock holder, whose write must
    // survive next to ours.
    EXPECT_EQ(LocalSettings(path).value("held"), QString("yes"));
}

// A writer killed at an arbitrary moment of a burst of writes leaves a file that opens with
// its last committed values: the counter and the payload written with it match.
TEST(KeyValueStore, KilledWriterLeavesTheLastCommittedValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    for (int round = 0; round < 3; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(TAGSMITH_STORE_WRITER), {path});
        ASSERT_TRUE(writer.waitForStarted());
        QByteArray output;
        // Gives 5, 12 and 19 lines for the three rounds, so the kill meets stores of different
        // age.
        const int wanted = 5 + round * 7;
        // Ends when enough lines have arrived, or when nothing comes for ten seconds or the writer
        // exits; the check after the loop turns the last two into a failure that shows the
        // writer's error output.
        while (output.count('\n') < wanted && writer.waitForReadyRead(10000))
            output += writer.readAllStandardOutput();
        ASSERT_GE(output.count('\n'), wanted) << writer.readAllStandardError().constData();
        // Waits up to 20 ms so that the kill can fall anywhere within a write, not just after a
        // printed line.
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished());
        // Lines printed between the last read and the kill are still waiting in the pipe. Without
        // them lastPrinted would be too low, and a correct store could look several writes ahead.
        output += writer.readAllStandardOutput();
        // Trimming drops the final newline; otherwise the last piece would be empty and convert to
        // 0.
        const QList<QByteArray> lines = output.trimmed().split('\n');
        const int lastPrinted = lines.last().toInt();

        LogCapture log;
        KeyValueStore store(path);
        const auto counter = store.getJson("counter");
        ASSERT_TRUE(counter && *counter) << qPrintable(log.joined());
        // The writer prints a number after its write returns. If 12 is the last line, the store
        // may hold 12, or 13 if the kill came between commit and print.
        const int stored = (**counter)["n"].get<int>();
        // The write after the last printed one may have committed before the kill.
        EXPECT_TRUE(stored == lastPrinted || stored == lastPrinted + 1) << stored << " vs " << lastPrinted;
        const auto payload = store.getBlob("payload");
        ASSERT_TRUE(payload && *payload);
        // The writer fills the payload with the byte n % 251, so for 12 each byte is 12. Size and
        // modulus must match those in store_writer, and a mismatch with the counter would mean
        // that half of a write was kept.
        EXPECT_TRUE((*payload)->bytes == QByteArray(256 * 1024, char(stored % 251)));
        EXPECT_TRUE(asideFiles(dir).isEmpty()) << qPrintable(log.joined());
        // Opening after a kill is ordinary recovery and must not be reported as a broken store.
        EXPECT_FALSE(log.contains("[KeyValueStore]")) << qPrintable(log.joined());
    }
}

// A write that meets a full disk fails, names the disk as its cause and leaves the stored
// value as it was; with space again, the same store writes.
TEST(KeyValueStoreFullDisk, WritesFailWithTheDiskAsTheirCauseAndWorkAgainWithSpace)
{
    test::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    KeyValueStore store(disk.folder() + "/keyval-store.sqlite");
    const Json before = Json::array({Json{{"id", "1"}, {"name", "Tea"}}});
    ASSERT_TRUE(store.setJson(kProductsKey, before));
    // About 300 KiB of text, meant to need more room than the filled disk can give.
    const Json big = Json::array({Json{{"id", "2"}, {"note", std::string(300 * 1024, 'x')}}});
    disk.fill();
    const Status full = store.setJson(kProductsKey, big);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().key, kStoreDiskFull) << qPrintable(full.error().message);
    // Read through the same store object right after the failure, which shows that the failed
    // write neither changed the value nor left the store unusable.
    EXPECT_EQ(**store.getJson(kProductsKey), before);
    disk.free();
    EXPECT_TRUE(store.setJson(kProductsKey, big));
    EXPECT_EQ(**store.getJson(kProductsKey), big);
}

// Opening the store on a full disk used to read nothing (an empty store in memory, "0 Items",
// and "can only be read here"): it reads what is stored, says the disk is full, and writes
// once there is space.
TEST(KeyValueStoreFullDisk, AStoreOpenedOnAFullDiskReadsItsDataAndSaysTheDiskIsFull)
{
    test::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString path = disk.folder() + "/keyval-store.sqlite";
    const Json rows = Json::array({Json{{"id", "1"}, {"name", "Tea"}}, Json{{"id", "2"}, {"name", "Jam"}}});
    {
        KeyValueStore store(path);
        ASSERT_TRUE(store.setJson(kProductsKey, rows));
        ASSERT_TRUE(LocalSettings(path).setValue(kLocaleSettingKey, "de"));
    }
    // Filled while the store is closed, so the opening itself meets the full disk and not just a
    // later write.
    disk.fill();
    LogCapture log;
    KeyValueStore store(path);
    const auto read = store.getJson(kProductsKey);
    ASSERT_TRUE(read) << qPrintable(read.error().message);
    ASSERT_TRUE(*read);
    EXPECT_EQ(**read, rows);
    EXPECT_EQ(LocalSettings(path).value(kLocaleSettingKey), QString("de"));
    // As with a read-only file, the cause is known before a write is tried, but under its own key,
    // because this state can pass.
    ASSERT_TRUE(store.writeProblem());
    EXPECT_EQ(store.writeProblem()->key, kStoreDiskFull);
    const Status refused =
        store.setJson(kProductsKey, Json::array({Json{{"id", "3"}, {"note", std::string(300 * 1024, 'x')}}}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().key, kStoreDiskFull);
    EXPECT_FALSE(log.contains("changes will not be saved")) << qPrintable(log.joined());
    EXPECT_FALSE(log.contains("started a fresh one")) << qPrintable(log.joined());

    disk.free();
    EXPECT_TRUE(store.setJson(kProductsKey, Json::array()));
    // The successful write clears the reported problem, so a caller that asks again sees that
    // saving works.
    EXPECT_FALSE(store.writeProblem());
    EXPECT_EQ(**store.getJson(kProductsKey), Json::array());
}
