/*
 * Checks how separately drawn parts are joined into one PDF document: page boxes, page order,
 * pictures, fonts and failures. A test draws its parts into temporary files, joins them and
 * examines the result with PDF tools. The same PdfFonts object goes through the drawing of all
 * parts and then into the join, which is how the parts come to share their fonts. A part has to be
 * finished and flushed before the join, which is given the name of its file.
 */
#include "export/pdf_document.h"
#include "export/pdf_fonts.h"
#include "export/pdf_paint_device.h"
#include "export/pdf_part.h"
#include "pdf_probe.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <memory>

namespace tagsmith {
namespace {

using test::PdfInfo;

// A part as the export's drawing threads write it: `pages` pages, each with its text and, if
// given, a picture.
struct Part {
    // file stands before part so that part, which is built on it, is destroyed first. Both are
    // held by pointer, so moving a Part into a vector leaves the file object where it is.
    std::unique_ptr<QTemporaryFile> file = std::make_unique<QTemporaryFile>();
    std::unique_ptr<PdfPart> part;
};

Part drawnPart(PdfFonts& fonts, QSizeF sizeMm, int pages, const QString& prefix = QStringLiteral("Page"),
               const QImage& picture = {})
{
    Part drawn;
    drawn.file->open();
    drawn.part = std::make_unique<PdfPart>(*drawn.file);
    {
        // This scope ends the painter first and then the device, so the drawing is complete before
        // the file is flushed.
        PdfPageDevice device(sizeMm, *drawn.part, fonts);
        QPainter painter(&device);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        for (int page = 0; page < pages; ++page) {
            // The device starts out on its first page, so three pages need two calls; a call for
            // page 0 would leave an empty page in front.
            if (page > 0)
                device.newPage();
            painter.drawText(QPointF(10, 30), QStringLiteral("%1 %2").arg(prefix).arg(page + 1));
            if (!picture.isNull())
                painter.drawImage(QRectF(10, 40, 20, 10), picture);
        }
    }
    // Pushes buffered bytes out to the file, because the join gets it by name and not through this
    // object.
    drawn.file->flush();
    return drawn;
}

// Writes the document of the parts into a file of its own.
Result<QString> join(const std::vector<Part>& parts, const PdfFonts& fonts, QSizeF mm)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    out.write("kept"); // the document follows what the device already holds
    // The parts are asked for by index, and their place in the vector is their place in the
    // document.
    const Status joined = writePdfDocument(
        parts.size(),
        [&](std::size_t i) {
            return PdfPartFile{parts[i].part.get(), parts[i].file->fileName()};
        },
        fonts, mm, out);
    if (!joined)
        return joined.error();
    EXPECT_EQ(out.data().left(4), "kept");
    // The four leading bytes are cut off again, so the offsets inside the document must count from
    // where it starts and not from the start of the device.
    return test::writeTempFile(out.data().mid(4));
}

TEST(PdfDocument, SetsExactBoxesOnEveryPageAndAsksForNoScaling)
{
    struct Case {
        QSizeF mm;
        int pages;
    };
    // Covers a small label, a sheet of paper, a page wider than high and a size with fractions of
    // a millimetre.
    for (const auto& c :
         {Case{{60, 40}, 3}, Case{{215.9, 279.4}, 2}, Case{{297, 210}, 1}, Case{{41.276, 41.276}, 1}}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 mm").arg(c.mm.width()).arg(c.mm.height()).toStdString());
        PdfFonts fonts;
        std::vector<Part> parts;
        parts.push_back(drawnPart(fonts, c.mm, c.pages));
        const auto fixed = join(parts, fonts, c.mm);
        ASSERT_TRUE(fixed.ok()) << fixed.error().message.toStdString();
        const QString path = *fixed;
        EXPECT_EQ(test::qpdfProblems(path), QString());
        const PdfInfo info = test::readPdfInfo(path);
        EXPECT_EQ(info.pages, c.pages);
        ASSERT_EQ(static_cast<int>(info.boxes.size()), c.pages);
        for (const auto& page : info.boxes) {
            // The tolerance is tight enough to notice rounding to whole points: 60 mm is 170.08
            // points, and a page of 170 points would be 59.97 mm wide, 0.03 mm off. Rounding to
            // two decimals of a point costs less than 0.002 mm.
            for (const auto& box : {page.mediaBox, page.trimBox}) {
                EXPECT_DOUBLE_EQ(box.left(), 0);
                EXPECT_DOUBLE_EQ(box.top(), 0);
                // pdfinfo prints two decimals of a point.
                EXPECT_NEAR(test::pointsToMm(box.width()), c.mm.width(), 0.005);
                EXPECT_NEAR(test::pointsToMm(box.height()), c.mm.height(), 0.005);
            }
        }
        EXPECT_TRUE(info.printScalingNone);
        // The text is there as text.
        const auto words = test::readPdfWords(path);
        // Each page shows two words, the prefix and the page's number within its part.
        EXPECT_EQ(words.size(), static_cast<size_t>(2 * c.pages));
    }
}

TEST(PdfDocument, JoinsPartsInOrderEachWithItsOwnPicturesAndTheFontsOnce)
{
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(30, 30, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QSizeF mm(60, 40);
    PdfFonts fonts;
    std::vector<Part> parts;
    // The first and third parts have pictures of different sizes and the second has none, so a
    // mix-up between parts would show.
    parts.push_back(drawnPart(fonts, mm, 2, QStringLiteral("First"), red));
    parts.push_back(drawnPart(fonts, mm, 1, QStringLiteral("Second")));
    parts.push_back(drawnPart(fonts, mm, 3, QStringLiteral("Third"), blue));
    const auto joined = join(parts, fonts, mm);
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
    // Pages count from 0 here, while the numbers in the text start again at 1 in each part:
    // "2:Second 2:1" is the third page of the document and the first of its part.
    EXPECT_EQ(text.join(u' '), "0:First 0:1 1:First 1:2 2:Second 2:1 3:Third 3:1 4:Third 4:2 5:Third 5:3");

    // Each part's picture is stored once and drawn on each of its pages.
    const auto images = test::readPdfImages(path);
    // Two pages of the first part and three of the third make five drawings. Pages count from 1 in
    // this list, so the missing 3 is the part without a picture.
    ASSERT_EQ(images.size(), 5u);
    std::vector<int> pages;
    for (const auto& image : images)
        pages.push_back(image.page);
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 4, 5, 6}));
    // Equal object numbers mean that the pages refer to one stored picture. Entry 2 is the first
    // page of the third part, so its width is that of the blue picture.
    EXPECT_EQ(images[0].object, images[1].object);
    EXPECT_EQ(images[2].object, images[4].object);
    EXPECT_NE(images[0].object, images[2].object);
    EXPECT_EQ(images[2].width, 30);
}

