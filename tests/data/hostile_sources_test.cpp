/*
 * Feeds the importer sources that could hang it, exhaust its memory or pass for another kind of
 * file, and pins the exact message each refusal carries. Local paths go through
 * importRowsForBatch, while size limits, encodings and binary content are tested on readCsv with
 * bytes built in memory. Each refusal is checked with ok() before its error is read. Inputs that
 * sit exactly on a limit, or that merely lack a byte-order mark, must still be read, so the checks
 * cannot become stricter unnoticed.
 */
#include "data/batch_import.h"
#include "data/csv_reader.h"
#include "data/file_import.h"

#include "data_test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tagsmith;
using namespace tagsmith::test;

// Files that are endless, broken or in disguise: each is refused at once, with its cause.

TEST(HostileSources, LocalPathsThatAreNotFilesAreRefusedWithTheirCause)
{
    QTemporaryDir dir;
    const QString zero = dir.filePath(QStringLiteral("rows.csv"));
    // The link gives the device an ordinary table name, so the extension reveals nothing. The
    // expected message names the link, rows.csv, and not /dev/zero.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString zeroBook = dir.filePath(QStringLiteral("rows.xlsx"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroBook));
    // A pipe with no writer: opening it waits forever, reading it never ends.
    const QString fifo = dir.filePath(QStringLiteral("pipe.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));

    struct Case {
        QString path;
        const char* message;
    };
    const Case cases[] = {
        {zero, "An error occurred during file upload: 'rows.csv' is a device or a pipe, not a file that can "
               "be imported"},
        {zeroBook, "An error occurred during file upload: 'rows.xlsx' is a device or a pipe, not a file that "
                   "can be imported"},
        {fifo, "An error occurred during file upload: 'pipe.xml' is a device or a pipe, not a file that can "
               "be imported"},
        {dir.filePath(QStringLiteral("folder.csv")),
         "An error occurred during file upload: 'folder.csv' is a folder, not a file"},
        {dir.filePath(QStringLiteral("missing.csv")),
         "An error occurred during file upload: 'missing.csv' does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto rows = importRowsForBatch(c.path);
        ASSERT_FALSE(rows.ok());
        EXPECT_EQ(rows.error().message.toStdString(), c.message);
    }
}

TEST(HostileSources, CsvRowsAndValuesHaveLimitsThatSayWhichWasHit)
{
    // Small limits keep the inputs small: 100 values a row and 1 MB (1 << 20 bytes) a cell.
    ImportLimits limits;
    limits.maxFieldsPerRow = 100;
    limits.maxCellBytes = 1 << 20;
    QByteArray wideRow = "name\n";
    for (int i = 0; i < 100'000; ++i)
        wideRow += "a,";
    wideRow += "a\n";
    const QByteArray longValue = "name,price\nApple,1\n\"" + QByteArray(3 << 20, 'x') + "\",2\n";
    // 101 commas make 102 values, the last one empty. The header row is held to the same limit as
    // the data rows.
    const QByteArray wideHeader = QByteArray("a,").repeated(101) + "\n1\n";

    struct Case {
        const char* what;
        QByteArray text;
        const char* message;
    };
    const Case cases[] = {
        {"wide row", wideRow,
         "the row that starts on line 2 has more than 100 values, more than a row can hold"},
        {"wide header", wideHeader,
         "the row that starts on line 1 has more than 100 values, more than a row can hold"},
        {"long value", longValue,
         "a value in the row that starts on line 3 is longer than 1 MB, more than one cell can hold"},
        {"long header", QByteArray(3 << 20, 'n') + "\n1\n",
         "a value in the row that starts on line 1 is longer than 1 MB, more than one cell can hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto record = readCsv(c.text, CsvMode::Lenient, limits);
        ASSERT_FALSE(record.ok());
        EXPECT_EQ(record.error().message.toStdString(), c.message);
        // Callers can tell a limit that was hit from other read errors without comparing message
        // texts.
        EXPECT_TRUE(isLimitError(record.error()));
    }

    // Just within the limits: read as they are.
    const QByteArray fits = QByteArray("a,").repeated(99) + "a\n" + QByteArray(1 << 20, 'v') + "\n";
    // The header has 99 + 1 = 100 values and the cell exactly 1 << 20 bytes, so both limits are
    // inclusive. The data row holds one value under 100 headers, which Lenient accepts.
    const auto record = readCsv(fits, CsvMode::Lenient, limits);
    ASSERT_TRUE(record.ok()) << record.error().message.toStdString();
    EXPECT_EQ(record->headers.size(), 100u);
    EXPECT_EQ(cellText(record->records.at(0).at(0))->size(), std::size_t(1) << 20);
}

TEST(HostileSources, Utf16WithoutByteOrderMarkIsReadAndBinaryDataRefused)
{
    const QString text = QStringLiteral("name,price\nÄpfel,1.50\nBirnen,2\n");
    QByteArray littleEndian, bigEndian; // no byte-order mark
    // Each UTF-16 unit is split by hand: "Ä" (U+00C4) becomes C4 00 in little-endian and 00 C4 in
    // big-endian order.
    for (const QChar c : text) {
        littleEndian += char(c.unicode() & 0xFF);
        littleEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() & 0xFF);
    }
    for (const auto& bytes : {littleEndian, bigEndian}) {
        const auto record = readCsv(bytes, CsvMode::Lenient);
        ASSERT_TRUE(record.ok()) << record.error().message.toStdString();
        EXPECT_EQ(record->headers, (std::vector<std::string>{"name", "price"}));
        EXPECT_EQ(cellTexts(*record), (std::vector<Cells>{{"Äpfel", "1.50"}, {"Birnen", "2"}}));
    }

    // A picture renamed to .csv: never its bytes as values.
    static const char pngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0";
    // The length is passed because the data holds NUL bytes: without it QByteArray would stop at
    // the first one, after 8 bytes. The - 1 drops the terminator the literal adds.
    const QByteArray png(pngStart, sizeof pngStart - 1);
    const auto binary = readCsv(png, CsvMode::Lenient);
    ASSERT_FALSE(binary.ok());
    EXPECT_EQ(binary.error().message.toStdString(),
              "the file is not text (it holds NUL bytes); save it as CSV in UTF-8");
}
