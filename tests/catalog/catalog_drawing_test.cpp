#include "catalog/template_catalog.h"
#include "catalog/template_thumbnails.h"

#include "log_capture.h"
#include "render/barcode_decode.h"
#include "render/barcode_formats.h"
#include "render/barcode_symbol.h"
#include "render/label_fonts.h"
#include "render/label_painter.h"
#include "render/text_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tagsmith;

namespace {

class CatalogDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerLabelFonts(); }
};

QRectF boxOf(const Template& t, const TemplateElement& e)
{
    return QRectF(e.x() * t.width(), e.y() * t.height(), e.w() * t.width(), e.h() * t.height());
}

bool isRoundDesign(const Template& t)
{
    const auto sheet = t.suggestedLayout();
    return sheet && sheet->paper && sheet->paper->isRound();
}

// The words of a text as the wrapping sees them (line breaks and spaces separate).
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[ \r\n]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// A text fits when its lines, one line height apart, hold their em boxes inside the element
// box, no line is wider than the box and no word had to be broken.
void expectTextFits(const Template& t, const TemplateElement& e, const ProductRow& row)
{
    const QString value = QString::fromStdString(elementTextValue(e, &row));
    if (value.isEmpty())
        return;
    const auto style = e.style();
    const double sizeMm = style.fontSize().value_or(12) / kPointsPerMm;
    const QFont font = labelFont(resolveFontFamily(e), sizeMm, style.fontWeight() == "bold");
    const QRectF box = boxOf(t, e);
    const TextBlockLayout layout =
        layoutTextBlock(value, font, sizeMm, box, verticalAlignFrom(style.verticalAlign()));
    const QFontMetricsF metrics(font);
    const double blockMm = (layout.lines.size() - 1) * layout.lineHeightMm + sizeMm;
    EXPECT_LE(blockMm, box.height() + 0.01)
        << e.id() << ": " << layout.lines.size() << " lines of \"" << value.toStdString() << "\"";
    double top = box.top() + layout.firstBaselineMm - kFirstBaselineFactor * sizeMm;
    for (const QString& line : layout.lines) {
        const double widthMm = metrics.horizontalAdvance(line) / kTextUnitsPerMm;
        EXPECT_LE(widthMm, box.width() + 0.01) << e.id() << ": \"" << line.toStdString() << "\"";
        if (isRoundDesign(t)) {
            // Round labels are cut to the ellipse: every corner of the line must stay inside.
            const auto align = horizontalAlignFrom(style.textAlign());
            const double left = align == HorizontalAlign::Left    ? box.left()
                                : align == HorizontalAlign::Right ? box.right() - widthMm
                                                                  : box.center().x() - widthMm / 2;
            for (const double y : {top, top + sizeMm})
                for (const double x : {left, left + widthMm}) {
                    const double dx = (x - t.width() / 2) / (t.width() / 2);
                    const double dy = (y - t.height() / 2) / (t.height() / 2);
                    EXPECT_LE(dx * dx + dy * dy, 1.0) << e.id() << ": \"" << line.toStdString() << "\"";
                }
        }
        top += layout.lineHeightMm;
    }
    EXPECT_EQ(wordsOf(layout.lines.join(QLatin1Char(' '))), wordsOf(value))
        << e.id() << ": a word was broken";
}

// The text a scanner reads for a value: GS1 brackets, group separators, spaces and hyphens
// are not part of the data.
std::string comparable(std::string text)
{
    std::erase_if(text, [](char c) { return c == '(' || c == ')' || c == ' ' || c == '-' || c == '\x1d'; });
    return text;
}

// What a scanner reports for a value a design encodes.
std::string expectedScan(const std::string& symbology, const std::string& value)
{
    // Book numbers print as their EAN-13 (the add-on is a second symbol).
    static const std::map<std::string, std::string> bookland = {
        {"978-1-56581-231-4 90000", "9781565812314"},
        {"979-0-2605-3211-3", "9790260532113"},
        {"0311-175X 00 17", "9770311175001"},
    };
    if (const auto it = bookland.find(value); it != bookland.end())
        return it->second;
    if (symbology == "rationalizedCodabar") // start and stop characters are not data
        return value.substr(1, value.size() - 2);
    if (symbology == "qrcode")
        return value;
    // DataBar other than Expanded carries only a GTIN, which the scanner reports without (01).
    if (symbology.rfind("databar", 0) == 0 && symbology.rfind("databarexpanded", 0) != 0 &&
        value.rfind("(01)", 0) == 0)
        return comparable(value.substr(4));
    return comparable(value);
}

// A symbology no decoder on this machine reads (GS1 DataBar Limited): the symbol is checked by
// encoding only.
bool decoderReads(const std::string& symbology)
{
    return symbology != "databarlimited";
}

QImage paintRegion(const Template& t, const ProductRow& row, const QRectF& regionMm, double pxPerMm)
{
    QImage image(int(regionMm.width() * pxPerMm), int(regionMm.height() * pxPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pxPerMm, pxPerMm);
    painter.translate(-regionMm.topLeft());
    LabelPaintOptions options;
    if (isRoundDesign(t))
        options.paper.json["shape"] = "round";
    paintLabel(painter, t, row, options);
    return image;
}

} // namespace

TEST_F(CatalogDrawing, EveryTextFitsItsBoxWithTheSampleRow)
{
    for (const Template& t : systemTemplates()) {
        SCOPED_TRACE(t.id());
        for (const auto& e : t.elements()) {
            if (e.type() == "text")
                expectTextFits(t, e, sampleProductRow());
        }
    }
}