TEST(PdfDocument, FontsAreEmbeddedOnceAsSubsetsForTheWholeDocument)
{
    PdfFonts fonts;
    std::vector<Part> parts;
    parts.push_back(drawnPart(fonts, {60, 40}, 1, QStringLiteral("First")));
    parts.push_back(drawnPart(fonts, {60, 40}, 1, QStringLiteral("Second")));
    const auto joined = join(parts, fonts, {60, 40});
    ASSERT_TRUE(joined.ok()) << joined.error().message.toStdString();
    // Empty pieces are dropped so that the line break at the end of the output does not count as a
    // line.
    const auto listed = test::runTool("pdffonts", {*joined}).output.split(u'\n', Qt::SkipEmptyParts);
    // A heading of two lines, then one line a font: "ABCDEF+LiberationSans CID TrueType
    // Identity-H yes yes yes ...".
    ASSERT_EQ(listed.size(), 3) << listed.join(u'\n').toStdString();
    // Six capitals and a plus sign in front of the name mark a subset of a font. One such line for
    // two parts shows that they share it.
    EXPECT_TRUE(listed[2].contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+LiberationSans "))))
        << listed[2].toStdString();
    // The three columns say that the font is embedded, is a subset and has a map back to Unicode.
    EXPECT_TRUE(listed[2].contains(QRegularExpression(QStringLiteral("yes +yes +yes"))));
}

TEST(PdfDocument, APartThatCannotBeReadStopsTheDocument)
{
    PdfFonts fonts;
    std::vector<Part> parts;
    parts.push_back(drawnPart(fonts, {60, 40}, 2));
    // A page without width is refused although the part is good, and so is a document without
    // parts.
    EXPECT_FALSE(join(parts, fonts, {0, 40}).ok());
    EXPECT_FALSE(join({}, fonts, {60, 40}).ok());
    // The part's file is shorter than its streams say.
    parts[0].file->resize(10);
    // The part still remembers the streams it wrote, but its file now ends after 10 bytes, so the
    // join has to notice the short read and return an error instead of a damaged document.
    const auto cut = join(parts, fonts, {60, 40});
    ASSERT_FALSE(cut.ok());
    EXPECT_TRUE(cut.error().message.contains(QStringLiteral("cannot read a part")))
        << cut.error().message.toStdString();
}

} // namespace
} // namespace tagsmith
