/*
 * Checks the history of past PDF exports, which keeps an index of records and a file for each
 * saved record in a key-value store, and the texts made from those records. The store tests save
 * made-up records into a database in a temporary directory and read them back through the history.
 * Where the stored form matters they also look into, or tamper with, the key-value store
 * underneath. A single number fixes a record's name, size, time and bytes, so a test can tell from
 * it what has to come back.
 */
#include "export/export_history_store.h"

#include "log_capture.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;
using tagsmith::test::LogCapture;

namespace {

constexpr qint64 kMarch14 = 1710407100000; // 2024-03-14 09:05:00 UTC

// Record n is created n minutes after kMarch14, so a higher n is newer. Its metadata claims 100 +
// n bytes, which is less than pdfBytes(n) really holds; the size limits below are worked out from
// the claimed number.
ExportRecord record(int n, const char* toolType = kPriceTagToolType)
{
    ExportRecord r = newPriceTagExportRecord("Tagwright_classic_" + std::to_string(n) + ".pdf", "classic", n,
                                             1, 100 + n, kMarch14 + n * 60000);
    r.metadata["toolType"] = toolType;
    return r;
}

// Both the length and the filling byte depend on n, so a file handed back for the wrong record
// compares as different.
QByteArray pdfBytes(int n)
{
    return QByteArray("%PDF-1.7\n") + QByteArray(1000 + n, char(n)) + QByteArray("\n%%EOF\n");
}

std::vector<std::string> names(const std::vector<ExportRecord>& records)
{
    std::vector<std::string> out;
    for (const ExportRecord& r : records)
        out.push_back(r.name);
    return out;
}

// dir must stay ahead of path, because members are initialised in the order of their declaration
// and path is built from dir. The tests declare the fixture before the store, so the store is
// destroyed before the directory is removed.
struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath("keyval-store.sqlite");
};

} // namespace

// The 21st export drops the oldest record and its file; the records of another program in
// the same index count towards the limit but are not listed for this one.
TEST(ExportHistoryStore, TwentyFirstExportEvictsTheOldestRecordAndItsFile)
{
    Fixture f;
    std::vector<ExportRecord> saved;
    {
        // This scope destroys the first store and its history before the same file is opened again
        // below.
        KeyValueStore kv(f.path);
        ExportHistoryStore history(kv);
        for (int n = 1; n <= 20; ++n) {
            // Records 5, 10, 15 and 20 belong to the other tool, which leaves 16 of the first 20
            // for this one.
            saved.push_back(record(n, n % 5 == 0 ? "other-tool" : kPriceTagToolType));
            ASSERT_TRUE(history.save(saved.back(), pdfBytes(n)));
        }
        // Without a tool type getAll returns the records of both tools, and exactly 20 still fit.
        ASSERT_EQ(history.getAll().size(), 20u);
        ASSERT_TRUE(history.getBlob(saved[0].id));
    }
    // Reopen the file: the history lives in it, not in memory.
    KeyValueStore kv(f.path);
    ExportHistoryStore history(kv);
    saved.push_back(record(21));
    ASSERT_TRUE(history.save(saved.back(), pdfBytes(21)));

    const std::vector<ExportRecord> all = history.getAll();
    ASSERT_EQ(all.size(), 20u);
    // saved counts from 0, so saved[20] is export 21 and saved[1] is export 2, the oldest one left
    // after export 1 has gone.
    EXPECT_EQ(all.front().id, saved[20].id);
    EXPECT_EQ(all.back().id, saved[1].id);
    EXPECT_FALSE(history.getBlob(saved[0].id)) << "the evicted record's file is deleted";
    // Asks the key-value store itself: the read has to succeed and find nothing, so the file is
    // really gone and not merely hidden by the history.
    EXPECT_FALSE(*kv.getBlob(kPdfFileKeyPrefix + saved[0].id));
    for (int n = 2; n <= 21; ++n)
        EXPECT_EQ(history.getBlob(saved[size_t(n - 1)].id), pdfBytes(n)) << n;

    const auto stored = kv.getBlob(kPdfFileKeyPrefix + saved[20].id);
    ASSERT_TRUE(stored && *stored);
    EXPECT_EQ((*stored)->mediaType, "application/pdf");

    const std::vector<ExportRecord> mine = history.getAll(std::string(kPriceTagToolType));
    EXPECT_EQ(mine.size(), 16u); // 2..21 without 5, 10, 15 and 20
    for (const ExportRecord& r : mine)
        EXPECT_EQ(r.toolType(), kPriceTagToolType);
    EXPECT_EQ(history.getAll(std::string("other-tool")).size(), 4u);
}

