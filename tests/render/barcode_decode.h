/*
 * Reads a rendered picture back with ZXing, so tests can compare the text and format a scanner
 * would see; a picture without a readable symbol gives nullopt.
 */
#pragma once

#include <QImage>

#include <ZXing/ReadBarcode.h>

#include <optional>
#include <string>

namespace tagsmith::test {

struct Decoded {
    std::string text;
    ZXing::BarcodeFormat format;
};

// Decodes the first symbol zxing finds in a picture.
inline std::optional<Decoded> decodeBarcode(const QImage& image,
                                            ZXing::BarcodeFormats formats = ZXing::BarcodeFormat::Any)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points at the pixels, so grey must stay alive until reading is done. QImage
    // pads rows to four bytes, so the row length is passed too: 101 pixels take 104 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setFormats(formats);
    const auto result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return Decoded{result.text(), result.format()};
}

} // namespace tagsmith::test
