#include "data/biff_records.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <tuple>

using namespace tagsmith;

namespace {

// Puts a four-byte header before the data: the type, then the data length, both little-endian. The
// length has 16 bits, so the data must stay below 65,536 bytes.
QByteArray record(quint16 type, const QByteArray& data)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint16>(type, bytes.data());
    qToLittleEndian<quint16>(quint16(data.size()), bytes.data() + 2);
    return bytes + data;
}

// Writes each value as two bytes, low byte first, on any host: 0x0600 becomes 00 06.
QByteArray words(std::initializer_list<quint16> values)
{
    QByteArray bytes;
    for (const quint16 value : values) {
        char word[2];
        qToLittleEndian(value, word);
        bytes.append(word, 2);
    }
    return bytes;
}

// The first word tells the two versions apart. The BIFF8 record carries 16 bytes of data, the
// BIFF5 one 8.
const QByteArray kBiff8Bof = record(0x0809, words({0x0600, 0x0005}) + QByteArray(12, '\0'));
const QByteArray kBiff5Bof = record(0x0809, words({0x0500, 0x0005}) + QByteArray(4, '\0'));

// A LABEL cell at A1 declaring `characters` and holding `text` (BIFF8: after a flags byte).
QByteArray label(quint16 characters, const QByteArray& text, bool biff8, char flags = 0)
{
    // The count is written as given and never compared with the text, which lets a case declare
    // more characters than follow.
    return record(0x0204,
                  words({0, 0, 15, characters}) + (biff8 ? QByteArray(1, flags) : QByteArray()) + text);
}

const QByteArray kEof = record(0x000A, {});
const QByteArray kSize = record(0x0200, words({0, 0, 3, 0, 0, 2, 0}));       // 3 rows, 2 columns
const QByteArray kBigSize = record(0x0200, words({0, 0, 0, 16, 0, 256, 0})); // 1,048,576 x 256

// A BIFF8 workbook: its own part listing the sheets, then each sheet's part as given.
QByteArray workbook(const std::vector<QByteArray>& sheets)
{
    // Offset, visibility, kind, then the name: one one-byte character, "S".
    const auto sheetEntry = [](quint32 start) {
        QByteArray entry(4, '\0');
        qToLittleEndian<quint32>(start, entry.data());
        return record(0x0085, entry + QByteArray("\0\0\1\0S", 5));
    };
    QByteArray globals = kBiff8Bof;
    qsizetype start = globals.size() + kEof.size() + qsizetype(sheets.size()) * sheetEntry(0).size();
    for (const QByteArray& sheet : sheets) {
        globals += sheetEntry(quint32(start));
        start += sheet.size();
    }
    globals += kEof;
    for (const QByteArray& sheet : sheets)
        globals += sheet;
    return globals;
}

// A FORMULA cell at `row`, `column` with an 8-byte result, and a STRING record.
QByteArray formula(quint16 row, quint16 column, const QByteArray& result)
{
    return record(0x0006, words({row, column, 15}) + result + words({0, 0, 0, 0}));
}
QByteArray textResult()
{
    return words({0, 0, 0, 0xFFFF});
}
QByteArray stringRecord(const QByteArray& text)
{
    return record(0x0207, words({quint16(text.size())}) + QByteArray(1, '\0') + text);
}

} // namespace

