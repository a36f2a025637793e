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
        const QImage ca = a.copy(QRect(QPoint(), common)), cb = b.copy(QRect(QPoint(), common));
        // A missing bar or glyph is hundreds of pixels; edges a fraction of a pixel apart
        // are a few dozen on a whole page.
        const int limit = (common.width() / 3) * (common.height() / 3) / 2000;
        EXPECT_LE(test::pixelsUnexplained(ca, cb), limit);
        EXPECT_LE(test::pixelsUnexplained(cb, ca), limit);
    }
}

} // namespace
} // namespace tagsmith
