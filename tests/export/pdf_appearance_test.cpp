// The export's pages look as the same sheet drawn by Qt's own PDF writer looks, which is what
// the export wrote before it had a paint engine of its own: both are rasterised at 300 dpi and
// may differ by antialiasing only.

#include "catalog/template_catalog.h"
#include "export/pdf_document.h"
#include "export/pdf_export.h"
#include "export/sheet_page_painter.h"
#include "export_fixtures.h"
#include "pdf_probe.h"
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

constexpr int kDpi = 300;

// Qt's writer, drawing the sheet as the export did until it drew onto a device of its own.
QString drawnByQt(const SheetPageContent& content)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        const QSizeF page = content.geometry.pageMm;
        const bool landscape = page.width() > page.height();
        writer.setPageLayout(QPageLayout(
            QPageSize(landscape ? page.transposed() : page, QPageSize::Millimeter, {}, QPageSize::ExactMatch),
            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
            QPageLayout::Millimeter));
        QPainter painter(&writer);
        const double unitsPerMm = writer.resolution() / 25.4;
        painter.setTransform(QTransform::fromScale(unitsPerMm, unitsPerMm));
        paintSheetPage(painter, content, 0);
    }
    return test::writeTempFile(buffer.data(), QStringLiteral("qt.pdf"));
}

// The page scaled down three times (each pixel the mean of nine), so that a glyph's edge
// drawn a fraction of a pixel aside counts for a third of what it did.
QImage reduced(const QImage& page)
{
    QImage out(page.width() / 3, page.height() / 3, QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int sum = 0;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx)
                    sum += page.constScanLine(3 * y + dy)[3 * x + dx];
            out.scanLine(y)[x] = uchar(sum / 9);
        }
    }
    return out;
}

// Pixels of `b` further than `tolerance` outside the range of `a`'s 3 x 3 neighbourhood:
// what antialiasing and a shift of a pixel cannot explain.
int pixelsOutside(const QImage& a, const QImage& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            int low = 255, high = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int yy = std::clamp(y + dy, 0, a.height() - 1),
                              xx = std::clamp(x + dx, 0, a.width() - 1);
                    low = std::min<int>(low, a.constScanLine(yy)[xx]);
                    high = std::max<int>(high, a.constScanLine(yy)[xx]);
                }
            }
            const int value = b.constScanLine(y)[x];
            if (value < low - tolerance || value > high + tolerance)
                ++count;
        }
    }
    return count;
}

TEST(PdfAppearance, BuiltInDesignsLookAsQtsWriterDrewThem)
{
    registerLabelFonts();
    // Text on dark and coloured grounds, barcodes and a QR code in boxes that clip, pictures,
    // round labels, a tent card, dashed and rounded borders, a two-dimensional GS1 label.
    const std::vector<std::string> sample = {"address-standard",    "asset-black-industrial",
                                             "asset-logo-qr",       "asset-round-power-drive",
                                             "gs1-128-batch-label", "place-card-tent",
                                             "concert-ticket-stub", "promo-red",
                                             "warehouse-qr",        "bakery-label"};
    for (const std::string& id : sample) {
        SCOPED_TRACE(id);
        const auto design = findTemplate(id);
        ASSERT_TRUE(design && design->id() == id);
        Json paper = {
            {"size", "custom"}, {"width", 2 * design->width() + 30}, {"height", 2 * design->height() + 30}};
        if (id == "bakery-label" || id == "asset-round-power-drive")
            paper["shape"] = "round";
        const PrintSettings sheet = test::sheetFor(*design, paper, 2, 2);
        const ProductList rows(4, sampleProductRow());

        PdfExportRequest request;
        request.products = rows;
        request.options.customTemplate = *design;
        request.options.paper = sheet;
        const auto exported = generatePriceTagPDF(request);
        ASSERT_TRUE(exported.ok()) << exported.error().message.toStdString();
        const QString ours = test::writeTempFile(exported->bytes, QStringLiteral("ours.pdf"));

        PictureCache pictures;
        preloadPictures(*design, rows, &pictures);
        const QString qt =
            drawnByQt(makeSheetPageContent(*design, rows, sheet, CutLineStyle::Corner, &pictures, true));

        const QImage a = test::rasterPage(qt, 1, kDpi), b = test::rasterPage(ours, 1, kDpi);
        ASSERT_FALSE(a.isNull());
        // Qt's page is whole points, ours exact: a few pixels more or less at the far edges.
        ASSERT_LE(std::abs(a.width() - b.width()) + std::abs(a.height() - b.height()), 10);
        const QSize common = a.size().boundedTo(b.size());
        const QImage ra = reduced(a.copy(QRect(QPoint(), common))),
                     rb = reduced(b.copy(QRect(QPoint(), common)));
        // A missing bar or glyph is hundreds of pixels; edges a fraction of a pixel apart
        // are a few dozen on a whole page.
        const int limit = ra.width() * ra.height() / 2000;
        EXPECT_LE(pixelsOutside(ra, rb, 48), limit);
        EXPECT_LE(pixelsOutside(rb, ra, 48), limit);
    }
}

} // namespace
} // namespace tagsmith