TEST(BiffRecords, TextsPastTheirRecordAndRepeatedSheetSizesAreFound)
{
    struct Case {
        const char* name;
        QByteArray stream;
        bool damaged;
    };
    const Case cases[] = {
        {"fitting BIFF8 label", kBiff8Bof + label(5, "Apple", true), false},
        {"fitting two-byte label", kBiff8Bof + label(2, QByteArray("A\0B\0", 4), true, 0x01), false},
        {"fitting BIFF5 label", kBiff5Bof + label(5, "Apple", false), false},
        {"padding after the records", kBiff8Bof + label(5, "Apple", true) + QByteArray(4096, '\0'), false},
        {"BIFF8 label longer than its record", kBiff8Bof + label(0xFFFF, "Apple", true), true},
        {"two-byte characters counted as one", kBiff8Bof + label(5, "Apple", true, 0x01), true},
        {"BIFF5 label longer than its record", kBiff5Bof + label(40000, "Apple", false), true},
        {"label ending before its flags byte", kBiff8Bof + record(0x0204, words({0, 0, 15, 5})), true},
        {"label cut short", kBiff8Bof + record(0x0204, words({0, 0})), true},
        {"number format longer than its record",
         kBiff8Bof + record(0x041E, words({164, 900}) + QByteArray(1, '\0') + "0.00"), true},
        {"a sheet's size given twice",
         kBiff8Bof + record(0x0200, QByteArray(14, '\0')) + record(0x0200, QByteArray(14, '\1')), true},
        {"each sheet giving its size once",
         kBiff8Bof + record(0x0200, QByteArray(14, '\0')) + kBiff8Bof + record(0x0200, QByteArray(14, '\0')),
         false},
        {"shared texts in one record",
         kBiff8Bof + record(0x00FC, words({2, 0, 2, 0}) + words({5}) + QByteArray(1, '\0') + "Apple" +
                                        words({4}) + QByteArray(1, '\0') + "Pear"),
         false},
        {"shared text split into a continuation",
         kBiff8Bof + record(0x00FC, words({1, 0, 1, 0}) + words({5}) + QByteArray(1, '\0') + "App") +
             record(0x003C, QByteArray(1, '\0') + "le"),
         false},
        {"shared text header past its record",
         kBiff8Bof +
             record(0x00FC, words({2, 0, 2, 0}) + words({5}) + QByteArray(1, '\0') + "Apple" + words({4})),
         true},
        {"split wide shared text longer than its continuation",
         kBiff8Bof + record(0x00FC, words({1, 0, 1, 0}) + words({60000}) + QByteArray(1, '\1') + "Ap") +
             record(0x003C, QByteArray(1, '\1') + "pl"),
         true},
        {"fitting number format", kBiff8Bof + record(0x041E, words({164, 4}) + QByteArray(1, '\0') + "0.00"),
         false},
        // FreeXL sizes a listed sheet without a size record from its cells and then sets aside
        // the current sheet's grid once more, losing the one before.
        {"listed sheets each giving their size",
         workbook({kBiff8Bof + kSize + kEof, kBiff8Bof + kSize + kEof}), false},
        {"a listed sheet giving no size", workbook({kBiff8Bof + kSize + kEof, kBiff8Bof + kEof}), true},
        {"a listed sheet whose part is missing", workbook({kBiff8Bof + kSize + kEof, QByteArray()}), true},
        {"a listed sheet's size inside an embedded part",
         workbook({kBiff8Bof + kSize + kBiff8Bof + kSize + kEof + kEof}), true},
        {"a size record cut short", workbook({kBiff8Bof + record(0x0200, words({0, 0, 3})) + kEof}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findBiffDamage(c.stream).has_value(), c.damaged);
    }
}

TEST(BiffRecords, PartsEmbeddedInASheetAreLeftOutAndTheSheetListFollows)
{
    // An embedded chart is a part of its own inside the sheet's; FreeXL read its records as
    // the sheet's (its size a second one) and gave up at its end.
    const QByteArray chart = kBiff8Bof + kBigSize + kEof;
    const QByteArray second = kBiff8Bof + kSize + kEof;
    const QByteArray withChart = workbook({kBiff8Bof + kSize + chart + kEof, second});
    const QByteArray plain = workbook({kBiff8Bof + kSize + kEof, second});
    ASSERT_TRUE(findBiffDamage(withChart).has_value());
    const QByteArray cleaned = withoutEmbeddedParts(withChart);
    EXPECT_EQ(cleaned, plain); // the second sheet's offset moved up by the chart's length
    EXPECT_FALSE(findBiffDamage(cleaned).has_value());
    EXPECT_EQ(withoutEmbeddedParts(plain), plain);
}

TEST(BiffRecords, DeclaredCellsCountEverySheetTheLibraryAllocates)
{
    // The first sheet is small; the second declares 268 million cells, which FreeXL would set
    // aside as it opens the file whichever sheet is read.
    EXPECT_EQ(biffDeclaredCells(workbook({kBiff8Bof + kSize + kEof})), 6);
    EXPECT_EQ(biffDeclaredCells(workbook({kBiff8Bof + kSize + kEof, kBiff8Bof + kBigSize + kEof})),
              6 + qint64(1 << 20) * 256);
    // A part no listed sheet starts at is skipped by FreeXL, sizes and all.
    EXPECT_EQ(biffDeclaredCells(kBiff8Bof + kEof + kBiff8Bof + kBigSize + kEof), 0);
}

TEST(BiffRecords, FormulaResultsAndBooleansOfTheFirstSheet)
{
    QByteArray number(8, '\0');
    qToLittleEndian<double>(7.5, number.data());
    const QByteArray first = kBiff8Bof + kSize + formula(1, 0, number) + formula(1, 1, textResult()) +
                             stringRecord("D-100") + formula(2, 0, words({1, 1, 0, 0xFFFF})) +
                             formula(2, 1, words({2, 7, 0, 0xFFFF})) +
                             record(0x0205, words({0, 1, 15}) + QByteArray("\1\0", 2)) +
                             record(0x0205, words({0, 0, 15}) + QByteArray("\7\1", 2)) + kEof;
    const QByteArray second = kBiff8Bof + kSize + formula(0, 0, number) + kEof;
    const auto cells = biffFormulaAndBooleanCells(workbook({first, second}));
    const std::vector<std::tuple<int, int, CellValue>> expected = {
        {0, 0, std::monostate{}}, // an error code in a boolean cell
        {0, 1, true},
        {1, 0, 7.5},
        {1, 1, std::string("D-100")},
        {2, 0, true},
        {2, 1, std::monostate{}}, // #DIV/0!
    };
    ASSERT_EQ(cells.size(), expected.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(int(cells[i].row), std::get<0>(expected[i]));
        EXPECT_EQ(int(cells[i].column), std::get<1>(expected[i]));
        EXPECT_EQ(cells[i].value, std::get<2>(expected[i]));
    }
}
