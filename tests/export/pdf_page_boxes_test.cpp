#include "export/pdf_page_boxes.h"
#include "pdf_probe.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

using test::PdfInfo;

QByteArray qtPdf(QSizeF sizeMm, int pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        const bool landscape = sizeMm.width() > sizeMm.height();
        const QPageSize pageSize(landscape ? sizeMm.transposed() : sizeMm, QPageSize::Millimeter, {},
                                 QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(), QPageLayout::Millimeter));
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.drawText(QPointF(100, 300), QStringLiteral("Page %1").arg(page + 1));
        }
    }
    return buffer.data();
}

TEST(PdfPageBoxes, QtAloneRoundsThePageToWholePoints)
{
    // The fault the pass exists for: 60 x 40 mm comes out 170 x 113 pt.
    const auto info = test::readPdfInfo(test::writeTempFile(qtPdf({60, 40}, 1)));
    ASSERT_EQ(info.boxes.size(), 1u);
    EXPECT_NE(info.boxes[0].mediaBox.height(), 40 * kPdfPointsPerMm);
    EXPECT_FALSE(info.printScalingNone);
}

TEST(PdfPageBoxes, SetsExactBoxesOnEveryPageAndAsksForNoScaling)
{
    struct Case {
        QSizeF mm;
        int pages;
    };
    for (const auto& c :
         {Case{{60, 40}, 3}, Case{{215.9, 279.4}, 2}, Case{{297, 210}, 1}, Case{{41.276, 41.276}, 1}}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 mm").arg(c.mm.width()).arg(c.mm.height()).toStdString());
        const auto fixed = fixPageBoxesForPrinting(qtPdf(c.mm, c.pages), c.mm);
        ASSERT_TRUE(fixed.ok()) << fixed.error().message.toStdString();
        const auto path = test::writeTempFile(*fixed);
        EXPECT_EQ(test::qpdfProblems(path), QString());
        const PdfInfo info = test::readPdfInfo(path);
        EXPECT_EQ(info.pages, c.pages);
        ASSERT_EQ(static_cast<int>(info.boxes.size()), c.pages);
        for (const auto& page : info.boxes) {
            for (const auto& box : {page.mediaBox, page.trimBox}) {
                EXPECT_DOUBLE_EQ(box.left(), 0);
                EXPECT_DOUBLE_EQ(box.top(), 0);
                // pdfinfo prints two decimals of a point.
                EXPECT_NEAR(test::pointsToMm(box.width()), c.mm.width(), 0.005);
                EXPECT_NEAR(test::pointsToMm(box.height()), c.mm.height(), 0.005);
            }
        }
        EXPECT_TRUE(info.printScalingNone);
        // The text Qt drew is still there.
        const auto words = test::readPdfWords(path);
        EXPECT_EQ(words.size(), static_cast<size_t>(2 * c.pages));
    }
}

TEST(PdfPageBoxes, RejectsWhatIsNotAPdf)
{
    EXPECT_FALSE(fixPageBoxesForPrinting("not a pdf", {60, 40}).ok());
    EXPECT_FALSE(fixPageBoxesForPrinting(qtPdf({60, 40}, 1), {0, 40}).ok());
}

} // namespace
} // namespace tagsmith
