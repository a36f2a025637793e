#include "data/biff_records.h"

#include "data/number_formats.h"
#include "data/text_decoding.h"

#include <QtEndian>

#include <algorithm>

#include <cstdint>
#include <cstring>

namespace tagsmith {

namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kString = 0x0207;
constexpr std::uint16_t kBoolErr = 0x0205;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kDimension = 0x0200;
constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kMulRk = 0x00BD;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint32_t kMaxSharedStrings = 1024 * 1024; // FreeXL refuses more
constexpr std::uint16_t kMaxRecordBytes = 8224;          // FreeXL takes a longer one as the end

struct Record {
    std::uint16_t type = 0;
    qsizetype offset = 0; // of its header in the stream
    QByteArrayView data;

    std::int64_t word(qsizetype at) const
    {
        return at + 2 <= data.size() ? qFromLittleEndian<std::uint16_t>(data.data() + at) : -1;
    }
    std::int64_t dword(qsizetype at) const
    {
        return at + 4 <= data.size() ? qFromLittleEndian<std::uint32_t>(data.data() + at) : -1;
    }
};

// Calls `visit` for each record as FreeXL reads them, until it returns false or FreeXL would
// stop: at the stream's padding (a record of type and size 0) or a record longer than the
// format allows.
template <typename Visit> void forEachRecord(QByteArrayView stream, Visit&& visit)
{
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto type = qFromLittleEndian<std::uint16_t>(stream.data() + at);
        const auto size = qFromLittleEndian<std::uint16_t>(stream.data() + at + 2);
        if ((type == 0 && size == 0) || size > kMaxRecordBytes)
            return;
        const Record record{type, at,
                            stream.sliced(at + 4, std::min<qsizetype>(size, stream.size() - at - 4))};
        if (!visit(record))
            return;
        at += 4 + size;
    }
}

// Which listed sheet a record belongs to, as FreeXL assigns them: the sheet list is the BOUNDSHEET
// records, each naming the offset where its part of the stream begins; a part begins with a
// BOF after an EOF and ends at the next EOF (a BOF inside a part, where an embedded chart
// starts, is not noticed: what follows it counts for the sheet around it).
class SheetTracker {
public:
    // False once FreeXL would give up on the stream (a record other than BOF where a part must
    // begin): it then reads nothing more.
    bool see(const Record& record)
    {
        if (record.type == kContinue)
            return true;
        if (record.type == kBof && !m_expectBof)
            m_nested = true; // FreeXL reads on as if it were the sheet's own
        if (m_expectBof) {
            if (record.type != kBof)
                return false;
            m_expectBof = false;
            if (!m_started) {
                m_started = true;
                m_biff8 = record.word(0) == kBiff8;
                m_active = -1; // the workbook's own part
            } else {
                const auto it = std::find(m_starts.begin(), m_starts.end(), std::int64_t(record.offset));
                m_active = it == m_starts.end() ? -1 : int(it - m_starts.begin());
            }
            return true;
        }
        if (record.type == kEof)
            m_expectBof = true; // FreeXL keeps its current sheet until the next BOF
        else if (record.type == kBoundSheet)
            m_starts.push_back(record.dword(0));
        return true;
    }
    int active() const { return m_expectBof ? -1 : m_active; }
    bool biff8() const { return m_biff8; }
    std::size_t listed() const { return m_starts.size(); }
    bool sawEmbeddedPart() const { return m_nested; }

private:
    std::vector<std::int64_t> m_starts;
    bool m_started = false;
    bool m_expectBof = true;
    bool m_biff8 = false;
    bool m_nested = false;
    int m_active = -1;
};

