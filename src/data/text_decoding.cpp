#include "data/text_decoding.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

namespace tagsmith {

namespace {
// How much of a text the checks for UTF-16 without a byte-order mark and for binary data read.
constexpr qsizetype kSniffBytes = 1 << 16;

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unassigned codes map to
// themselves as C1 controls, as Windows does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QByteArray fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text.toUtf8();
}

QByteArray fromUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    QByteArray utf8 = text.toUtf8();
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8.remove(0, 3);
    return utf8;
}
// UTF-16 saved without a byte-order mark: text that is mostly Latin letters, digits and
// delimiters has a NUL in every other byte, after the character (little-endian) or before it.
std::optional<QStringConverter::Encoding> bomlessUtf16(const QByteArray& bytes)
{
    const qsizetype sample = std::min<qsizetype>(bytes.size(), kSniffBytes) & ~qsizetype(1);
    if (sample < 4)
        return std::nullopt;
    qsizetype evenNuls = 0, oddNuls = 0;
    for (qsizetype i = 0; i < sample; i += 2) {
        evenNuls += bytes[i] == '\0';
        oddNuls += bytes[i + 1] == '\0';
    }
    // Most pairs carry a NUL on one side and hardly any on the other.
    const qsizetype pairs = sample / 2;
    const auto oneSided = [pairs](qsizetype many, qsizetype few) {
        return many * 2 >= pairs && few * 20 <= many;
    };
    if (oneSided(oddNuls, evenNuls))
        return QStringConverter::Utf16LE;
    if (oneSided(evenNuls, oddNuls))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}
} // namespace

bool holdsBinaryData(const QByteArray& text)
{
    return text.left(kSniffBytes).contains('\0');
}

bool isValidUtf8(const char* data, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    while (p < end) {
        // Runs of ASCII are the common case; skip them eight bytes at a time.
        while (end - p >= 8) {
            quint64 chunk;
            std::memcpy(&chunk, p, 8);
            if (chunk & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t min;
        char32_t cp;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = b & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

QByteArray utf8Text(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.sliced(3);
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16(bytes.sliced(2), QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return fromUtf16(bytes.sliced(2), QStringConverter::Utf16BE);
    if (const auto encoding = bomlessUtf16(bytes))
        return fromUtf16(bytes, *encoding);
    if (isValidUtf8(bytes.constData(), bytes.size()))
        return bytes;
    return fromWindows1252(bytes);
}

} // namespace tagsmith
