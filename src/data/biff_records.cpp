#include "data/biff_records.h"

#include <QtEndian>

#include <cstdint>

namespace tagsmith {

namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kDimension = 0x0200;
constexpr std::uint16_t kBiff8 = 0x0600;

// Bytes a BIFF8 unicode string takes from its option flags on: the flags, the optional run
// count and extension size, and the characters, one or two bytes each.
qsizetype unicodeStringBytes(QByteArrayView data, qsizetype flagsAt, std::uint32_t characters)
{
    if (flagsAt >= data.size())
        return -1;
    const auto flags = static_cast<std::uint8_t>(data[flagsAt]);
    return 1 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0) +
           qsizetype(characters) * ((flags & 0x01) ? 2 : 1);
}

} // namespace

std::optional<QString> findBiffDamage(QByteArrayView stream)
{
    bool biff8 = false;
    int sizeRecords = 0; // of the current sheet
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto type = qFromLittleEndian<std::uint16_t>(stream.data() + at);
        const auto size = qFromLittleEndian<std::uint16_t>(stream.data() + at + 2);
        const QByteArrayView data = stream.sliced(at + 4, std::min<qsizetype>(size, stream.size() - at - 4));
        at += 4 + size;
        if (type == 0 && size == 0)
            break; // the padding after the last record
        const auto word = [&](qsizetype offset) -> std::int64_t {
            return offset + 2 <= data.size() ? qFromLittleEndian<std::uint16_t>(data.data() + offset) : -1;
        };
        if (type == kBof) {
            biff8 = word(0) == kBiff8;
            sizeRecords = 0;
            continue;
        }
        if (type == kDimension) {
            if (++sizeRecords > 1)
                return QStringLiteral("a sheet gives its size twice");
            continue;
        }
        // A LABEL cell: row, column, format, then the text; a FORMAT: index, then the text.
        qsizetype needed = 0;
        if (type == kLabel) {
            const auto characters = word(6);
            if (characters < 0)
                return QStringLiteral("a text cell is cut short");
            needed = 8 + (biff8 ? unicodeStringBytes(data, 8, std::uint32_t(characters)) : characters);
        } else if (type == kFormat && biff8) {
            const auto characters = word(2);
            if (characters < 0)
                return QStringLiteral("a number format is cut short");
            needed = 4 + unicodeStringBytes(data, 4, std::uint32_t(characters));
        } else {
            continue;
        }
        if (needed < 0 || needed > data.size())
            return QStringLiteral("a text is longer than the record that holds it");
    }
    return std::nullopt;
}

} // namespace tagsmith