// Rows times columns of a size record: BIFF8 counts rows in 32 bits, BIFF5 in 16.
std::optional<qint64> declaredCells(const Record& dimension, bool biff8)
{
    const std::int64_t rows = biff8 ? dimension.dword(4) : dimension.word(2);
    const std::int64_t columns = biff8 ? dimension.word(10) : dimension.word(6);
    if (rows < 0 || columns < 0)
        return std::nullopt;
    return rows * columns;
}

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
    int sizeRecords = 0; // of the current part
    SharedStringWalk sharedStrings;
    SheetTracker sheets;
    std::vector<int> sizesOfSheet; // size records FreeXL takes for each listed sheet
    std::uint16_t lastType = 0;    // the last record that is not a continuation
    std::optional<QString> damage;
    forEachRecord(stream, [&](const Record& record) {
        const std::uint16_t type = record.type;
        const QByteArrayView data = record.data;
        if (!sheets.see(record))
            return false;
        if (type == kSst || (type == kContinue && lastType == kSst)) {
            if (!sharedStrings.read(data)) {
                damage = QStringLiteral("a shared text runs past the records that hold it");
                return false;
            }
        }
        if (type != kContinue)
            lastType = type;
        if (type == kBof) {
            biff8 = record.word(0) == kBiff8;
            sizeRecords = 0;
            return true;
        }
        if (type == kDimension) {
            if (++sizeRecords > 1 || !declaredCells(record, sheets.biff8())) {
                damage = sizeRecords > 1 ? QStringLiteral("a sheet gives its size twice")
                                         : QStringLiteral("a sheet's size is cut short");
                return false;
            }
            if (const int sheet = sheets.active(); sheet >= 0) {
                sizesOfSheet.resize(std::max(sizesOfSheet.size(), std::size_t(sheet) + 1));
                if (++sizesOfSheet[std::size_t(sheet)] > 1) {
                    damage = QStringLiteral("a sheet gives its size twice");
                    return false;
                }
            }
            return true;
        }
        // A LABEL cell: row, column, format, then the text; a FORMAT: index, then the text.
        qsizetype needed = 0;
        if (type == kLabel) {
            const auto characters = record.word(6);
            if (characters < 0) {
                damage = QStringLiteral("a text cell is cut short");
                return false;
            }
            const qsizetype text =
                biff8 ? unicodeStringBytes(data, 8, std::uint32_t(characters)) : characters;
            needed = text < 0 ? -1 : 8 + text;
        } else if (type == kFormat && biff8) {
            const auto characters = record.word(2);
            if (characters < 0) {
                damage = QStringLiteral("a number format is cut short");
                return false;
            }
            const qsizetype text = unicodeStringBytes(data, 4, std::uint32_t(characters));
            needed = text < 0 ? -1 : 4 + text;
        } else {
            return true;
        }
        if (needed < 0 || needed > data.size()) {
            damage = QStringLiteral("a text is longer than the record that holds it");
            return false;
        }
        return true;
    });
    if (damage)
        return damage;
    sizesOfSheet.resize(std::max(sizesOfSheet.size(), sheets.listed()));
    if (std::find(sizesOfSheet.begin(), sizesOfSheet.end(), 0) != sizesOfSheet.end())
        return QStringLiteral("a sheet does not give its size");
    return std::nullopt;
}

QByteArray withoutEmbeddedParts(const QByteArray& stream)
{
    // The ranges to leave out: each part that begins inside a sheet's part, to its own EOF.
    std::vector<std::pair<qsizetype, qsizetype>> cut; // begin, end
    int depth = 0;
    qsizetype partStart = 0;
    forEachRecord(stream, [&](const Record& record) {
        const qsizetype end = record.offset + 4 + record.data.size();
        if (record.type == kBof) {
            if (++depth == 2)
                partStart = record.offset;
        } else if (record.type == kEof && depth > 0) {
            if (depth-- == 2)
                cut.emplace_back(partStart, end);
        }
        return true;
    });
    if (cut.empty())
        return stream; // shared, not copied
    const auto removedBefore = [&](std::int64_t offset) {
        std::int64_t removed = 0;
        for (const auto& [begin, end] : cut)
            if (end <= offset)
                removed += end - begin;
        return removed;
    };
    QByteArray out;
    out.reserve(stream.size());
    qsizetype at = 0;
    for (const auto& [begin, end] : cut) {
        out.append(stream.sliced(at, begin - at));
        at = end;
    }
    out.append(stream.sliced(at));
    // The sheet list names where each sheet's part begins: those after a cut move up.
    forEachRecord(QByteArrayView(out), [&](const Record& record) {
        if (record.type == kBoundSheet && record.data.size() >= 4) {
            const std::int64_t start = record.dword(0);
            qToLittleEndian<std::uint32_t>(std::uint32_t(start - removedBefore(start)),
                                           out.data() + record.offset + 4);
        }
        return true;
    });
    return out;
}

qint64 biffDeclaredCells(QByteArrayView stream)
{
    SheetTracker sheets;
    qint64 cells = 0;
    forEachRecord(stream, [&](const Record& record) {
        if (!sheets.see(record))
            return false;
        if (record.type == kDimension && sheets.active() >= 0)
            cells += declaredCells(record, sheets.biff8()).value_or(0);
        return true;
    });
    return cells;
}

