#include "data/text_decoding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <unicode/ucnv.h>

#include <memory>

namespace tagsmith {

namespace {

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
} // namespace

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
    if (isValidUtf8(bytes.constData(), bytes.size()))
        return bytes;
    return fromWindows1252(bytes);
}

} // namespace tagsmith