// Past the total size the oldest go first, however few there are; the newest export stays
// even when it alone is larger than the bound.
TEST(ExportHistoryStore, StoredFilesStayWithinTheTotalSize)
{
    Fixture f;
    KeyValueStore kv(f.path);
    // Twenty records are allowed but only 350 bytes, so with this handful of records it is the
    // size that evicts.
    ExportHistoryStore history(kv, ExportHistoryLimits{20, 350});
    std::vector<ExportRecord> saved;
    for (int n = 1; n <= 3; ++n) { // 101 + 102 + 103 bytes: all fit
        saved.push_back(record(n));
        ASSERT_TRUE(history.save(saved.back(), pdfBytes(n)));
    }
    EXPECT_EQ(history.getAll().size(), 3u);
    saved.push_back(record(4)); // 410 bytes with the others: the oldest goes
    ASSERT_TRUE(history.save(saved.back(), pdfBytes(4)));
    // Dropping the 101 bytes of record 1 brings 410 down to 309, which is under 350, so the other
    // three stay.
    EXPECT_EQ(names(history.getAll()),
              (std::vector<std::string>{saved[3].name, saved[2].name, saved[1].name}));
    EXPECT_FALSE(history.getBlob(saved[0].id));

    ExportRecord huge = record(5);
    // 1000 bytes are over the bound even with nothing else stored, so all the older records go and
    // the new one is kept all the same.
    huge.metadata["fileSize"] = 1000;
    ASSERT_TRUE(history.save(huge, pdfBytes(5)));
    EXPECT_EQ(names(history.getAll()), std::vector<std::string>{huge.name});
    EXPECT_TRUE(history.getBlob(huge.id));
    // saved[1] to saved[3] are records 2 to 4; record 1 was evicted earlier.
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(history.getBlob(saved[size_t(n)].id)) << n;
}