namespace {

// The text of a formula's STRING record: a count, then (BIFF8) a flags byte and one- or
// two-byte characters that may go on in CONTINUE records, each beginning with its own flags
// byte; BIFF5 has one byte per character in the workbook's code page.
class FormulaText {
public:
    FormulaText(const Record& record, bool biff8) : m_biff8(biff8)
    {
        m_remaining = std::max<std::int64_t>(0, record.word(0));
        take(record.data.sliced(std::min<qsizetype>(2, record.data.size())));
    }
    bool complete() const { return m_remaining == 0; }
    void continueWith(const Record& record) { take(record.data); }
    std::string text() const { return m_biff8 ? m_text.toStdString() : utf8Text(m_bytes).toStdString(); }

private:
    void take(QByteArrayView data)
    {
        if (!m_biff8) {
            const qsizetype n = std::min<qsizetype>(data.size(), qsizetype(m_remaining));
            m_bytes.append(data.first(n));
            m_remaining -= n;
            return;
        }
        if (data.isEmpty() || m_remaining == 0)
            return;
        const bool wide = (static_cast<std::uint8_t>(data[0]) & 0x01) != 0;
        data = data.sliced(1);
        const qsizetype characters =
            std::min<qsizetype>(qsizetype(m_remaining), data.size() / (wide ? 2 : 1));
        for (qsizetype i = 0; i < characters; ++i)
            m_text.append(wide ? QChar(qFromLittleEndian<std::uint16_t>(data.data() + 2 * i))
                               : QChar(uchar(data[i])));
        m_remaining -= characters;
    }

    bool m_biff8;
    std::int64_t m_remaining = 0;
    QString m_text;     // BIFF8
    QByteArray m_bytes; // BIFF5
};

// The cached result of a FORMULA record: 8 bytes after row, column and format, a number unless
// its last two bytes are FFFF; then its first byte says text (in the STRING record that
// follows), boolean, error or empty text.
enum class FormulaResult { Number, Text, Boolean, None };

FormulaResult formulaResultKind(const Record& record)
{
    if (record.word(12) != 0xFFFF)
        return FormulaResult::Number;
    switch (static_cast<std::uint8_t>(record.data[6])) {
    case 0:
        return FormulaResult::Text;
    case 1:
        return FormulaResult::Boolean;
    default:
        return FormulaResult::None; // an error (#N/A, #DIV/0!) or empty text: no value
    }
}

} // namespace

