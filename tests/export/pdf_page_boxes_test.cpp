/*
 * Tests the step that turns PDFs drawn by Qt into one print document with exact page boxes and a
 * request for no print scaling. qtPdf makes the input the same way the export does, join saves the
 * parts and passes them to assemblePrintDocument, and the probes then read pages, words and
 * pictures back from the joined file. The first test records what Qt does on its own, so the later
 * ones show what the step adds. Parts keep their order, and bad input has to come back as an
 * error.
 */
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

// A document as the export's drawing threads write it: `pages` pages, each with its text and,
// if given, a picture.
QByteArray qtPdf(QSizeF sizeMm, int pages, const QString& prefix = QStringLiteral("Page"),
                 const QImage& picture = {})
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // QPageSize is given in portrait form and the Landscape orientation swaps it back: 297 x
        // 210 is passed as 210 x 297 and comes out 297 wide. A square page counts as portrait.
        // ExactMatch stops Qt from replacing the size with a standard one that is close.
        const bool landscape = sizeMm.width() > sizeMm.height();
        const QPageSize pageSize(landscape ? sizeMm.transposed() : sizeMm, QPageSize::Millimeter, {},
                                 QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(), QPageLayout::Millimeter));
        // The painter is declared after the writer and so is destroyed first, which ends the
        // document. The buffer is read only after this block, when the PDF is complete.
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            // The writer already starts on a page, so 3 pages need only 2 calls; a call before the
            // first would leave a blank sheet in front.
            if (page > 0)
                writer.newPage();
            painter.drawText(QPointF(100, 300), QStringLiteral("%1 %2").arg(prefix).arg(page + 1));
            if (!picture.isNull())
                painter.drawImage(QRectF(100, 400, 200, 100), picture);
        }
    }
    return buffer.data();
}

// Joins the parts (written to files, as the export writes them) into a file of its own.
Result<QString> join(const std::vector<QByteArray>& parts, QSizeF mm)
{
    std::vector<QString> files;
    for (size_t i = 0; i < parts.size(); ++i)
        files.push_back(test::writeTempFile(parts[i], QStringLiteral("part%1.pdf").arg(i)));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Four bytes stand before the document and are cut off again with mid(4). If the file offsets
    // inside the PDF were counted from the start of the device, they would be 4 too high after the
    // cut and qpdf's check would report them.
    out.write("kept"); // the document follows what the device already holds
    const Status joined = assemblePrintDocument(
        files.size(), [&](std::size_t i) { return files[i]; }, mm, out);
    if (!joined)
        return joined.error();
    return test::writeTempFile(out.data().mid(4));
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
    // The cases cover a wide page, a tall one, a wide one of a standard size and a square one
    // whose sides are not whole points.
    for (const auto& c :
         {Case{{60, 40}, 3}, Case{{215.9, 279.4}, 2}, Case{{297, 210}, 1}, Case{{41.276, 41.276}, 1}}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 mm").arg(c.mm.width()).arg(c.mm.height()).toStdString());
        const auto fixed = join({qtPdf(c.mm, c.pages)}, c.mm);
        ASSERT_TRUE(fixed.ok()) << fixed.error().message.toStdString();
        const QString path = *fixed;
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
        // qtPdf writes two words on a page, the prefix and the number, so 3 pages give 6 words.
        EXPECT_EQ(words.size(), static_cast<size_t>(2 * c.pages));
    }
}

TEST(PdfPageBoxes, JoinsPartsInOrderEachWithItsOwnPicturesAndFonts)
{
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(30, 30, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QSizeF mm(60, 40);
    // Parts of 2, 1 and 3 pages make 6, and the middle one has no picture. The pictures differ in
    // size so that a mix-up between parts shows.
    const std::vector<QByteArray> parts = {qtPdf(mm, 2, QStringLiteral("First"), red),
                                           qtPdf(mm, 1, QStringLiteral("Second")),
                                           qtPdf(mm, 3, QStringLiteral("Third"), blue)};
    const auto joined = join(parts, mm);
    ASSERT_TRUE(joined.ok()) << joined.error().message.toStdString();
    const QString path = *joined;
    EXPECT_EQ(test::qpdfProblems(path), QString());
    const PdfInfo info = test::readPdfInfo(path);
    EXPECT_EQ(info.pages, 6);
    EXPECT_TRUE(info.printScalingNone);
    for (const auto& page : info.boxes)
        EXPECT_NEAR(test::pointsToMm(page.mediaBox.height()), mm.height(), 0.005);

    QStringList text;
    for (const auto& word : test::readPdfWords(path))
        text.append(QStringLiteral("%1:%2").arg(word.page).arg(word.text));
    // Page numbers from the probe start at 0 and run through the joined file, while the drawn
    // numbers start again at 1 in each part. "3:Third 3:1" is thus the fourth page overall and the
    // first of the third part.
    EXPECT_EQ(text.join(u' '), "0:First 0:1 1:First 1:2 2:Second 2:1 3:Third 3:1 4:Third 4:2 5:Third 5:3");

    // Each part's picture is stored once and drawn on each of its pages.
    const auto images = test::readPdfImages(path);
    ASSERT_EQ(images.size(), 5u);
    std::vector<int> pages;
    for (const auto& image : images)
        pages.push_back(image.page);
    // These pages count from 1: red is on 1 and 2, page 3 has none, and blue is on 4 to 6.
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(images[0].object, images[1].object);
    EXPECT_EQ(images[2].object, images[4].object);
    // The parts were written separately and may use the same object numbers, so joining must keep
    // their pictures apart. The width of 30 confirms that the third part still shows the blue one.
    EXPECT_NE(images[0].object, images[2].object);
    EXPECT_EQ(images[2].width, 30);
}

TEST(PdfPageBoxes, RejectsWhatIsNotAPdf)
{
    // Four kinds of bad input: text that is no PDF, a broken part after a good one, a page of zero
    // width and an empty list of parts. The second shows that one bad part fails the whole join.
    EXPECT_FALSE(join({"not a pdf"}, {60, 40}).ok());
    EXPECT_FALSE(join({qtPdf({60, 40}, 1), "%PDF-1.4 cut short"}, {60, 40}).ok());
    EXPECT_FALSE(join({qtPdf({60, 40}, 1)}, {0, 40}).ok());
    EXPECT_FALSE(join({}, {60, 40}).ok());
}

} // namespace
} // namespace tagsmith
