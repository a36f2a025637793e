/*
 * Builds small BIFF streams in memory and checks whether findBiffDamage reports damage in them.
 * Each stream starts with a BIFF8 or BIFF5 opening record and continues with records whose
 * declared lengths either fit their data or run past it. The helpers write the headers and 16-bit
 * words, so a case can give a false character count while the record around it stays well formed.
 */
#include "data/biff_records.h"

#include <QtEndian>

#include <gtest/gtest.h>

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

} // namespace

TEST(BiffRecords, TextsPastTheirRecordAndRepeatedSheetSizesAreFound)
{
    struct Case {
        const char* name;
        QByteArray stream;
        bool damaged;
    };
    // The flags byte decides how many bytes a character takes. "Apple" with a count of 5 fits when
    // the flag is 0, but with 0x01 it needs 10 bytes and only 5 are there. The fitting two-byte
    // label passes an explicit size because its text contains zero bytes. A shared text may go on
    // in a continuation record, so "App" and "le" together satisfy a count of 5. A second sheet
    // size is damage only when no new opening record stands between the two.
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
    };
    for (const auto& c : cases) {
        // Names the failing case, since the stream itself would be unreadable in the output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findBiffDamage(c.stream).has_value(), c.damaged);
    }
}
