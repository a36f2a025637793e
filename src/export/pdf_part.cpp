/*
 * Writes compressed page contents and pictures one after another to the part's file and records
 * where each one lies. Pages and pictures both pass through writeStream, which alone advances the
 * running offset, so the records match the file only while nothing else writes to it. Pictures are
 * first looked up by cache key, while alpha pairs are merely collected, with no bytes written for
 * them.
 */
#include "export/pdf_part.h"

#include "export/pdf_syntax.h"

#include <QBuffer>
#include <QImageWriter>

#include <stdexcept>

namespace tagsmith {

PdfPart::Stream PdfPart::writeStream(const QByteArray& data, std::string dictionary)
{
    // A short write counts as a failure too. Throwing before m_size moves means no record is made
    // for bytes that are not all there.
    if (m_file.write(data) != data.size())
        throw std::runtime_error("cannot write a part of the PDF: " + m_file.errorString().toStdString());
    Stream stream{m_size, data.size(), std::move(dictionary), -1};
    m_size += data.size();
    return stream;
}

void PdfPart::addPage(std::string_view content)
{
    m_pages.push_back(writeStream(deflated(content), "/Filter /FlateDecode"));
}

int PdfPart::addImage(const QImage& source, bool lossless)
{
    // The key takes `lossless` as the caller gave it, before a failed JPEG attempt can change it
    // below, so the same request finds the picture again.
    const auto key = std::pair(source.cacheKey(), lossless);
    if (const auto known = m_imageIndex.find(key); known != m_imageIndex.end())
        return known->second;
    const bool alpha = source.hasAlphaChannel();
    // Both formats hold 32-bit pixels, which lets the loop below read scan lines as QRgb. ARGB32
    // is not premultiplied, so the colours stay at full strength and the mask alone carries the
    // transparency.
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::string dictionary = "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                             std::to_string(h) + " /ColorSpace /DeviceRGB /BitsPerComponent 8";
    int softMask = -1;
    QByteArray data;
    if (!alpha && !lossless) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(94);
        if (writer.write(image)) {
            dictionary += " /Filter /DCTDecode";
        } else {
            // Drops whatever the failed writer left behind; the picture then takes the lossless
            // path.
            data.clear();
            lossless = true;
        }
    }
    if (alpha || lossless) {
        std::string rgb(size_t(w) * size_t(h) * 3, '\0'), mask;
        bool translucent = false;
        if (alpha)
            mask.resize(size_t(w) * size_t(h));
        char* out = rgb.data();
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                *out++ = char(qRed(line[x]));
                *out++ = char(qGreen(line[x]));
                *out++ = char(qBlue(line[x]));
                if (alpha) {
                    mask[size_t(y) * size_t(w) + size_t(x)] = char(qAlpha(line[x]));
                    translucent = translucent || qAlpha(line[x]) != 255;
                }
            }
        }
        data = deflated(rgb);
        dictionary += " /Filter /FlateDecode";
        // An alpha channel that is 255 throughout gets no mask, though the picture stays lossless.
        if (translucent) {
            m_images.push_back(writeStream(
                deflated(mask), "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                                    std::to_string(h) +
                                    " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode"));
            // The mask occupies an index of its own ahead of its picture: in an empty part, a
            // translucent picture puts its mask at 0 and itself at 1, and 1 is returned.
            softMask = int(m_images.size()) - 1;
        }
    }
    m_images.push_back(writeStream(data, std::move(dictionary)));
    m_images.back().softMask = softMask;
    const int index = int(m_images.size()) - 1;
    m_imageIndex.emplace(key, index);
    return index;
}

std::string alphaStateName(int fill, int stroke)
{
    return "/a" + std::to_string(fill) + '_' + std::to_string(stroke);
}

std::string PdfPart::alphaState(int fill, int stroke)
{
    m_alphas.emplace(fill, stroke);
    return alphaStateName(fill, stroke);
}

} // namespace tagsmith
