// Fitted texts read back from the exported PDF with poppler: the font sizes the fitting chose,
// real text, ink inside the box, centred lines on the centre; and the sheet preview at 300 dpi
// shows the same sizes and line breaks as the PDF rasterised at 300 dpi.

#include "export/pdf_export.h"
#include "export/sheet_page_painter.h"
#include "export_fixtures.h"
#include "pdf_probe.h"
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace tagsmith {
namespace {

// The 40 x 10 mm box (no padding) of Liberation Sans 12 pt, down to 6 pt, two lines, "…".
const QRectF kBox(10, 10, 40, 10); // on a 60 x 30 mm page, one label a page

Template fittedDesign()
{
    return Template(Json{{"id", "fit"},
                         {"name", "Fit"},
                         {"width", 40},
                         {"height", 10},
                         {"background", {{"color", "#ffffff"}}},
                         {"elements", Json::array({{{"id", "name"},
                                                    {"type", "text"},
                                                    {"x", 0},
                                                    {"y", 0},
                                                    {"w", 1},
                                                    {"h", 1},
                                                    {"field", "name"},
                                                    {"style",
                                                     {{"fontFamily", "Liberation Sans"},
                                                      {"fontSize", 12},
                                                      {"textAlign", "center"},
                                                      {"fit", "shrink"},
                                                      {"minFontSize", 6},
                                                      {"maxLines", 2},
                                                      {"overflow", "ellipsis"}}}}})}});
}

const std::vector<std::string>& names()
{
    static const std::vector<std::string> texts = {
        "Milk", "Organic whole milk 1 L", "Organic whole milk, lactose free, from grass fed cows, 1 L",
        std::string(
            "Organic whole milk, lactose free, from grass fed cows on green Alpine meadows, pasteurised, "
            "homogenised, 3.5 % fat, 1 litre")
            .substr(0, 120)};
    return texts;
}

ProductList rows()
{
    ProductList list;
    for (std::size_t i = 0; i < names().size(); ++i)
        list.push_back(ProductRow{Json{{"id", std::to_string(i)}, {"name", names()[i]}}});
    return list;
}

PrintSettings sheet(const Template& design)
{
    return test::sheetFor(design, {{"size", "Custom"}, {"width", 60}, {"height", 30}}, 1, 1, 1,
                          {{"marginTop", kBox.top()},
                           {"marginLeft", kBox.left()},
                           {"marginRight", 10},
                           {"marginBottom", 10},
                           {"gapX", 0},
                           {"gapY", 0}});
}

QString exportedPdf()
{
    const Template design = fittedDesign();
    PdfExportRequest request;
    request.products = rows();
    request.options.customTemplate = design;
    request.options.paper = sheet(design);
    request.options.cutLines = CutLineStyle::None;
    const auto exported = generatePriceTagPDF(request);
    EXPECT_TRUE(exported.ok()) << exported.error().message.toStdString();
    EXPECT_EQ(exported->pageCount, int(names().size()));
    return test::writeTempFile(exported->bytes, QStringLiteral("fitted.pdf"));
}

// The words of one page by line, top to bottom.
std::vector<std::vector<test::PdfWord>> linesOfPage(const std::vector<test::PdfWord>& words, int page)
{
    std::map<long, std::vector<test::PdfWord>> lines;
    for (const auto& word : words)
        if (word.page == page)
            lines[std::lround(word.boxMm.top() * 10)].push_back(word);
    std::vector<std::vector<test::PdfWord>> out;
    for (auto& [top, line] : lines) {
        std::sort(line.begin(), line.end(),
                  [](const auto& a, const auto& b) { return a.boxMm.left() < b.boxMm.left(); });
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(PdfTextFit, TheFittedSizesLinesAndEllipsisReadBackFromThePdf)
{
    registerLabelFonts();
    const QString pdf = exportedPdf();
    const auto words = test::readPdfWords(pdf);
    constexpr int kDpi = 1200;
    const auto fitted = labelTexts(fittedDesign(), rows()[2]);
    ASSERT_EQ(fitted.size(), 1);
    const double rule = fitted.front().layout.fontSizePt;
    EXPECT_NEAR(rule, 8.5, 0.25); // "about 8.5 pt"
    const double expected[] = {12, 12, rule, 6};

    // A word's box is the font's ascent to descent at its size: the first page is 12 pt.
    const auto firstPage = linesOfPage(words, 0);
    ASSERT_FALSE(firstPage.empty());
    const double height12 = firstPage.front().front().boxMm.height();
    for (int page = 0; page < int(names().size()); ++page) {
        SCOPED_TRACE(names()[std::size_t(page)]);
        const auto lines = linesOfPage(words, page);
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), 2);
        QStringList text;
        for (const auto& line : lines) {
            for (const auto& word : line) {
                EXPECT_NEAR(12 * word.boxMm.height() / height12, expected[page], 0.02)
                    << word.text.toStdString();
                text.append(word.text);
            }
            // Centred lines sit on the box's centre.
            const double left = line.front().boxMm.left(), right = line.back().boxMm.right();
            EXPECT_NEAR((left + right) / 2, kBox.center().x(), 0.1);
        }
        // Real text: the row's words (the last cut short by the ellipsis).
        const QString joined = text.join(' ');
        const QString name = QString::fromStdString(names()[std::size_t(page)]);
        if (page < 3) {
            EXPECT_EQ(joined, name);
        } else {
            ASSERT_TRUE(joined.endsWith(QChar(0x2026))) << joined.toStdString();
            EXPECT_TRUE(name.startsWith(joined.chopped(1))) << joined.toStdString();
        }
        // The ink of every glyph lies inside the box.
        const QImage image = test::rasterPage(pdf, page + 1, kDpi);
        ASSERT_FALSE(image.isNull());
        const auto ink = test::inkBoundsMm(image, kDpi, kBox.adjusted(-5, -5, 5, 5));
        ASSERT_TRUE(ink);
        EXPECT_TRUE(kBox.adjusted(-0.1, -0.1, 0.1, 0.1).contains(*ink))
            << ink->x() << " " << ink->y() << " " << ink->right() << " " << ink->bottom();
    }
    // The first size really is the font's height at 12 pt (ascent to descent, 1.117 em).
    EXPECT_NEAR(height12, test::pointsToMm(12 * (1854 + 434) / 2048.0), 0.05);
}

namespace {

// Bands of rows with ink across the label, top to bottom: each the box its ink covers.
std::vector<QRect> inkLines(const QImage& page, int dpi)
{
    const double px = dpi / 25.4;
    const QRect area =
        QRectF(kBox.x() * px, kBox.y() * px, kBox.width() * px, kBox.height() * px).toAlignedRect();
    std::vector<QRect> bands;
    QRect band;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        int left = INT_MAX, right = -1;
        if (y <= area.bottom())
            for (int x = area.left(); x <= area.right(); ++x)
                if (page.constScanLine(y)[x] < 160) {
                    left = std::min(left, x);
                    right = x;
                }
        if (right >= 0) {
            band = band.isNull() ? QRect(left, y, right - left + 1, 1)
                                 : band.united(QRect(left, y, right - left + 1, 1));
        } else if (!band.isNull()) {
            bands.push_back(band);
            band = QRect();
        }
    }
    return bands;
}

} // namespace

TEST(PdfTextFit, ThePreviewShowsTheSizesAndBreaksOfThePdf)
{
    registerLabelFonts();
    constexpr int kDpi = 300;
    const QString pdf = exportedPdf();
    const Template design = fittedDesign();
    const ProductList labels = rows();
    PictureCache pictures;
    const auto content = makeSheetPageContent(design, labels, sheet(design), CutLineStyle::None, &pictures);
    for (int page = 0; page < int(labels.size()); ++page) {
        SCOPED_TRACE(names()[std::size_t(page)]);
        const QImage preview =
            renderSheetPageImage(content, page, kDpi / 25.4, 1).convertToFormat(QImage::Format_Grayscale8);
        const QImage printed = test::rasterPage(pdf, page + 1, kDpi);
        ASSERT_FALSE(printed.isNull());
        ASSERT_LE(std::abs(preview.width() - printed.width()), 1);
        const auto shown = inkLines(preview, kDpi), drawn = inkLines(printed, kDpi);
        ASSERT_EQ(shown.size(), drawn.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // A quarter point is 3 % of a line's width (a dozen pixels); a break moves a word.
            EXPECT_NEAR(shown[i].left(), drawn[i].left(), 2) << i;
            EXPECT_NEAR(shown[i].right(), drawn[i].right(), 2) << i;
            EXPECT_NEAR(shown[i].top(), drawn[i].top(), 2) << i;
            EXPECT_NEAR(shown[i].bottom(), drawn[i].bottom(), 2) << i;
        }
    }
}

} // namespace tagsmith
