/*
 * Drives generatePriceTagPDF from request to finished file and judges the result from outside,
 * through probe functions that read the PDF back as page boxes, words, image objects and pixels. A
 * typical test builds a design and a sheet, joins them in requestFor, sends the request through
 * exportToFile and compares what it reads with slotRect, which works out the slot grid from the
 * print settings. Label texts are numbered, so a word's page and box show where its label landed.
 * Slots count from 1; a word's page counts from 0, while rasterPage takes pages from 1.
 */
#include "data/image_linking.h"
#include "export/pdf_document.h"
#include "export/pdf_export.h"
#include "export_fixtures.h"
#include "pdf_probe.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrent>

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace tagsmith {
namespace {

using test::nameDesign;
using test::namedRows;
using test::sheetFor;

// Sizes are in millimetres: 215.9 x 279.4 is 8.5 x 11 inches.
const Json kLetter = {{"size", "Letter"}, {"width", 215.9}, {"height", 279.4}};
constexpr double kAveryWidth = 66.675;
constexpr double kAveryHeight = 25.4;

// Sets both the design itself and its id. A test that wants the lookup by id has to clear
// customTemplate first, as the missing-design test does.
PdfExportRequest requestFor(const Template& design, ProductList rows, const PrintSettings& sheet)
{
    PdfExportRequest request;
    request.products = std::move(rows);
    request.options.templateId = design.id();
    request.options.customTemplate = design;
    request.options.paper = sheet;
    return request;
}

// Exports, writes the file, and checks what every written PDF must satisfy.
QString exportToFile(const PdfExportRequest& request, PdfExport* result = nullptr)
{
    const auto pdf = generatePriceTagPDF(request);
    // ASSERT macros need a void function, so the failure is recorded here and the function leaves
    // by its own return. The caller then gets an empty path and its `result` stays untouched.
    EXPECT_TRUE(pdf.ok()) << (pdf.ok() ? "" : pdf.error().message.toStdString());
    if (!pdf.ok())
        return {};
    // Holds for requests without an output device. With one, `bytes` stays empty, so the streaming
    // test calls the exporter directly instead of using this helper.
    EXPECT_EQ(pdf->fileSize, pdf->bytes.size());
    const auto path = test::writeTempFile(pdf->bytes);
    EXPECT_EQ(test::qpdfProblems(path), QString());
    if (result)
        *result = *pdf;
    return path;
}

// Slots run row by row from the top left. With 3 columns, slot 5 gives column 4 % 3 = 1 and row 4
// / 3 = 1, the middle of the second row. The result is in millimetres from the page's top-left
// corner, the same frame as the word boxes.
QRectF slotRect(const PrintSettings& s, int slotNumber)
{
    const int col = (slotNumber - 1) % s.cols, row = (slotNumber - 1) / s.cols;
    return QRectF(s.marginLeft + col * (s.tagWidth + s.gapX), s.marginTop + row * (s.tagHeight + s.gapY),
                  s.tagWidth, s.tagHeight);
}

// The boxes come in points and are compared in millimetres; 0.005 mm is about 0.014 pt. The loop
// covers the pages found in `boxes`, so the page count has to be checked separately by the caller.
void expectPageSize(const test::PdfInfo& info, QSizeF mm)
{
    for (const auto& page : info.boxes) {
        EXPECT_NEAR(test::pointsToMm(page.mediaBox.width()), mm.width(), 0.005);
        EXPECT_NEAR(test::pointsToMm(page.mediaBox.height()), mm.height(), 0.005);
        EXPECT_EQ(page.trimBox, page.mediaBox);
    }
    EXPECT_TRUE(info.printScalingNone);
}

// emplace keeps the first word of a given text and drops later ones, so this suits sheets where
// each label text appears once. Tent cards print each text twice and collect their boxes in
// vectors instead.
std::map<QString, test::PdfWord> wordsByText(const QString& path)
{
    std::map<QString, test::PdfWord> words;
    for (const auto& word : test::readPdfWords(path))
        words.emplace(word.text, word);
    return words;
}

// A visible mark at the top-left corner of a slot, on its left edge 1–4 mm down (the slot
// above, with no gap between rows, has its own marks on the shared top edge).
bool hasCornerMark(const QImage& page, int dpi, const QRectF& slot)
{
    // At 150 dpi a pixel is 0.17 mm, so a strip reaching 0.15 mm to both sides of the edge still
    // catches a line that rounding moved by part of a pixel. Below 128 means darker than middle
    // grey.
    return test::darkestInMm(page, dpi, QRectF(slot.left() - 0.15, slot.top() + 1, 0.3, 3)) < 128;
}

// The last argument of sheetFor here is the start slot. Four slots are left out, so 26 labels fit
// on the first page and the other 14 begin again at slot 1 of the second, where the shift must not
// be repeated.
TEST(PdfExport, StartSlotShiftsTheFirstSheetOnly)
{
    const auto design = nameDesign(kAveryWidth, kAveryHeight);
    const auto sheet = sheetFor(design, kLetter, 10, 3, 5);
    // Pins the geometry that slotRect builds on before any slot is compared. Ten rows of 25.4 mm
    // take 254 of the 279.4 mm, which leaves 12.7 mm above and 12.7 mm below.
    ASSERT_NEAR(sheet.marginLeft, 3.969, 1e-9);
    ASSERT_NEAR(sheet.marginTop, 12.7, 1e-9);
    PdfExport result;
    const auto path = exportToFile(requestFor(design, namedRows(40), sheet), &result);
    EXPECT_EQ(result.pageCount, 2);

    const auto info = test::readPdfInfo(path);
    EXPECT_EQ(info.pages, 2);
    expectPageSize(info, {215.9, 279.4});

    // Labels 1–26 in slots 5–30 of page 1, labels 27–40 in slots 1–14 of page 2, each text
    // inside its own slot.
    const auto words = wordsByText(path);
    for (int label = 1; label <= 40; ++label) {
        SCOPED_TRACE("label " + std::to_string(label));
        const auto it = words.find(QStringLiteral("L%1").arg(label));
        // Has to be fatal: the lines below dereference the iterator, which is not allowed for
        // end().
        ASSERT_NE(it, words.end());
        const int page = label <= 26 ? 0 : 1;
        const int slot = label <= 26 ? label + 4 : label - 26;
        EXPECT_EQ(it->second.page, page);
        EXPECT_TRUE(slotRect(sheet, slot).contains(it->second.boxMm))
            << "slot " << slot << " word at " << it->second.boxMm.x() << "," << it->second.boxMm.y();
    }

    // Cut marks only around printed slots.
    constexpr int dpi = 150;
    const auto first = test::rasterPage(path, 1, dpi);
    const auto second = test::rasterPage(path, 2, dpi);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    for (int slot = 1; slot <= 30; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // Comparing two booleans checks both directions at once: a mark must be there on a printed
        // slot and must be absent on an unprinted one.
        EXPECT_EQ(hasCornerMark(first, dpi, slotRect(sheet, slot)), slot >= 5);
        EXPECT_EQ(hasCornerMark(second, dpi, slotRect(sheet, slot)), slot <= 14);
    }
}

// Six skipped slots and 520 labels take 526 positions, and 526 / 30 rounds up to 18 pages.
// Checking each label's page and slot would reveal parts joined in the wrong order, which the page
// count alone would not.
TEST(PdfExport, LongRunsKeepPrintOrderAcrossThreads)
{
    // 18 pages: drawn in parts on several threads (where there are cores) and joined.
    const auto design = nameDesign(kAveryWidth, kAveryHeight);
    const auto sheet = sheetFor(design, kLetter, 10, 3, 7);
    PdfExport result;
    const auto path = exportToFile(requestFor(design, namedRows(520), sheet), &result);
    EXPECT_EQ(result.pageCount, 18);
    const auto info = test::readPdfInfo(path);
    EXPECT_EQ(info.pages, 18);
    expectPageSize(info, {215.9, 279.4});
    const auto words = wordsByText(path);
    for (int label = 1; label <= 520; ++label) {
        const auto it = words.find(QStringLiteral("L%1").arg(label));
        ASSERT_NE(it, words.end()) << label;
        // Zero-based position over the whole run, counting the 6 skipped slots. Label 24 has
        // position 29, the last slot of page 0; label 25 has position 30, so page 1 and slot 1.
        const int position = label - 1 + 6;
        EXPECT_EQ(it->second.page, position / 30) << label;
        EXPECT_TRUE(slotRect(sheet, position % 30 + 1).contains(it->second.boxMm)) << label;
    }
}

TEST(PdfExport, AnOutputDeviceReceivesTheWholeDocumentAndNoBytesAreKept)
{
    const auto design = nameDesign(kAveryWidth, kAveryHeight);
    const auto sheet = sheetFor(design, kLetter, 10, 3);
    QTemporaryDir folder;
    // Declared after the folder, so the file is destroyed first and the folder can then be
    // removed. It must be open for writing before the export and stay alive until the export
    // returns.
    QFile file(folder.filePath("streamed.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    auto request = requestFor(design, namedRows(600), sheet);
    request.output = &file;
    const auto pdf = generatePriceTagPDF(request);
    ASSERT_TRUE(pdf.ok()) << pdf.error().message.toStdString();
    // Closing flushes what QFile still buffers. The size check and the external tools, which open
    // the file by name, need it complete on disk.
    file.close();
    EXPECT_TRUE(pdf->bytes.isEmpty());
    EXPECT_EQ(pdf->fileSize, file.size());
    EXPECT_EQ(test::qpdfProblems(file.fileName()), QString());
    const auto info = test::readPdfInfo(file.fileName());
    // 600 labels at 30 a page. The first and last label are then looked up on the first and last
    // page to show that both ends of the stream arrived.
    EXPECT_EQ(info.pages, 20);
    expectPageSize(info, {215.9, 279.4});
    const auto words = wordsByText(file.fileName());
    EXPECT_EQ(words.at(QStringLiteral("L1")).page, 0);
    EXPECT_EQ(words.at(QStringLiteral("L600")).page, 19);
}

TEST(PdfExport, SingleLabelPaperGivesOnePagePerLabel)
{
    const auto design = nameDesign(60, 40);
    const Json paper = {{"size", "Custom"}, {"width", 60}, {"height", 40}};
    // With margins and gaps set to zero, the one 60 x 40 slot covers the whole 60 x 40 page, so a
    // label's page index is simply its number minus one.
    const auto sheet = sheetFor(design, paper, 1, 1, 1,
                                Json{{"marginTop", 0},
                                     {"marginRight", 0},
                                     {"marginBottom", 0},
                                     {"marginLeft", 0},
                                     {"gapX", 0},
                                     {"gapY", 0}});
    PdfExport result;
    const auto path = exportToFile(requestFor(design, namedRows(25), sheet), &result);
    EXPECT_EQ(result.pageCount, 25);
    const auto info = test::readPdfInfo(path);
    EXPECT_EQ(info.pages, 25);
    // expectPageSize looks only at the boxes it is given, so this makes sure that all 25 pages
    // take part in the size check.
    ASSERT_EQ(info.boxes.size(), 25u);
    expectPageSize(info, {60, 40});
    const auto words = wordsByText(path);
    for (int label = 1; label <= 25; ++label) {
        const auto it = words.find(QStringLiteral("L%1").arg(label));
        ASSERT_NE(it, words.end());
        EXPECT_EQ(it->second.page, label - 1);
        EXPECT_TRUE(QRectF(0, 0, 60, 40).contains(it->second.boxMm));
    }
}

TEST(PdfExport, PaperWiderThanTallIsLandscapeOfExactlyThatSize)
{
    const auto design = nameDesign(90, 50);
    const Json paper = {{"size", "Custom"}, {"width", 297}, {"height", 210}};
    const auto sheet = sheetFor(design, paper, 3, 3);
    // The longer prefix makes each word clearly wider than it is high, which the direction check
    // at the end relies on; a text as short as L1 would be nearly square.
    const auto path = exportToFile(requestFor(design, namedRows(9, "Landscape"), sheet));
    const auto info = test::readPdfInfo(path);
    EXPECT_EQ(info.pages, 1);
    expectPageSize(info, {297, 210});
    // The page must be wide through its own box, not through a portrait page with a rotation
    // entry.
    EXPECT_TRUE(info.raw.contains(QRegularExpression("Page rot:\\s+0")));
    // Text runs across the page, in its slot.
    const auto words = wordsByText(path);
    for (int label = 1; label <= 9; ++label) {
        const auto it = words.find(QStringLiteral("Landscape%1").arg(label));
        ASSERT_NE(it, words.end());
        EXPECT_TRUE(slotRect(sheet, label).contains(it->second.boxMm)) << label;
        // A word set along the other axis would have a box higher than wide, so this ratio tells
        // the reading direction.
        EXPECT_GT(it->second.boxMm.width(), 2 * it->second.boxMm.height());
    }
}

TEST(PdfExport, RoundPaperMarksEachSlotWithADashedEllipse)
{
    const double side = 41.276;
    const auto design = nameDesign(side, side);
    const Json paper = {{"size", "Letter"}, {"width", 215.9}, {"height", 279.4}, {"shape", "round"}};
    const auto sheet = sheetFor(design, paper, 5, 4);
    const auto path = exportToFile(requestFor(design, namedRows(3), sheet));
    constexpr int dpi = 150;
    const auto page = test::rasterPage(path, 1, dpi);
    ASSERT_FALSE(page.isNull());
    // Three labels are printed, so slot 4 serves as the unprinted counterpart.
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const auto rect = slotRect(sheet, slot);
        // The ellipse passes through the middles of the slot's sides; the corners stay clear
        // (no corner marks on round paper).
        const bool printed = slot <= 3;
        // Within 3 mm of the middle, a circle of radius 20.638 mm bends away from the slot's side
        // by only about 0.22 mm, so the narrow strip follows the arc. Its 6 mm height gives the
        // dashes room to show up.
        const auto leftArc = QRectF(rect.left() - 0.2, rect.center().y() - 3, 0.4, 6);
        EXPECT_EQ(test::darkestInMm(page, dpi, leftArc) < 160, printed);
        // The square starts 0.2 mm outside the slot, so it would catch a corner mark on the edge
        // itself. Its inner corner is about 23.8 mm from the slot's centre, beyond the 20.6 mm
        // radius, so the ellipse cannot enter it.
        EXPECT_GT(test::darkestInMm(page, dpi, QRectF(rect.topLeft(), QSizeF(4, 4)).translated(-0.2, -0.2)),
                  200);
    }
}

TEST(PdfExport, FullCutLinesOutlineEachPrintedSlotAndNoneDrawsNothing)
{
    const auto design = nameDesign(kAveryWidth, kAveryHeight);
    const auto sheet = sheetFor(design, kLetter, 10, 3);
    constexpr int dpi = 150;
    for (const auto style : {CutLineStyle::Full, CutLineStyle::None}) {
        auto request = requestFor(design, namedRows(2), sheet);
        request.options.cutLines = style;
        const auto page = test::rasterPage(exportToFile(request), 1, dpi);
        ASSERT_FALSE(page.isNull());
        const auto rect = slotRect(sheet, 1);
        // Along the middle of the top edge, where corner marks never reach: dashes of 1 mm.
        const int darkest =
            test::darkestInMm(page, dpi, QRectF(rect.center().x() - 3, rect.top() - 0.15, 6, 0.3));
        EXPECT_EQ(darkest < 128, style == CutLineStyle::Full);
        // Slot 3 has no label, so neither style may mark it.
        EXPECT_FALSE(hasCornerMark(page, dpi, slotRect(sheet, 3)));
    }
}

// Each 90 x 100 slot holds two faces of 90 x 50. The test first finds the text once in each half,
// then compares the pixels of the two halves, since word boxes alone do not tell which way up a
// text stands.
TEST(PdfExport, TentCardsHoldTheLabelTwiceTheUpperHalfUpsideDownWithAFoldLine)
{
    const auto design = nameDesign(90, 100);
    const Json paper = {{"size", "Letter"}, {"width", 215.9}, {"height", 279.4}, {"foldable", true}};
    const auto sheet = sheetFor(design, paper, 2, 2);
    constexpr int dpi = 200;
    for (const auto style : {CutLineStyle::Corner, CutLineStyle::None}) {
        SCOPED_TRACE(cutLineStyleText(style));
        auto request = requestFor(design, namedRows(4), sheet);
        request.options.cutLines = style;
        const auto path = exportToFile(request);
        std::map<QString, std::vector<QRectF>> boxes;
        for (const auto& word : test::readPdfWords(path))
            boxes[word.text].push_back(word.boxMm);
        const QImage page = test::rasterPage(path, 1, dpi);
        ASSERT_FALSE(page.isNull());
        const double px = dpi / 25.4;
        for (int label = 1; label <= 4; ++label) {
            SCOPED_TRACE("label " + std::to_string(label));
            const auto& found = boxes[QStringLiteral("L%1").arg(label)];
            ASSERT_EQ(found.size(), 2u);
            const auto rect = slotRect(sheet, label);
            const QRectF upper(rect.topLeft(), QSizeF(rect.width(), rect.height() / 2));
            const QRectF lower = upper.translated(0, rect.height() / 2);
            // The order in which the two words are read back is not relied on, so either one may
            // be the upper.
            const bool oneEach = (upper.contains(found[0]) && lower.contains(found[1])) ||
                                 (upper.contains(found[1]) && lower.contains(found[0]));
            EXPECT_TRUE(oneEach);

            // The upper face is the lower one turned half round: it reads upside down on the page.
            const auto pixels = [&](const QRectF& mm) {
                // Position and size are rounded separately, so two areas of the same size in
                // millimetres give crops of the same pixel size wherever they lie.
                // pixelsUnexplained walks both images by the same coordinates and needs that.
                return QRect(QPoint(qRound(mm.left() * px), qRound(mm.top() * px)),
                             QSize(qRound(mm.width() * px), qRound(mm.height() * px)));
            };
            // Taking 6 mm off both ends leaves 38 of 50 mm and keeps the crop centred in its half.
            // Only a centred crop shows the same part of the face after being turned half round.
            const QRectF inset(0, 6, rect.width(), rect.height() / 2 - 12); // clear of edges and fold
            const QImage top = page.copy(pixels(inset.translated(upper.topLeft())));
            const QImage bottom = page.copy(pixels(inset.translated(lower.left(), lower.top())));
            const QImage turned = top.mirrored(true, true);
            // The limit counts pixels of the images reduced three times, not pixels of the page.
            EXPECT_LE(test::pixelsUnexplained(bottom, turned), 4);
            // Without this check, a blank or symmetric face would pass the comparison above even
            // if it had not been turned.
            int unlike = 0; // the face is not symmetric: unturned, the halves differ
            for (int y = 0; y < top.height() && y < bottom.height(); ++y)
                for (int x = 0; x < top.width() && x < bottom.width(); ++x)
                    unlike += std::abs(qGray(top.pixel(x, y)) - qGray(bottom.pixel(x, y))) > 96;
            EXPECT_GT(unlike, 50);

            // The fold line: grey dashes across the middle, unless there are no cut marks.
            const int fold = test::darkestInMm(
                page, dpi, QRectF(rect.left() + 10, rect.center().y() - 0.3, rect.width() - 20, 0.6));
            // The limit is far lighter than the 128 used for cut marks because the fold is grey.
            // The strip stays 10 mm away from both sides, so marks near the slot's corners do not
            // count as a fold.
            EXPECT_EQ(fold < 230, style != CutLineStyle::None) << fold;
        }
    }
}

TEST(PdfExport, NothingToPrintOrNoDesignGivesNoResult)
{
    const auto design = nameDesign(kAveryWidth, kAveryHeight);
    const auto sheet = sheetFor(design, kLetter, 10, 3);

    // An empty product list must be reported under its own key, not returned as a PDF without
    // pages.
    const auto empty = generatePriceTagPDF(requestFor(design, {}, sheet));
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().key, QLatin1String(kExportNothingToPrint));

    auto request = requestFor(design, namedRows(3), sheet);
    // With no current design, the id decides. The list does hold a design, so this also shows that
    // the exporter does not fall back to whatever design is available.
    request.options.customTemplate.reset();
    request.options.templateId = "no-such-design";
    request.templates = {design};
    const auto missing = generatePriceTagPDF(request);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().key, QLatin1String(kExportTemplateNotFound));

    // The id is looked up among the given designs when there is no current design.
    request.options.templateId = design.id();
    EXPECT_TRUE(generatePriceTagPDF(request).ok());
}

TEST(PdfExport, ARepeatedPictureIsEmbeddedOnce)
{
    const Json picture = Json::array({{{"id", "logo"},
                                       {"type", "image"},
                                       {"x", 0.02},
                                       {"y", 0.1},
                                       {"w", 0.25},
                                       {"h", 0.8},
                                       {"src", test::pngDataAddress(120, 80)},
                                       {"style", {{"objectFit", "contain"}}}}});
    const auto design = nameDesign(kAveryWidth, kAveryHeight, picture);
    const auto sheet = sheetFor(design, kLetter, 10, 3);
    const auto path = exportToFile(requestFor(design, namedRows(45), sheet));
    const auto images = test::readPdfImages(path);
    // Drawn on 45 labels over 2 pages, stored once.
    ASSERT_EQ(images.size(), 45u);
    // The tool lists each drawing of a picture, not each stored picture, so 45 entries that name
    // the same object mean one embedded copy.
    for (const auto& image : images)
        EXPECT_EQ(image.object, images.front().object);
}

TEST(PdfExport, PicturesLinkedToRowsPrintOnTheirOwnLabels)
{
    // Linking held the files' bytes under a handle the painter never looked at: the labels
    // printed without their pictures.
    const std::pair<const char*, Qt::GlobalColor> files[] = {
        {"l1.png", Qt::red}, {"l2.png", Qt::green}, {"l3.png", Qt::blue}};
    std::vector<AttachedImage> chosen;
    // Each picture has a single colour, so one pixel is enough later to tell which file a label
    // received.
    for (const auto& [name, color] : files) {
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        chosen.push_back({QString::fromLatin1(name), bytes.size(), {}, QStringLiteral("image/png"), bytes});
    }
    DataManagerState state;
    state.rows = namedRows(3);
    const auto linked = linkImagesByFileName(state, chosen);
    // The outcome can be absent altogether or hold an error, so both are ruled out before the rows
    // are read.
    ASSERT_TRUE(linked && linked->ok());
    const ProductList rows = (*linked)->state.rows;

    const Json photo = Json::array({{{"id", "photo"},
                                     {"type", "image"},
                                     {"x", 0.7},
                                     {"y", 0.1},
                                     {"w", 0.25},
                                     {"h", 0.8},
                                     {"field", "photo"},
                                     {"style", {{"objectFit", "contain"}}}}});
    const auto design = nameDesign(kAveryWidth, kAveryHeight, photo);
    const auto path = exportToFile(requestFor(design, rows, sheetFor(design, kLetter, 10, 3)));
    const auto images = test::readPdfImages(path);
    ASSERT_EQ(images.size(), 3u);
    // These compare neighbours only; the colour check below settles which picture belongs to which
    // label.
    EXPECT_NE(images[0].object, images[1].object);
    EXPECT_NE(images[1].object, images[2].object);

    // In label order, each label's own picture (the files pdfimages writes are numbered as it
    // lists them, transparency masks included).
    QTemporaryDir folder;
    const QString stem = folder.filePath("picture");
    // Writes each listed image, masks included, to a file of its own, named after the stem and the
    // image's number.
    ASSERT_EQ(test::runTool("pdfimages", {"-png", path, stem}).exitCode, 0);
    // Keeps the numbers of real pictures. If masks sit between them the numbers are not
    // consecutive, so the file names cannot be built from the loop index.
    QList<int> numbers;
    for (const QString& line : test::runTool("pdfimages", {"-list", path}).output.split('\n').mid(2))
        if (const auto fields = line.simplified().split(' '); fields.size() > 2 && fields[2] == "image")
            numbers.append(fields[1].toInt());
    ASSERT_EQ(numbers.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The number is padded to three digits: 4 gives picture-004.png.
        const QImage extracted(
            QStringLiteral("%1-%2.png").arg(stem).arg(numbers[i], 3, 10, QLatin1Char('0')));
        ASSERT_FALSE(extracted.isNull());
        const QColor middle = extracted.pixelColor(extracted.width() / 2, extracted.height() / 2);
        // An exact match requires the picture's colours to survive embedding unchanged.
        EXPECT_EQ(middle, QColor(files[i].second));
    }
}

TEST(PdfExport, RunsOnAWorkerThreadReportsProgressAndCanBeCancelled)
{
    const auto design = nameDesign(kAveryWidth, kAveryHeight);
    const auto sheet = sheetFor(design, kLetter, 10, 3);

    std::vector<int> seen;
    auto request = requestFor(design, namedRows(90), sheet);
    request.onProgress = [&](int value) { seen.push_back(value); };
    // The callback writes to `seen` by reference from the worker. result() blocks until the export
    // has returned, so the vector is alive throughout and is read only afterwards.
    auto finished = QtConcurrent::run([request] { return generatePriceTagPDF(request); });
    const auto done = finished.result();
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done->pageCount, 3);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    // Equal neighbours are allowed; progress may repeat a value but must not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    // Cancelled half-way: no bytes.
    std::atomic<bool> stop = false;
    // Ten pages, so work remains when the half-way mark sets the flag. The flag is atomic because
    // the callbacks run off the test's thread.
    auto cancelled = requestFor(design, namedRows(300), sheet);
    cancelled.onProgress = [&](int value) {
        // Uses >= because progress can jump past 50 without reporting it.
        if (value >= 50)
            stop = true;
    };
    cancelled.isCancelled = [&] { return stop.load(); };
    const auto stopped = QtConcurrent::run([cancelled] { return generatePriceTagPDF(cancelled); }).result();
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().key, QLatin1String(kExportCancelled));
}

} // namespace
} // namespace tagsmith
