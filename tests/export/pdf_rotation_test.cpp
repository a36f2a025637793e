// Turned elements in the written PDF: codes stay vector paths that a scanner reads at every
// quarter turn, and turned text stays text that pdftotext extracts.

#include "export/pdf_export.h"
#include "export_fixtures.h"
#include "pdf_probe.h"
#include "render/label_painter.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace tagsmith {
namespace {

// Every symbol found on a rasterised page, with the turn it was read at (degrees, as zxing
// reports it: clockwise from upright, within -180 ... 180).
std::map<std::string, int> decodeAll(const QImage& page)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    std::map<std::string, int> values;
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(page.bytesPerLine()));
    for (const auto& result : ZXing::ReadBarcodes(view, hints))
        values[ZXing::TextUtfEncoding::ToUtf8(result.text())] = result.orientation();
    return values;
}

Json code(const std::string& type, int turn, double x, double y, double w, double h)
{
    const std::string value = (type == "barcode" ? "C128-" : "QR-") + std::to_string(turn);
    Json element{{"id", type + std::to_string(turn)},
                 {"type", type},
                 {"x", x},
                 {"y", y},
                 {"w", w},
                 {"h", h},
                 {"staticText", value},
                 {"barcodeFormat", type == "barcode" ? "code128" : "qrcode"},
                 {"style", {{"showText", false}}}};
    if (turn != 0)
        element["rotation"] = turn;
    return element;
}

TEST(PdfRotation, CodesAtEachQuarterTurnScanAndTurnedTextExtracts)
{
    registerLabelFonts();
    // A 160 x 120 mm label: four Code 128 symbols (40 x 12 mm boxes, turned about their centres)
    // down the left half, four QR codes on the right, and a text turned 30 degrees below.
    const double W = 160, H = 120;
    Json elements = Json::array();
    const int turns[] = {0, 90, 180, 270};
    for (int i = 0; i < 4; ++i) {
        const double column = (i % 2) * 40;
        const double row = (i / 2) * 45;
        elements.push_back(code("barcode", turns[i], (10 + column) / W, (20 + row) / H, 34 / W, 12 / H));
        elements.push_back(
            code("qrcode", turns[i], (95 + column * 0.7) / W, (8 + row * 0.7) / H, 22 / W, 22 / H));
    }
    elements.push_back(Json{{"id", "text"},
                            {"type", "text"},
                            {"x", 90 / W},
                            {"y", 85 / H},
                            {"w", 60 / W},
                            {"h", 12 / H},
                            {"staticText", "Turned thirty degrees"},
                            {"rotation", 30},
                            {"style", {{"fontSize", 14}, {"fontFamily", "Arial"}}}});
    const Template design(Json{{"id", "turned"}, {"width", W}, {"height", H}, {"elements", elements}});
    const QString path = test::exportRollLabel(design);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(test::qpdfProblems(path), QString());

    // The symbols are vector paths: no picture in the file.
    EXPECT_TRUE(test::readPdfImages(path).empty());
    const std::map<std::string, int> values = decodeAll(test::rasterPage(path, 1, 300));
    const auto upright = [](int degrees) { return ((degrees % 360) + 360) % 360; };
    for (const int turn : turns)
        for (const char* prefix : {"C128-", "QR-"}) {
            const std::string value = prefix + std::to_string(turn);
            SCOPED_TRACE(value);
            ASSERT_TRUE(values.count(value));
            // Read at the turn it was drawn with (a linear code reads the same both ways up).
            const int read = upright(values.at(value));
            if (std::string(prefix) == "QR-")
                EXPECT_NEAR(read, turn, 2);
            else
                EXPECT_NEAR(read % 180, turn % 180, 2);
        }

    // Diagonal text comes out of pdftotext in the order it was written (-raw); the page's
    // reading order cuts a diagonal line into pieces.
    const auto run = test::runTool("pdftotext", {"-raw", path, "-"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Turned thirty degrees"))) << run.output.toStdString();
    // The glyphs lie on the turned line: 30 degrees clockwise, down the page as it goes right.
    const auto boxes = test::runTool("pdftotext", {"-raw", "-bbox", path, "-"});
    const QRegularExpression glyph(QStringLiteral(
        R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(\S+)</word>)re"));
    std::vector<QPointF> centres;
    for (auto it = glyph.globalMatch(boxes.output); it.hasNext();) {
        const auto m = it.next();
        centres.emplace_back((m.captured(1).toDouble() + m.captured(3).toDouble()) / 2,
                             (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2);
    }
    ASSERT_GE(centres.size(), 2u);
    const QPointF along = centres.back() - centres.front();
    EXPECT_NEAR(along.y() / along.x(), std::tan(30 * std::numbers::pi / 180), 0.03);
}

} // namespace
} // namespace tagsmith
