#include "data/file_import.h"
#include "data/xlsx_reader.h"

#include "data_test_support.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Each record has one entry per header, in header order, with none where the sheet has no value.
struct WorkbookCase {
    const char* file;
    std::vector<std::string> headers;
    std::vector<Cells> records;
};

} // namespace

TEST(WorkbookReader, ReadsTheFirstSheetAsItShows)
{
    const WorkbookCase cases[] = {
        // A currency-formatted 1299 and 1 January 2024 arrive as the sheet shows them; the column
        // without a header and the empty rows are dropped; the repeated "Color" keeps both values.
        {"products.xlsx",
         {"Product Name", "SKU", "Price", "Released", "Color", "Color_1", "In Stock", "Qty"},
         {{"Desk", "D-100", "$1,299.00", "2024-01-01", "Oak", "Brown", "true", "3"},
          {"Lamp", "4006381333931", "$9.99", "2024-02-29", "White", none, "false", "0"}}},
        {"products.xls",
         {"Product Name", "SKU", "Price", "Released", "Color", "Color_1"},
         {{"Desk", "D-100", "$1,299.00", "2024-01-01", "Oak", "Brown"},
          {"Lamp", none, "$9.99", none, "White", none}}},
        {"offset_range.xlsx", {"name", "price"}, {{"Apple", "0.1"}, {"Pear", none}}},
        // Inline and rich-text strings, a formula's text result, an error cell, an ISO date cell
        // (a date whatever its format).
        {"inline_strings.xlsx",
         {"name", "price", "made"},
         {{" Kettle ", "25.5", "2024-01-01"}, {"Mug", none, "true"}}},
        {"padded.xlsx",
         {"Product Name", "SKU", "Price", "Released", "Color", "Color_1", "In Stock", "Qty"},
         {{"Desk", "D-100", "$1,299.00", "2024-01-01", "Oak", "Brown", "true", "3"},
          {"Lamp", "4006381333931", "$9.99", "2024-02-29", "White", none, "false", "0"}}},
        // Small workbooks from spreadsheet libraries keep their stream in the compound file's
        // mini stream: SheetJS's own BIFF8, and xlwt's records in SheetJS's container.
        {"small_sheetjs.xls",
         {"Product Name", "Price", "SKU"},
         {{"Apple", "100000", "A-1"}, {"Pear", "9.99", "P-1"}}},
        {"small_xlwt.xls",
         {"Product Name", "Price", "SKU"},
         {{"Apple", "100000", "A-1"}, {"Pear", "9.99", "P-1"}}},
        // Only the first sheet is read, and it is empty.
        {"empty_first_sheet.xlsx", {}, {}},
        // Formula cells as their cached results: numbers, texts (one longer than a record),
        // booleans, an error as no value.
        {"formulas_libreoffice.xls",
         {"name", "total", "code", "cheap", "ratio", "in stock"},
         {{"Desk", "7", "D-100", "true", none, "true"},
          {"Lamp", "7.5", repeated("ab", 5000), "false", "1.0714285714285714", "false"}}},
        // A sheet with a chart (a part inside the sheet's part) could not be read at all.
        {"chart_libreoffice.xls",
         {"name", "price"},
         {{"n0", "1"}, {"n1", "3"}, {"n2", "5"}, {"n3", "7"}, {"n4", "9"}}},
        // Boolean cells as the .xlsx reader gives them, not as 1 and 0.
        {"booleans_xlwt.xls",
         {"name", "in stock", "sold out"},
         {{"Desk", "true", "false"}, {"Lamp", "false", "true"}}},
        // LibreOffice's TRUE and FALSE are numbers under its boolean format, and read as the
        // booleans it shows, any number but 0 as true; a plain number beside them stays one.
        {"booleans_libreoffice.xls",
         {"name", "in stock", "counted", "qty"},
         {{"Desk", "true", "true", "3"}, {"Lamp", "false", "false", "0"}}},
        {"booleans_libreoffice.xlsx",
         {"name", "in stock", "counted", "qty"},
         {{"Desk", "true", "true", "3"}, {"Lamp", "false", "false", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto record = readImportFile(dataFixture(QString::fromLatin1(c.file)));
        ASSERT_TRUE(record.ok()) << record.error().message.toStdString();
        EXPECT_EQ(record->headers, c.headers);
        EXPECT_EQ(cellTexts(*record), c.records);
    }
}

TEST(WorkbookReader, RowsFromAWorkbookUseTheSynonymRules)
{
    const auto rows = importFromFile(dataFixture("products.xlsx"));
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].value("name"), "Desk");
    EXPECT_EQ((*rows)[0].value("price"), "$1,299.00");
    EXPECT_EQ((*rows)[1].value("sku"), "4006381333931");

    const auto empty = importFromFile(dataFixture("empty_first_sheet.xlsx"));
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().message, QStringLiteral("File appears to be empty"));
}

