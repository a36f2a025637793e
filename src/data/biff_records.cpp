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
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint32_t kMaxSharedStrings = 1024 * 1024; // FreeXL refuses more

// Follows the shared string table record by record the way FreeXL reads it, and tells when it
// would read a string's header or characters from beyond the record at hand. FreeXL expects a
// string to be split across at most one record boundary and its header never to be split;
// Excel writes them so.
class SharedStringWalk {
public:
    // False when FreeXL would read past `record`.
    bool read(QByteArrayView record)
    {
        const auto size = std::uint64_t(record.size());
        std::uint64_t at = 0;
        if (!m_started) {
            m_started = true;
            m_count = size >= 8 ? qFromLittleEndian<std::uint32_t>(record.data() + 4) : 0;
            if (m_count > kMaxSharedStrings)
                m_stopped = true; // FreeXL gives up on the file
            at = 8;
        } else if (m_splitLength > 0) {
            // The rest of a split string: a flags byte, then the remaining characters.
            if (size < 1)
                return false;
            const bool wide = (static_cast<std::uint8_t>(record[0]) & 0x01) != 0;
            const std::uint64_t rest = std::uint64_t(m_splitLength - m_splitDone) * (wide ? 2 : 1);
            if (1 + rest > size) {
                if (wide)
                    return false; // copied without a check
                m_stopped = true; // FreeXL notices and gives up
                return true;
            }
            at = 1 + rest + m_skip;
            m_skip = 0; // FreeXL forgets what runs past this record here
            m_nextSkip = 0;
            m_splitLength = 0;
            ++m_index;
        }
        while (!m_stopped && m_index < m_count) {
            if (at >= size)
                return true;
            at += m_nextSkip;
            if (at + 3 > size)
                return false;
            const std::uint32_t characters = qFromLittleEndian<std::uint16_t>(record.data() + at);
            const auto flags = static_cast<std::uint8_t>(record[qsizetype(at + 2)]);
            const std::uint64_t header = 3 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
            if (at + header > size)
                return false;
            std::uint64_t extra = 0;
            if (flags & 0x08)
                extra += 4 * std::uint64_t(qFromLittleEndian<std::uint16_t>(record.data() + at + 3));
            if (flags & 0x04)
                extra += qFromLittleEndian<std::uint32_t>(record.data() + at + 3 + ((flags & 0x08) ? 2 : 0));
            at += header;
            const std::uint64_t bytes = std::uint64_t(characters) * ((flags & 0x01) ? 2 : 1);
            if (bytes > size - at) {
                // Split: the rest follows in the next record.
                m_splitLength = characters;
                m_splitDone = std::uint32_t((flags & 0x01) ? (size - at) / 2 : size - at);
                m_skip = extra;
                return true;
            }
            if (characters == 0) {
                m_stopped = true; // FreeXL refuses an empty shared string
                return true;
            }
            at += bytes + extra;
            m_nextSkip = at >= size ? at - size : 0;
            ++m_index;
        }
        return true;
    }

private:
    bool m_started = false;
    bool m_stopped = false;
    std::uint32_t m_count = 0;
    std::uint32_t m_index = 0;
    std::uint32_t m_splitLength = 0; // characters of a string split at the end of a record
    std::uint32_t m_splitDone = 0;   // of those, how many the record held
    std::uint64_t m_skip = 0;        // rich-text runs and extension bytes after a split string
    std::uint64_t m_nextSkip = 0;    // bytes of the last string that ran into the next record
};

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
    SharedStringWalk sharedStrings;
    std::uint16_t lastType = 0; // the last record that is not a continuation
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto type = qFromLittleEndian<std::uint16_t>(stream.data() + at);
        const auto size = qFromLittleEndian<std::uint16_t>(stream.data() + at + 2);
        const QByteArrayView data = stream.sliced(at + 4, std::min<qsizetype>(size, stream.size() - at - 4));
        at += 4 + size;
        if (type == 0 && size == 0)
            break; // the padding after the last record
        if (type == kSst || (type == kContinue && lastType == kSst)) {
            if (!sharedStrings.read(data))
                return QStringLiteral("a shared text runs past the records that hold it");
        }
        if (type != kContinue)
            lastType = type;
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
            const qsizetype text =
                biff8 ? unicodeStringBytes(data, 8, std::uint32_t(characters)) : characters;
            needed = text < 0 ? -1 : 8 + text;
        } else if (type == kFormat && biff8) {
            const auto characters = word(2);
            if (characters < 0)
                return QStringLiteral("a number format is cut short");
            const qsizetype text = unicodeStringBytes(data, 4, std::uint32_t(characters));
            needed = text < 0 ? -1 : 4 + text;
        } else {
            continue;
        }
        if (needed < 0 || needed > data.size())
            return QStringLiteral("a text is longer than the record that holds it");
    }
    return std::nullopt;
}

} // namespace tagsmith