TEST_F(CatalogDrawing, ElementsStayOnTheLabelAndDoNotCollide)
{
    // The one overlap the Promo Red design was drawn with: its name runs into the price's box.
    const std::set<std::pair<std::string, std::string>> intended = {{"promo-red", "name/price"}};
    for (const Template& t : systemTemplates()) {
        SCOPED_TRACE(t.id());
        const QRectF label(0, 0, t.width(), t.height());
        std::vector<std::pair<std::string, QRectF>> placed;
        for (const auto& e : t.elements()) {
            const QRectF box = boxOf(t, e);
            EXPECT_TRUE(label.adjusted(-0.01, -0.01, 0.01, 0.01).contains(box)) << e.id();
            if (e.type() == "shape")
                continue; // shapes are backgrounds, frames and rules under the content
            for (const auto& [other, otherBox] : placed) {
                const QRectF common = box.intersected(otherBox);
                if (common.width() > 0.05 && common.height() > 0.05) {
                    EXPECT_TRUE(intended.count({t.id(), other + "/" + e.id()})) << other << " and " << e.id();
                }
            }
            placed.emplace_back(e.id(), box);
        }
    }
}

TEST_F(CatalogDrawing, EveryDesignDrawsWithoutABarcodeError)
{
    test::LogCapture log;
    for (const Template& t : systemTemplates()) {
        SCOPED_TRACE(t.id());
        for (const auto& e : t.elements()) {
            if (e.type() != "barcode" && e.type() != "qrcode")
                continue;
            const std::string symbology = resolveSymbology(e.type(), e.barcodeFormat()).value_or("code128");
            const std::string value = resolveBarcodeValue(e, &sampleProductRow(), "12345678");
            const auto symbol =
                encodeSymbol(buildSymbolRequest(e, symbology, normalizeBarcodeValue(symbology, value)));
            ASSERT_TRUE(symbol.ok()) << e.id() << ": " << symbol.error().message.toStdString();
            EXPECT_FALSE(symbol->result.usedFallback) << e.id();
        }
        paintRegion(t, sampleProductRow(), QRectF(0, 0, t.width(), t.height()), 2);
    }
    EXPECT_FALSE(log.contains("Barcode render error")) << log.joined().toStdString();
}

TEST_F(CatalogDrawing, EveryBarcodeScansToItsValue)
{
    for (const Template& t : systemTemplates()) {
        SCOPED_TRACE(t.id());
        for (const auto& e : t.elements()) {
            if (e.type() != "barcode" && e.type() != "qrcode")
                continue;
            const std::string symbology = resolveSymbology(e.type(), e.barcodeFormat()).value_or("code128");
            if (!decoderReads(symbology))
                continue;
            const std::string value = resolveBarcodeValue(e, &sampleProductRow(), "12345678");
            // The element's box with a little of the label around it, at a scanner's 300 dpi.
            const QRectF region =
                boxOf(t, e).adjusted(-1, -1, 1, 1).intersected(QRectF(0, 0, t.width(), t.height()));
            const auto decoded = test::decodeBarcode(paintRegion(t, sampleProductRow(), region, 300 / 25.4));
            ASSERT_TRUE(decoded) << e.id() << " (" << symbology << ") did not scan";
            const std::string expected = expectedScan(symbology, value);
            const std::string scanned = symbology == "qrcode" ? decoded->text : comparable(decoded->text);
            EXPECT_EQ(scanned, expected) << e.id();
        }
    }
}

TEST_F(CatalogDrawing, ThumbnailsShowTheDesignAndAreDrawnOncePerContentAndSize)
{
    ThumbnailCache cache;
    for (const Template& t : systemTemplates()) {
        SCOPED_TRACE(t.id());
        const QImage image = cache.thumbnail(t, 150, 2);
        EXPECT_EQ(image.width(), 300);
        EXPECT_NEAR(image.height(), 300 * t.height() / t.width(), 2);
        // Something besides the label's own fill was drawn.
        const QRgb fill = image.pixel(image.width() / 2, 1);
        qsizetype marked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                marked += qAbs(qGray(image.pixel(x, y)) - qGray(fill)) > 60;
        const bool drawn = marked > image.width() * image.height() / 1000;
        EXPECT_TRUE(drawn);
    }
    EXPECT_EQ(cache.count(), qsizetype(systemTemplates().size()));
    const Template standard = *findTemplate("standard");
    const QImage again = cache.thumbnail(standard, 150, 2);
    EXPECT_EQ(cache.count(), qsizetype(systemTemplates().size()));
    cache.thumbnail(standard.merged(Json{{"name", "Edited"}}), 150, 2);
    EXPECT_EQ(cache.count(), qsizetype(systemTemplates().size()) + 1);
    // Round designs are drawn round: the corner stays transparent.
    const QImage round = cache.thumbnail(*findTemplate("avery-94500-compatible"), 100);
    EXPECT_EQ(qAlpha(round.pixel(1, 1)), 0);
}

TEST_F(CatalogDrawing, BarcodeSamplesShowTheirOwnValueOnCards)
{
    const Template ean = *findTemplate("barcode-retail-ean13");
    EXPECT_EQ(thumbnailRowFor(ean).id(), "template-mock-barcode");
    EXPECT_EQ(thumbnailRowFor(*findTemplate("standard")).id(), sampleProductRow().id());
    // The sample row's sku would replace a field-less barcode's value; the mock row does not.
    const auto element = ean.elements()[1];
    const ProductRow mock = thumbnailRowFor(ean);
    EXPECT_EQ(resolveBarcodeValue(element, &mock, "12345678"), "9520123456788");
}