std::vector<BiffCell> biffFormulaAndBooleanCells(QByteArrayView stream)
{
    SheetTracker sheets;
    std::vector<BiffCell> cells;
    std::optional<FormulaText> pendingText; // of the last cell, until its text is complete
    bool textCell = false;                  // the last cell awaits its STRING record
    forEachRecord(stream, [&](const Record& record) {
        if (!sheets.see(record))
            return false;
        if (sheets.active() != 0)
            return true;
        if (record.type == kContinue) {
            if (pendingText && !pendingText->complete()) {
                pendingText->continueWith(record);
                if (pendingText->complete())
                    cells.back().value = pendingText->text();
            }
            return true;
        }
        if (record.type == kString && textCell) {
            textCell = false;
            pendingText.emplace(record, sheets.biff8());
            if (pendingText->complete())
                cells.back().value = pendingText->text();
            return true;
        }
        if (record.type != kFormula && record.type != kBoolErr)
            return true;
        const std::int64_t row = record.word(0), column = record.word(2);
        const bool formula = record.type == kFormula;
        if (row < 0 || column < 0 || record.data.size() < (formula ? 14 : 8))
            return true;
        BiffCell cell{std::uint32_t(row), std::uint16_t(column), std::monostate{}};
        pendingText.reset();
        textCell = false;
        if (!formula) {
            // A boolean, or an error code when the second byte is set.
            if (record.data[7] == 0)
                cell.value = record.data[6] != 0;
        } else {
            switch (formulaResultKind(record)) {
            case FormulaResult::Number:
                cell.value = qFromLittleEndian<double>(record.data.data() + 6);
                break;
            case FormulaResult::Boolean:
                cell.value = record.data[8] != 0;
                break;
            case FormulaResult::Text:
                textCell = true; // absent until its STRING record comes
                break;
            case FormulaResult::None:
                break;
            }
        }
        cells.push_back(std::move(cell));
        return true;
    });
    std::stable_sort(cells.begin(), cells.end(), [](const BiffCell& a, const BiffCell& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    return cells;
}

namespace {

// An RK number: 30 bits of an integer or of a double's high bits, perhaps divided by 100.
double rkValue(std::uint32_t rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// The code of a FORMAT record: its index, then (BIFF8) a Unicode string or (BIFF5) a byte
// count and bytes in the workbook's code page.
std::optional<std::pair<int, std::string>> formatRecord(const Record& record, bool biff8)
{
    const std::int64_t index = record.word(0);
    if (index < 0)
        return std::nullopt;
    const QByteArrayView data = record.data;
    if (!biff8) {
        if (data.size() < 3)
            return std::nullopt;
        const qsizetype length = std::min<qsizetype>(static_cast<std::uint8_t>(data[2]), data.size() - 3);
        return std::pair{int(index), utf8Text(data.sliced(3, length).toByteArray()).toStdString()};
    }
    const std::int64_t characters = record.word(2);
    if (characters < 0 || data.size() < 5)
        return std::nullopt;
    const bool wide = (static_cast<std::uint8_t>(data[4]) & 0x01) != 0;
    QString text;
    for (qsizetype i = 0; i < characters; ++i) {
        const qsizetype at = 5 + i * (wide ? 2 : 1);
        if (at + (wide ? 2 : 1) > data.size())
            break;
        text.append(wide ? QChar(qFromLittleEndian<std::uint16_t>(data.data() + at))
                         : QChar(uchar(data[at])));
    }
    return std::pair{int(index), text.toStdString()};
}

} // namespace

BiffNumberFormats biffNumberFormats(QByteArrayView stream)
{
    SheetTracker sheets;
    BiffNumberFormats result;
    std::vector<std::pair<int, std::string>> formats; // FORMAT records: index and code
    std::vector<int> formatIndexOfXf;
    std::vector<bool> plain; // by cell format: shows numbers as the general format does
    // The cell formats all come before the first sheet's cells.
    const auto resolveFormats = [&] {
        result.formatOfXf.clear();
        for (const int index : formatIndexOfXf) {
            const auto own =
                std::find_if(formats.begin(), formats.end(), [&](const auto& f) { return f.first == index; });
            result.formatOfXf.push_back(
                own != formats.end() ? own->second : builtinNumberFormat(index).value_or("General"));
            plain.push_back(NumberFormat(result.formatOfXf.back()).isGeneral());
        }
    };
    forEachRecord(stream, [&](const Record& record) {
        if (!sheets.see(record))
            return false;
        const int sheet = sheets.active();
        if (sheet < 0) {
            if (record.type == kDateMode)
                result.date1904 = record.word(0) == 1;
            else if (record.type == kFormat) {
                if (auto format = formatRecord(record, sheets.biff8()))
                    formats.push_back(std::move(*format));
            } else if (record.type == kXf && formatIndexOfXf.size() < 0x10000)
                formatIndexOfXf.push_back(int(std::max<std::int64_t>(0, record.word(2))));
            return true;
        }
        if (sheet != 0)
            return true;
        if (result.formatOfXf.empty() && !formatIndexOfXf.empty())
            resolveFormats();
        const std::int64_t row = record.word(0), column = record.word(2), xf = record.word(4);
        if (row < 0 || column < 0 || xf < 0)
            return true;
        // Only the cells whose format shows them otherwise than the general format does.
        const auto add = [&](std::int64_t col, std::int64_t format, double value) {
            if (std::size_t(format) < plain.size() && !plain[std::size_t(format)])
                result.cells.push_back(
                    {std::uint32_t(row), std::uint16_t(col), std::uint16_t(format), value});
        };
        if (record.type == kNumber && record.data.size() >= 14)
            add(column, xf, qFromLittleEndian<double>(record.data.data() + 6));
        else if (record.type == kRk && record.data.size() >= 10)
            add(column, xf, rkValue(std::uint32_t(record.dword(6))));
        else if (record.type == kFormula && record.data.size() >= 14 && record.word(12) != 0xFFFF)
            add(column, xf, qFromLittleEndian<double>(record.data.data() + 6));
        else if (record.type == kMulRk) {
            // Row, first column, then one cell format and RK number for each column, the last column.
            const qsizetype count = (record.data.size() - 6) / 6;
            for (qsizetype i = 0; i < count && column + i < 0x10000; ++i) {
                const std::int64_t cellXf = record.word(4 + 6 * i);
                if (cellXf >= 0)
                    add(column + i, cellXf, rkValue(std::uint32_t(record.dword(6 + 6 * i))));
            }
        }
        return true;
    });
    if (result.formatOfXf.empty())
        resolveFormats();
    std::stable_sort(result.cells.begin(), result.cells.end(),
                     [](const BiffNumberCell& a, const BiffNumberCell& b) {
                         return std::pair(a.row, a.column) < std::pair(b.row, b.column);
                     });
    return result;
}

} // namespace tagsmith
