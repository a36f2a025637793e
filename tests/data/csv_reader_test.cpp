/*
 * Checks how CSV bytes become headers and cells, from decoding and guessing the delimiter to the
 * problems strict reading reports. Lenient reading is compared with whole expected tables, while
 * strict reading is compared with the exact description of the first problem. The last test covers
 * the decoding step alone, which has to settle the encoding before text can be split into values.
 */
#include "data/csv_reader.h"
#include "data/text_decoding.h"

#include "data_test_support.h"

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// The expected result of one fixture. A cell is none when its row ended before that column, which
// is different from an empty text.
struct FixtureCase {
    const char* file;
    std::vector<std::string> headers;
    std::vector<Cells> records;
};

} // namespace

TEST(CsvReader, ReadsAwkwardFilesFromRealWriters)
{
    // In missing_field.csv the price of Pear is none, while the line of delimiters in
    // delimiter_line.csv gives three empty texts. Decimal commas, line breaks inside quotes and a
    // quote mark within a value all have to come through unchanged.
    const FixtureCase cases[] = {
        {"semicolons.csv",
         {"Product Name", "Price", "Weight"},
         {{"Apple", "1,50", "0,2"}, {"Pear", "2,25", "0,3"}}},
        {"tabs.csv",
         {"name", "sku", "note"},
         {{"Apple", "A1", "red, sweet"}, {"Pear", "P1", "green; juicy"}}},
        {"quoted.csv",
         {"name", "description", "price"},
         {{"Chair, oak", "The \"classic\" chair", "49.00"},
          {"Lamp", "Line one\r\nLine two", "12.50"},
          {"12\" ruler", "plain", "3"}}},
        {"bom.csv", {"name", "price"}, {{"Apple", "1.50"}}},
        // The line of delimiters is a record of empty texts; the empty line is skipped.
        {"delimiter_line.csv",
         {"name", "sku", "price"},
         {{"Apple", "A1", "1"}, {"", "", ""}, {"Pear", "P1", "2"}}},
        {"missing_field.csv",
         {"name", "sku", "price"},
         {{"Apple", "A1", "1.50"}, {"Pear", "P1", none}, {"Plum", "L1", "3"}}},
        {"duplicate_headers.csv", {"name", "price", "price_2", "price_1"}, {{"Apple", "1", "2", "3"}}},
        {"utf16.csv", {"name", "price"}, {{"Crème brûlée", "4.50"}, {"Smørbrød", "6"}}},
        {"windows1252.csv", {"name", "price"}, {{"Café crème", "€3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto record = readCsv(fixtureBytes(QString::fromLatin1(c.file)), CsvMode::Lenient);
        ASSERT_TRUE(record.ok()) << record.error().message.toStdString();
        EXPECT_EQ(record->headers, c.headers);
        // cellTexts pads short records with none up to the header count, so rows of any length can
        // be compared with full ones.
        EXPECT_EQ(cellTexts(*record), c.records);
    }
}

TEST(CsvReader, GuessesTheDelimiter)
{
    struct Case {
        const char* text;
        char delimiter;
    };
    // In the second case the comma appears in the data lines but not in the header, while the
    // semicolon splits every line in two. Text without any candidate, or no text at all, gives a
    // comma. The literals with \x1e and \x1f are broken up because a hex escape would otherwise
    // take the following b as another digit.
    const Case cases[] = {
        {"a,b,c\n1,2,3\n", ','},
        {"a;b\n1,5;2,5\n3,5;4,5\n", ';'},
        {"a\tb\n1\t2\n", '\t'},
        {"a|b|c\n1|2|3\n", '|'},
        {"a\x1e"
         "b\n1\x1e"
         "2\n",
         '\x1e'},
        {"a\x1f"
         "b\n1\x1f"
         "2\n",
         '\x1f'},
        {"single\nvalue\n", ','},
        {"", ','},
        // A comma inside a quoted value does not count.
        {"\"x,y\";b\n\"1,2\";3\n", ';'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guessCsvDelimiter(c.text), c.delimiter) << c.text;
}

TEST(CsvReader, ValuesKeepTheirSpacesAndStayText)
{
    // Spaces around values and headers are kept by the reader. "0042" must keep its zeros and
    // "1e3" must not turn into 1000.
    const auto record = readCsv(" name , qty\n Apple , 7 \n0042,1e3\n", CsvMode::Lenient);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(record->headers, (std::vector<std::string>{" name ", " qty"}));
    EXPECT_EQ(cellTexts(*record), (std::vector<Cells>{{" Apple ", " 7 "}, {"0042", "1e3"}}));
}

TEST(CsvReader, StrictReadingNamesTheFirstProblemAndItsLine)
{
    struct Case {
        const char* text;
        const char* description; // empty: no problem
    };
    const Case cases[] = {
        {"name,sku,price\nApple,A1,1\nPear,P1\n", "line 3 has 2 values but the header row has 3 columns"},
        {"name,sku\nApple,A1,1\n", "line 2 has 3 values but the header row has 2 columns"},
        {"name,note\n\"Apple\"x,1\n", "line 2 has text right after the closing quote of a quoted value"},
        {"name,note\nApple,1\nPear,\"open\nstill open\n",
         "a quoted value in the row that starts on line 3 is never closed"},
        // A quoted line break moves the next record's line number on.
        {"name,note\nA,\"two\nlines\"\nB\n", "line 4 has 1 values but the header row has 2 columns"},
        // Empty lines are skipped, not problems, and count for line numbers.
        {"name,sku\n\nApple,A1\n\nPear\n", "line 5 has 1 values but the header row has 2 columns"},
        // Quote marks inside unquoted values are taken literally, as spreadsheets write them.
        {"name,size\n12\" ruler,30 cm\nA \"quoted\" word,1\n", ""},
        {"name,sku\nApple,\"A,1\"\n", ""},
        {"name\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto record = readCsv(c.text, CsvMode::Strict);
        if (*c.description) {
            ASSERT_FALSE(record.ok());
            EXPECT_EQ(record.error().message.toStdString(), c.description);
            // Each text that strict reading refuses must still be readable leniently.
            EXPECT_TRUE(readCsv(c.text, CsvMode::Lenient).ok());
        } else {
            EXPECT_TRUE(record.ok()) << record.error().message.toStdString();
        }
    }
}

TEST(CsvReader, RefusesMoreCellsThanTheLimit)
{
    ImportLimits limits;
    limits.maxCells = 6;
    // Three rows of two columns make exactly 6 cells and pass, so the limit is inclusive and the
    // header row is not counted. A fourth row makes 8.
    EXPECT_TRUE(readCsv("a,b\n1,2\n3,4\n5,6\n", CsvMode::Lenient, limits).ok());
    const auto tooMany = readCsv("a,b\n1,2\n3,4\n5,6\n7,8\n", CsvMode::Lenient, limits);
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(
        tooMany.error().message.toStdString(),
        "the file has more than 6 cells (rows times columns), which is more than can be imported at once");
}

TEST(CsvReader, OldMacLineEndsAreLines)
{
    // A lone carriage return ends a line. In strict mode, the trailing one must not produce an
    // extra record with a wrong number of values.
    const auto record = readCsv("name,price\rApple,1\rPear,2\r", CsvMode::Strict);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(cellTexts(*record), (std::vector<Cells>{{"Apple", "1"}, {"Pear", "2"}}));
}

// Bytes that are not UTF-8 (stray high bytes, overlong forms, surrogates, cut-off sequences)
// are read as Windows-1252, whose five unassigned codes stay C1 controls.
TEST(TextDecoding, InvalidUtf8IsReadAsWindows1252)
{
    // In the first case 0x80 becomes the euro sign and 0x9f becomes U+0178, while 0x81 and 0x8d
    // keep their codes. The last two cases differ by one byte: "Caf\xc3" ends within a sequence
    // and falls back, and adding \xa9 completes it, so it is read as UTF-8.
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray("\x80\x81\x8d\x9f"), QString::fromUtf16(u"\u20ac\u0081\u008d\u0178")},
        {QByteArray("\xc0\xaf"), QString::fromUtf16(u"\u00c0\u00af")},
        {QByteArray("\xed\xa0\x80"), QString::fromUtf16(u"\u00ed\u00a0\u20ac")},
        {QByteArray("Caf\xc3"), QString::fromUtf16(u"Caf\u00c3")},
        {QByteArray("Caf\xc3\xa9"), QString::fromUtf16(u"Caf\u00e9")},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(QString::fromUtf8(utf8Text(bytes)), text) << bytes.toHex().constData();
}
