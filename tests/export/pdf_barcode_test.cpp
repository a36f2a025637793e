/*
 * Proves that printed symbols can be read: it exports labels with a Code 128 and a QR code, turns
 * the first page into an image and decodes that with ZXing. The expected values come from the
 * numbered rows of the fixtures, so each symbol found can be traced to its label.
 */
#include "export/pdf_export.h"
#include "export_fixtures.h"
#include "pdf_probe.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include <gtest/gtest.h>

#include <set>

namespace tagsmith {
namespace {

// Decodes every symbol found on a rasterised page.
std::set<std::string> decodeAll(const QImage& page)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::QRCode);
    // Makes ZXing search more thoroughly at the cost of time, which suits a page with several
    // small symbols.
    hints.setTryHarder(true);
    std::set<std::string> values;
    // The view only points at the image's pixels, so the page must outlive it. Lum means one byte
    // per pixel, so the page has to be 8-bit greyscale. The row length is passed because QImage
    // may pad its rows.
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(page.bytesPerLine()));
    for (const auto& result : ZXing::ReadBarcodes(view, hints))
        values.insert(ZXing::TextUtfEncoding::ToUtf8(result.text()));
    return values;
}

TEST(PdfExportBarcodes, SymbolsOfPageOneDecodeAfterRasterising)
{
    // Positions and sizes are fractions of the label: on this 80 mm label a width of 0.6 makes the
    // Code 128 box 48 mm wide.
    const Json symbols = Json::array({{{"id", "sku"},
                                       {"type", "barcode"},
                                       {"x", 0.04},
                                       {"y", 0.05},
                                       {"w", 0.6},
                                       {"h", 0.3},
                                       {"field", "sku"},
                                       {"barcodeFormat", "code128"},
                                       {"style", {{"showText", false}}}},
                                      {{"id", "qr"},
                                       {"type", "qrcode"},
                                       {"x", 0.7},
                                       {"y", 0.05},
                                       {"w", 0.26},
                                       {"h", 0.3},
                                       {"field", "name"},
                                       {"barcodeFormat", "qrcode"},
                                       {"style", Json::object()}}});
    const auto design = test::nameDesign(80, 80, symbols);
    const Json letter = {{"size", "Letter"}, {"width", 215.9}, {"height", 279.4}};
    // Four 80 mm labels in a 2 x 2 grid take 160 x 160 mm and fit on Letter paper. Six rows
    // therefore fill page 1 and put two labels on page 2.
    const auto sheet = test::sheetFor(design, letter, 2, 2);
    PdfExportRequest request;
    request.products = test::namedRows(6);
    request.options.customTemplate = design;
    request.options.paper = sheet;
    const auto pdf = generatePriceTagPDF(request);
    ASSERT_TRUE(pdf.ok()) << pdf.error().message.toStdString();
    const auto path = test::writeTempFile(pdf->bytes);
    EXPECT_EQ(test::qpdfProblems(path), QString());

    const auto page = test::rasterPage(path, 1, 300);
    ASSERT_FALSE(page.isNull());
    const auto values = decodeAll(page);
    // Page 1 holds labels 1–4 (of 6).
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(values.count(std::to_string(9780000000001LL + i))) << "Code 128 of label " << i + 1;
        EXPECT_TRUE(values.count("L" + std::to_string(i + 1))) << "QR code of label " << i + 1;
    }
    // The fifth row belongs to page 2, so finding its number here would mean that labels landed on
    // the wrong page.
    EXPECT_FALSE(values.count(std::to_string(9780000000001LL + 4)));
}

} // namespace
} // namespace tagsmith
