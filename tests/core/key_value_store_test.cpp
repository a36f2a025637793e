#include "core/key_value_store.h"

#include "log_capture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace tagsmith;
using tagsmith::test::LogCapture;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes, qint64 offset = -1)
{
    QFile file(path);
    ASSERT_TRUE(file.open(offset < 0 ? QIODevice::WriteOnly : QIODevice::ReadWrite));
    if (offset >= 0)
        file.seek(offset);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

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
    const std::string written = Json::parse(jsonText).dump();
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
        ASSERT_TRUE(store.remove("never-there"));
        LocalSettings settings(path);
        ASSERT_TRUE(settings.setValue(kLocaleSettingKey, "de"));
    }
    KeyValueStore store(path);
    const auto rows = store.getJson(kProductsKey);
    ASSERT_TRUE(rows && *rows);
    EXPECT_EQ((*rows)->dump(), written);

    const auto blob = store.getBlob("pdf_file_1");
    ASSERT_TRUE(blob && *blob);
    EXPECT_EQ((*blob)->mediaType, "application/pdf");
    EXPECT_TRUE((*blob)->bytes == pdf);

    const auto empty = store.getBlob("empty");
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

TEST(KeyValueStore, AFailedStepUndoesTheWholeWrite)
{
    QTemporaryDir dir;
    KeyValueStore store(dir.filePath("db.sqlite"));
    ASSERT_TRUE(store.setJson("a", 1));
    const Status status = store.writeAtomically([&]() -> Status {
        EXPECT_TRUE(store.setJson("a", 2));
        EXPECT_TRUE(store.setBlob("b", {"x", "text/plain"}));
        return Error{"stopped"};
    });
    EXPECT_FALSE(status);
    EXPECT_EQ(**store.getJson("a"), 1);
    EXPECT_FALSE(*store.getBlob("b"));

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
                 KeyValueStore store(path);
                 ASSERT_TRUE(store.writeAtomically([&]() -> Status {
                     for (int i = 0; i < 200; ++i)
                         if (Status s = store.setJson("key" + std::to_string(i), std::string(300, 'x')); !s)
                             return s;
                     return Done{};
                 }));
             }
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
        const QByteArray broken = fileBytes(path);

        LogCapture log;
        {
            KeyValueStore store(path);
            const auto missing = store.getJson(kProductsKey);
            ASSERT_TRUE(missing) << qPrintable(missing.error().message);
            EXPECT_FALSE(*missing);
            ASSERT_TRUE(store.setJson(kProductsKey, Json::array({Json{{"id", "1"}}})));
            ASSERT_TRUE(LocalSettings(path).setValue("k", "v"));
        }
        EXPECT_TRUE(log.contains("[KeyValueStore]")) << qPrintable(log.joined());
        EXPECT_TRUE(log.contains("started a fresh one")) << qPrintable(log.joined());

        const QStringList aside = asideFiles(dir);
        ASSERT_EQ(aside.size(), 1) << qPrintable(aside.join(","));
        EXPECT_TRUE(fileBytes(dir.filePath(aside.first())) == broken) << "the broken file is kept as it was";

        KeyValueStore reopened(path);
        EXPECT_EQ((*reopened.getJson(kProductsKey))->dump(), R"([{"id":"1"}])");
        EXPECT_EQ(LocalSettings(path).value("k"), QString("v"));
        EXPECT_EQ(asideFiles(dir).size(), 1);
    }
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
        const int wanted = 5 + round * 7;
        while (output.count('\n') < wanted && writer.waitForReadyRead(10000))
            output += writer.readAllStandardOutput();
        ASSERT_GE(output.count('\n'), wanted) << writer.readAllStandardError().constData();
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished());
        output += writer.readAllStandardOutput();
        const QList<QByteArray> lines = output.trimmed().split('\n');
        const int lastPrinted = lines.last().toInt();

        LogCapture log;
        KeyValueStore store(path);
        const auto counter = store.getJson("counter");
        ASSERT_TRUE(counter && *counter) << qPrintable(log.joined());
        const int stored = (**counter)["n"].get<int>();
        // The write after the last printed one may have committed before the kill.
        EXPECT_TRUE(stored == lastPrinted || stored == lastPrinted + 1) << stored << " vs " << lastPrinted;
        const auto payload = store.getBlob("payload");
        ASSERT_TRUE(payload && *payload);
        EXPECT_TRUE((*payload)->bytes == QByteArray(256 * 1024, char(stored % 251)));
        EXPECT_TRUE(asideFiles(dir).isEmpty()) << qPrintable(log.joined());
        EXPECT_FALSE(log.contains("[KeyValueStore]")) << qPrintable(log.joined());
    }
}
