#pragma once

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <cstdint>

namespace tagsmith::test {

// A valid black-and-white PNG of any size, written chunk by chunk: pictures of hundreds of
// millions of pixels cost a few kilobytes and no decoded image.
inline QByteArray monochromePng(quint32 width, quint32 height)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray body = QByteArray(type, 4) + data;
        quint32 crc = 0xffffffffu;
        for (const char byte : body)
            crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
        QByteArray out(4, '\0');
        qToBigEndian(quint32(data.size()), out.data());
        QByteArray tail(4, '\0');
        qToBigEndian(crc ^ 0xffffffffu, tail.data());
        return out + body + tail;
    };
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // greyscale
    // Every row: filter byte 0, then all pixels black.
    const QByteArray rows(qsizetype(height) * (1 + (width + 7) / 8), '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4); // qCompress puts the length in front
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", {});
}

} // namespace tagsmith::test