TEST(WorkbookReader, UnreadableWorkbooksGiveTheExcelMessage)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* cause; // after the catalog text, so the user learns why
    };
    // A zip container keeps its directory at the end, so cutting products.xlsx to 2000 bytes loses
    // it. The first 600 bytes of products.xls still hold the signature, which is why the cause is
    // the allocation table and not the missing signature reported for text.xls.
    const Case cases[] = {
        {"text.xlsx", "name,price\nApple,1\n", "the file is not a workbook (not a zip container)"},
        {"text.xls", "name,price\nApple,1\n",
         "the file is not a readable legacy workbook (not a compound file: No OLE2 signature)"},
        {"broken.xlsx", fixtureBytes(QStringLiteral("products.xlsx")).left(2000),
         "the file is not a workbook (not a zip container)"},
        {"broken.xls", fixtureBytes(QStringLiteral("products.xls")).left(600),
         "the file is not a readable legacy workbook (not a compound file: Inconsistent block allocation "
         "table)"},
        {"empty.xlsx", "", "the file is not a workbook (not a zip container)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closing flushes the bytes to disk before the reader opens the file by name.
        file.close();
        const auto record = readImportFile(file.fileName());
        ASSERT_FALSE(record.ok());
        EXPECT_EQ(record.error().message.toStdString(),
                  std::string("Failed to parse Excel file: ") + c.cause);
        // The key stays the same whatever cause is appended to the message.
        EXPECT_EQ(record.error().key, QStringLiteral("editor.product_list.toast_excel_error"));
    }
}

TEST(WorkbookReader, LimitsStopHostileWorkbooksWithAReason)
{
    struct Case {
        const char* file;
        ImportLimits limits;
        const char* message;
    };
    ImportLimits smallUnpack;
    smallUnpack.maxUnpackedBytes = qint64(1) << 20;
    ImportLimits fewCells;
    fewCells.maxCells = 10;
    ImportLimits smallFile;
    smallFile.maxFileBytes = 1000;
    ImportLimits smallCells;
    smallCells.maxCellBytes = qint64(1) << 20;
    const Case cases[] = {
        {"padded.xlsx", smallUnpack,
         "Failed to parse Excel file: the workbook unpacks to more than 1 MB, more than can be imported"},
        {"products.xlsx", fewCells,
         "Failed to parse Excel file: the sheet has more than 10 cells (rows times columns), which is more "
         "than can "
         "be imported at once"},
        {"products.xls", fewCells,
         "Failed to parse Excel file: the workbook's sheets have more than 10 cells (rows times columns), "
         "which is more than can be imported at once"},
        // One cell of 2 MB: held whole, a cell of gigabytes took twice its size in memory
        // before the unpacked size reached its limit.
        {"big_cell.xlsx", smallCells,
         "Failed to parse Excel file: a cell holds more than 1 MB, more than can be imported"},
        {"products.xlsx", smallFile,
         "An error occurred during file upload: the file is larger than 1000 bytes, more than can be "
         "imported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto record = readImportFile(dataFixture(QString::fromLatin1(c.file)), c.limits);
        ASSERT_FALSE(record.ok());
        EXPECT_EQ(record.error().message.toStdString(), c.message);
    }
}

TEST(WorkbookReader, AWorkbookTheLibraryWouldLoseItsGridsOnIsRefusedAsDamaged)
{
    // Two sheets that give no size, each with one cell at row and column 4000: FreeXL sized
    // each from its cells, set aside 256 MB for the current sheet once per such sheet, and
    // lost all but the last, twice per import (the quick look at the sizes lost as much).
    const auto record =
        readImportFile(fixturePath(QStringLiteral("fuzz/xls-sheets-without-size-lose-their-grids.xls")));
    ASSERT_FALSE(record.ok());
    EXPECT_EQ(record.error().message,
              QStringLiteral(
                  "Failed to parse Excel file: the workbook is damaged (a sheet does not give its size)"));
}

TEST(WorkbookReader, ContentDecidesBetweenTheTwoWorkbookFormats)
{
    QTemporaryDir dir;
    // The name says legacy format, and in capitals, while the bytes are a zip workbook; reading
    // succeeds only if the content decides.
    const QString misnamed = dir.filePath(QStringLiteral("REALLY_XLSX.XLS"));
    ASSERT_TRUE(QFile::copy(dataFixture("offset_range.xlsx"), misnamed));
    const auto record = readImportFile(misnamed);
    ASSERT_TRUE(record.ok()) << record.error().message.toStdString();
    EXPECT_EQ(record->headers, (std::vector<std::string>{"name", "price"}));
}

TEST(WorkbookReader, ADamagedDirectoryEntryIsNeverReadPastItsEnd)
{
    // The root entry of the compound file claims a name of 65,534 bytes in its 64-byte field.
    // Read by FreeXL directly, that ran far past the sector buffer (a sanitized build stops on
    // it); read through libgsf the workbook opens or is refused with a reason.
    QByteArray bytes = fixtureBytes(QStringLiteral("products.xls"));
    // Makes sure that the header fields read below, at 0x1E and 0x30, lie inside the data.
    ASSERT_GT(bytes.size(), 1024);
    // The header stores the sector size as a power of two, so 9 means 512 bytes.
    const auto sectorShift = static_cast<quint8>(bytes[0x1E]);
    const quint32 firstDirectorySector = qFromLittleEndian<quint32>(bytes.constData() + 0x30);
    // The header takes the place of one sector in front of sector 0, hence the 1 added. With a
    // shift of 9, directory sector 3 starts at (3 + 1) << 9 = 2048. The root entry is the first
    // one in that sector.
    const qsizetype rootEntry = (qsizetype(firstDirectorySector) + 1) << sectorShift;
    // The name length is the two bytes at 0x40 and 0x41 of the entry, so 0x42 is the first offset
    // after it.
    ASSERT_LT(rootEntry + 0x42, bytes.size());
    qToLittleEndian<quint16>(0xFFFE, bytes.data() + rootEntry + 0x40);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("damaged.xls")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const auto record = readImportFile(file.fileName());
    // Both outcomes pass. What counts is that the read returns; if it refuses the file, the
    // message must be the usual one for workbooks.
    if (!record.ok()) {
        EXPECT_TRUE(record.error().message.startsWith(QStringLiteral("Failed to parse Excel file: ")));
    }
}
