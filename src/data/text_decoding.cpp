#include "data/text_decoding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tagsmith {

namespace {
// How much of a text the checks for UTF-16 without a byte-order mark and for binary data read.
constexpr qsizetype kSniffBytes = 1 << 16;

// ICU's converter, which maps the five codes Windows-1252 leaves unassigned to the C1 controls
// of the same value, as Windows does.
QByteArray fromWindows1252(const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("windows-1252", &status),
                                                                       &ucnv_close);
    if (U_FAILURE(status))
        return QString::fromLatin1(bytes).toUtf8();
    QString text(bytes.size(), Qt::Uninitialized);
    const int32_t length =
        ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                      bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return QString::fromLatin1(bytes).toUtf8();
    text.truncate(length);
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
    return QByteArrayView(data, size).isValidUtf8();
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
