// The program killed (SIGKILL) while it autosaves a large row list or records an export: the
// store always opens and holds either the state before or after the write that was cut off,
// and nothing else it held is lost.
#include "core/key_value_store.h"
#include "export/export_history_store.h"

#include "log_capture.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace tagsmith;
using tagsmith::test::LogCapture;

namespace {

// Each round kills a fresh writer on the same database file, so later rounds also start from what
// the earlier kills left on disk.
constexpr int kRounds = 20;

// Starts the writer in `mode`, lets it finish a few writes, kills it at a random moment inside
// the next ones and returns the last number it reported as written.
int killWriterMidWrite(const QString& path, const QString& mode)
{
    QProcess writer;
    writer.start(QStringLiteral(TAGSMITH_STORE_WRITER), {path, mode});
    EXPECT_TRUE(writer.waitForStarted());
    QByteArray output;
    // bounded(3) gives 0, 1 or 2, so the kill comes after one to three reported writes and always
    // has an earlier complete state to fall back on.
    const int wanted = 1 + int(QRandomGenerator::global()->bounded(3));
    // waitForReadyRead returns false when 30 seconds pass or the writer exits, which ends the
    // loop; the count check below then fails with the writer's error output.
    while (output.count('\n') < wanted && writer.waitForReadyRead(30000))
        output += writer.readAllStandardOutput();
    EXPECT_GE(output.count('\n'), wanted) << writer.readAllStandardError().constData();
    // A pause of 0 to 59,999 microseconds moves the kill to different points of the write in
    // progress.
    QThread::usleep(QRandomGenerator::global()->bounded(60000));
    writer.kill(); // SIGKILL
    writer.waitForFinished();
    // Numbers still in the pipe at the kill are collected here. Without them `last` could lag
    // behind the store by more than one write, and the comparisons in the tests would fail.
    output += writer.readAllStandardOutput();
    // Trimming drops the final line break, so "4\n5\n" yields 5 and not the empty piece after it.
    return output.trimmed().split('\n').last().toInt();
}

QStringList asideFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
}

} // namespace

TEST(StoreKill, AutosaveOfALargeRowListIsWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    const Json designs =
        Json::array({Json{{"id", "custom-1"}, {"name", "Mine"}, {"elements", Json::array()}}});
    {
        // The inner scope closes this store before the writer process opens the same file.
        KeyValueStore store(path);
        ASSERT_TRUE(store.setJson(kMyTemplatesKey, designs));
    }
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const int last = killWriterMidWrite(path, QStringLiteral("rows"));
        // The capture starts before the store opens, so messages logged while opening count too.
        LogCapture log;
        KeyValueStore store(path);
        // The result has two optional levels, and both are checked before the value is used.
        const auto rows = store.getJson(kProductsKey);
        ASSERT_TRUE(rows && *rows && (*rows)->is_array()) << qPrintable(log.joined());
        ASSERT_EQ((*rows)->size(), 20'000u);
        const int generation = (**rows)[0]["generation"].get<int>();
        // A write can be complete before its number is reported: with 7 reported, the store may
        // hold 7 or 8.
        EXPECT_TRUE(generation == last || generation == last + 1) << generation << " vs " << last;
        // The first and last rows must agree; a half-replaced list would mix two generations.
        EXPECT_EQ((**rows)[19'999]["generation"].get<int>(), generation);
        const auto shared = store.getJson(kAddressSharedProductsKey);
        ASSERT_TRUE(shared && *shared);
        EXPECT_EQ((**shared)[0]["generation"].get<int>(), generation) << "both keys are one write";
        EXPECT_EQ(**store.getJson(kMyTemplatesKey), designs);
        EXPECT_FALSE(log.contains("[KeyValueStore]")) << qPrintable(log.joined());
    }
    EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
}

TEST(StoreKill, ExportHistoryKeepsEveryRecordWithItsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    {
        KeyValueStore store(path);
        ASSERT_TRUE(store.setJson(kProductsKey, Json::array({Json{{"id", "1"}, {"name", "Tea"}}})));
    }
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const int last = killWriterMidWrite(path, QStringLiteral("history"));
        LogCapture log;
        KeyValueStore store(path);
        ExportHistoryStore history(store);
        const std::vector<ExportRecord> records = history.getAll();
        ASSERT_FALSE(records.empty()) << qPrintable(log.joined());
        EXPECT_LE(records.size(), std::size_t(EXPORT_HISTORY_LIMIT));
        const std::string newest = records.front().name;
        EXPECT_TRUE(newest == "export-" + std::to_string(last) ||
                    newest == "export-" + std::to_string(last + 1))
            << newest << " vs " << last;
        for (const ExportRecord& record : records) {
            const auto pdf = history.getBlob(record.id);
            ASSERT_TRUE(pdf) << record.name;
            // substr(7) skips "export-". The number determines the expected bytes: export-252 must
            // hold 300 KiB of the byte 1, since 252 % 251 is 1, so a file stored with the wrong
            // record is noticed.
            const int n = std::stoi(record.name.substr(7));
            EXPECT_TRUE(*pdf == QByteArray(300 * 1024, char(n % 251))) << record.name;
        }
        EXPECT_EQ((**store.getJson(kProductsKey))[0]["name"], "Tea");
        EXPECT_FALSE(log.contains("[KeyValueStore]")) << qPrintable(log.joined());
    }
    EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
}