TEST(ExportHistoryStore, RecordsComeBackNewestFirstWithTheirFields)
{
    Fixture f;
    KeyValueStore kv(f.path);
    // An index written out of order, with a field this program does not know and an entry it
    // cannot use.
    ASSERT_TRUE(kv.setJson(kPdfHistoryIndexKey, Json::parse(R"([
        {"id":"old","name":"old.pdf","metadata":{"toolType":"price-tag","pageCount":2},"createdAt":1000,"extra":"kept"},
        "junk",
        {"id":"new","name":"new.pdf","metadata":{"toolType":"price-tag"},"createdAt":3000}])")));
    ExportHistoryStore history(kv);
    // The order comes from createdAt and not from the place in the index, where "old" stands
    // first. The bare string is passed over without spoiling its neighbours.
    EXPECT_EQ(names(history.getAll()), (std::vector<std::string>{"new.pdf", "old.pdf"}));

    ExportRecord middle = record(1);
    middle.name = "middle.pdf";
    // 2000 lies between the 1000 and 3000 of the stored records, so this one must list in the
    // middle although it is saved last.
    middle.createdAt = 2000;
    ASSERT_TRUE(history.save(middle, pdfBytes(1)));
    const std::vector<ExportRecord> all = history.getAll();
    EXPECT_EQ(names(all), (std::vector<std::string>{"new.pdf", "middle.pdf", "old.pdf"}));
    EXPECT_EQ(all[1].metadata.dump(), middle.metadata.dump());
    EXPECT_EQ(all[1].createdAt, 2000);
    EXPECT_EQ(all[2].metadata["pageCount"], 2);

    // Reads the raw index, whose order may differ from the listing: the new record leads here
    // although "new" has a later time. The old record must keep its unknown field when the index
    // is written again.
    const Json index = **kv.getJson(kPdfHistoryIndexKey);
    EXPECT_EQ(index[0]["id"], middle.id) << "a new record goes in front";
    EXPECT_EQ(index[2]["extra"], "kept");
}

TEST(ExportHistoryStore, DeleteRemovesTheFileAndTheRecord)
{
    Fixture f;
    KeyValueStore kv(f.path);
    ExportHistoryStore history(kv);
    const ExportRecord a = record(1), b = record(2);
    ASSERT_TRUE(history.save(a, pdfBytes(1)));
    ASSERT_TRUE(history.save(b, pdfBytes(2)));
    ASSERT_TRUE(history.remove(a.id));
    EXPECT_EQ(names(history.getAll()), std::vector<std::string>{b.name});
    EXPECT_FALSE(history.getBlob(a.id));
    EXPECT_EQ(history.getBlob(b.id), pdfBytes(2));
    // Removing an id that is not there counts as success and leaves the remaining record alone.
    EXPECT_TRUE(history.remove("no-such-id"));
    EXPECT_EQ(history.getAll().size(), 1u);
}

// A record whose file is gone still lists; the dialog then reports the file as missing.
TEST(ExportHistoryStore, RecordWithoutItsFileStillLists)
{
    Fixture f;
    KeyValueStore kv(f.path);
    ExportHistoryStore history(kv);
    const ExportRecord a = record(1);
    ASSERT_TRUE(history.save(a, pdfBytes(1)));
    // Takes the file away behind the history's back, so that the index still names it.
    ASSERT_TRUE(kv.remove(kPdfFileKeyPrefix + a.id));
    EXPECT_EQ(history.getAll().size(), 1u);
    EXPECT_FALSE(history.getBlob(a.id));
}

// Failures are logged with their messages; a failed save or delete changes nothing at all.
TEST(ExportHistoryStore, FailuresAreLoggedAndLeaveTheHistoryAsItWas)
{
    Fixture f;
    KeyValueStore kv(f.path);
    ExportHistoryStore history(kv);
    const ExportRecord a = record(1);
    ASSERT_TRUE(history.save(a, pdfBytes(1)));
    // An index that cannot be read as one (here: binary data under its key).
    const Json index = **kv.getJson(kPdfHistoryIndexKey);
    // The good index was copied first so that it can be put back at the end. From here on loading,
    // saving and deleting all meet an index they cannot read.
    ASSERT_TRUE(kv.setBlob(kPdfHistoryIndexKey, {"?", "application/octet-stream"}));

    LogCapture log;
    EXPECT_TRUE(history.getAll().empty());
    EXPECT_TRUE(log.contains("[ExportHistory] Failed to load PDF history: ")) << qPrintable(log.joined());

    const ExportRecord b = record(2);
    EXPECT_FALSE(history.save(b, pdfBytes(2)));
    EXPECT_TRUE(log.contains("[ExportHistory] Failed to save PDF export: ")) << qPrintable(log.joined());
    EXPECT_FALSE(*kv.getBlob(kPdfFileKeyPrefix + b.id)) << "no file without a record";

    EXPECT_FALSE(history.remove(a.id));
    EXPECT_TRUE(log.contains("[ExportHistory] Failed to delete PDF export: ")) << qPrintable(log.joined());
    EXPECT_TRUE(*kv.getBlob(kPdfFileKeyPrefix + a.id)) << "the file stays while its record does";

    // JSON under a file key makes reading the file fail, which is logged with the id, unlike a
    // file that is merely absent.
    ASSERT_TRUE(kv.setJson(kPdfFileKeyPrefix + std::string("broken"), Json::array()));
    EXPECT_FALSE(history.getBlob("broken"));
    EXPECT_TRUE(log.contains("[ExportHistory] Failed to load PDF blob for broken: "))
        << qPrintable(log.joined());

    ASSERT_TRUE(kv.setJson(kPdfHistoryIndexKey, index));
    // With the index restored only record a lists, so the failed save left no trace of b and the
    // failed delete did not touch a.
    EXPECT_EQ(names(history.getAll()), std::vector<std::string>{a.name});
}

TEST(ExportHistoryTexts, SizeDateAndPages)
{
    const std::pair<qint64, const char*> sizes[] = {
        {1572864, "1.50 MB"}, {500, "0.00 MB"},    {0, "0.00 MB"},         {5241, "0.00 MB"},
        {5243, "0.01 MB"},    {131072, "0.13 MB"}, {10485760, "10.00 MB"},
    };
    // A megabyte is 1048576 bytes here. 5241 bytes are just under 0.005 MB and show as 0.00, while
    // 5243 are just over and show as 0.01. 131072 bytes are exactly 0.125 MB, and the tie rounds
    // up to 0.13.
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(formatExportSize(bytes), text) << bytes;

    const QTimeZone utc = QTimeZone::utc();
    // The zone is passed in, so the result does not depend on the machine's own. Hours run to 23,
    // and a day below 10 has no leading zero.
    EXPECT_EQ(formatExportDate(kMarch14, utc), "Mar 14, 09:05:00");
    EXPECT_EQ(formatExportDate(kMarch14 + 42'000, utc), "Mar 14, 09:05:42"); // two in one minute
    EXPECT_EQ(formatExportDate(kMarch14 + 14 * 3600000LL, utc), "Mar 14, 23:05:00");
    EXPECT_EQ(formatExportDate(kMarch14, QTimeZone(-5 * 3600)), "Mar 14, 04:05:00");
    EXPECT_EQ(formatExportDate(kMarch14 - 9 * 86400000LL, utc), "Mar 5, 09:05:00");

    // The footer's total: whole megabytes from 10 MB on.
    const std::pair<qint64, const char*> totals[] = {
        {1572864, "1.50 MB"}, {10485760, "10 MB"}, {312LL * 1024 * 1024 + 400000, "312 MB"}, {0, "0.00 MB"}};
    // The third total is about 312.38 MB and loses its decimals, while 1.50 MB is below 10 MB and
    // keeps them.
    for (const auto& [bytes, text] : totals)
        EXPECT_EQ(formatHistorySize(bytes), text) << bytes;
    std::vector<ExportRecord> two{record(1), record(2)};
    two[1].metadata["fileSize"] = -5; // another program's nonsense counts as nothing
    // Record 1 claims 101 bytes and the negative size adds 0, not -5.
    EXPECT_EQ(exportHistoryBytes(two), 101);

    EXPECT_EQ(exportPageCount(Json{{"pageCount", 3}}), 3);
    // A count of zero gives no page count, just as a missing one does.
    EXPECT_FALSE(exportPageCount(Json{{"pageCount", 0}}));
    EXPECT_FALSE(exportPageCount(Json{{"fileSize", 10}}));
}
