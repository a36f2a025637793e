/*
 * Paints a sheet of labels into a PDF in a temporary folder and inspects the file with
 * command-line tools instead of looking into the painter. The writing helper sets up a page
 * measured in millimetres and calls paintLabel once per row, with one picture cache shared by the
 * whole sheet. The tests then read back text, fonts and image objects, and decode barcodes from a
 * rendered page. The file has to be complete before a tool opens it, so painting ends inside the
 * helper.
 */
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include "barcode_decode.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMap>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;
using tagsmith::test::decodeBarcode;

namespace {

// Returns standard output only when the program ended normally with exit code 0 within 60 seconds.
// A program that can't start, crashes or runs too long gives nullopt. Callers that use
// value_or("") turn this into empty text, so they need at least one check that empty text fails.
std::optional<QString> run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Despite the name, this gives a PNG only when withAlpha is true; otherwise it gives a JPEG in an
// image without an alpha channel. The two kinds let the test tell lossless storage from JPEG
// storage in the PDF.
QString pngAddress(QColor color, bool withAlpha)
{
    QImage image(64, 32, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, withAlpha ? "PNG" : "JPEG");
    return QStringLiteral("data:image/%1;base64,").arg(withAlpha ? "png" : "jpeg") + bytes.toBase64();
}

// Three columns by two rows of 60 x 40 mm labels on an A4 page, drawn through the painter.
void writeSheet(const QString& path, const Template& design, const ProductList& rows, PictureCache& cache)
{
    // At 1200 dots per inch one millimetre is 1200 / 25.4, about 47.2 device units. The scale
    // below applies that factor, so all later coordinates are millimetres.
    QPdfWriter writer(path);
    writer.setResolution(1200);
    // With zero margins the origin is the corner of the paper. The barcode test cuts labels out of
    // the rendered page by the same offsets, so a margin here would shift every cut.
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(210, 297), QPageSize::Millimeter, {}, QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // Declared after the writer, so it is destroyed first. Its destructor ends the painting and
    // completes the PDF before this function returns.
    QPainter painter(&writer);
    painter.scale(1200 / 25.4, 1200 / 25.4);
    LabelPaintOptions options;
    options.forPdf = true;
    options.screenMarks = false;
    // The same cache serves all labels, which lets repeated pictures share one prepared image and
    // so one object in the PDF.
    options.pictures = &cache;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Without save and restore the translations would add up from label to label.
        painter.save();
        // Labels are 60 x 40 mm with 5 mm gaps, hence steps of 65 and 45. Row index 4 falls in
        // column 1, row 1, and starts at (70, 50) mm. The division i / 3 must stay an integer one
        // to give the row.
        painter.translate(5 + double(i % 3) * 65, 5 + double(i / 3) * 45);
        paintLabel(painter, design, rows[i], options);
        painter.restore();
    }
}

} // namespace

TEST(PdfOutput, RealTextEmbeddedFontsVectorBarcodesAndPicturesEmbeddedOnce)
{
    registerLabelFonts();
    const QString logo = pngAddress(Qt::blue, true);
    const QString photo = pngAddress(Qt::darkGreen, false);
    // Positions and sizes are fractions of the label, so x 0.65 on a 60 mm label is 39 mm. The
    // price names no font family and must come out in the default serif, in bold. The barcode
    // names no field, and the checks below expect it to carry the row's sku.
    const Template design(Json{
        {"width", 60},
        {"height", 40},
        {"elements", Json::array({
                         {{"id", "name"},
                          {"type", "text"},
                          {"x", 0.02},
                          {"y", 0.0},
                          {"w", 0.6},
                          {"h", 0.2},
                          {"field", "name"},
                          {"style", {{"fontSize", 10}, {"fontFamily", "\"Lora\", serif"}}}},
                         {{"id", "price"},
                          {"type", "text"},
                          {"x", 0.02},
                          {"y", 0.2},
                          {"w", 0.6},
                          {"h", 0.15},
                          {"field", "price"},
                          {"style", {{"fontSize", 9}, {"fontWeight", "bold"}}}},
                         {{"id", "bar"},
                          {"type", "barcode"},
                          {"x", 0.02},
                          {"y", 0.4},
                          {"w", 0.6},
                          {"h", 0.55},
                          {"barcodeFormat", "code128"}},
                         {{"id", "qr"},
                          {"type", "qrcode"},
                          {"x", 0.65},
                          {"y", 0.45},
                          {"w", 0.33},
                          {"h", 0.5},
                          {"field", "url"}},
                         {{"id", "logo"},
                          {"type", "image"},
                          {"x", 0.65},
                          {"y", 0.02},
                          {"w", 0.15},
                          {"h", 0.2},
                          {"src", logo.toStdString()}},
                         {{"id", "photo"},
                          {"type", "image"},
                          {"x", 0.82},
                          {"y", 0.02},
                          {"w", 0.16},
                          {"h", 0.2},
                          {"src", photo.toStdString()},
                          {"style", {{"objectFit", "cover"}}}},
                     })},
    });
    ProductList rows;
    // Each row's values end in its index, so a value found later points to one label: 29.93 is row
    // 3, SKU-1004 is row 4.
    for (int i = 0; i < 6; ++i)
        rows.push_back(ProductRow{Json{{"id", std::to_string(i)},
                                       {"name", "Zażółć gęślą " + std::to_string(i)},
                                       {"price", "29.9" + std::to_string(i)},
                                       {"sku", "SKU-100" + std::to_string(i)},
                                       {"url", "https://example.com/p/" + std::to_string(i)}}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    PictureCache cache;
    writeSheet(pdf, design, rows, cache);

    // The "-" sends the text to standard output, where run picks it up. Finding the Polish letters
    // shows that the text is stored as characters and not as mere outlines.
    const QString text = run("pdftotext", {pdf, "-"}).value_or("");
    EXPECT_TRUE(text.contains(QStringLiteral("Zażółć gęślą 5"))) << text.toStdString();
    EXPECT_TRUE(text.contains("29.93"));
    EXPECT_TRUE(text.contains("SKU-1004")); // the human-readable line under the barcode

    const QString fonts = run("pdffonts", {pdf}).value_or("");
    EXPECT_TRUE(fonts.contains("Lora")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationSerif-Bold")) << fonts.toStdString();
    // The first two lines are the column titles and the rule under them.
    for (const QString& line : fonts.split('\n').mid(2))
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.contains(" yes ")) << "not embedded: " << line.toStdString();
        }

    // Each picture is placed six times but stored once: every placement names the same object.
    const QString images = run("pdfimages", {"-list", pdf}).value_or("");
    // The PNG logo stays lossless (Flate, "image"), the opaque photo is stored as JPEG.
    int placements = 0;
    // Keyed by object number, so repeated placements of one stored picture collapse into one
    // entry.
    QMap<QString, QString> encodingByObject;
    for (const QString& line : images.split('\n').mid(2)) {
        // Columns are padded with varying spaces, and simplified() reduces them to one so that the
        // split gives stable positions: 2 is the type, 8 the encoding, 10 the object number. The
        // size test skips the blank last line, and the type test skips the logo's separate
        // transparency mask.
        const QStringList columns = line.simplified().split(' ');
        if (columns.size() > 10 && columns[2] == "image") {
            ++placements;
            encodingByObject.insert(columns[10], columns[8]);
        }
    }
    // Six labels with two pictures each.
    EXPECT_EQ(placements, 12) << images.toStdString();
    EXPECT_EQ(encodingByObject.size(), 2) << images.toStdString();
    // The map orders its values by object number, which depends on the order of writing. Sorting
    // makes the comparison independent of it.
    QStringList encodings = encodingByObject.values();
    encodings.sort();
    EXPECT_EQ(encodings.join(' '), "image jpeg") << images.toStdString();

    // Barcodes are vectors: they decode from a 300 dpi rendering of the page.
    ASSERT_TRUE(run("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, dir.filePath("page")}));
    // With -singlefile the tool adds only ".png" to the given name, without a page number.
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    const double pxPerMm = 300 / 25.4;
    for (int i = 0; i < 6; ++i) {
        // The same grid as in writeSheet, in pixels at about 11.81 per mm. Label 4 starts at (826,
        // 590) and measures 708 x 472.
        const QRect label(int((5 + (i % 3) * 65) * pxPerMm), int((5 + (i / 3) * 45) * pxPerMm),
                          int(60 * pxPerMm), int(40 * pxPerMm));
        // Cutting out one label keeps the neighbours' codes away from the decoder, so a match
        // belongs to row i.
        const QImage cut = page.copy(label);
        const auto bar = decodeBarcode(cut, ZXing::BarcodeFormat::Code128);
        // An assertion, because the next line dereferences the result.
        ASSERT_TRUE(bar) << i;
        EXPECT_EQ(bar->text, "SKU-100" + std::to_string(i));
        const auto qr = decodeBarcode(cut, ZXing::BarcodeFormat::QRCode);
        ASSERT_TRUE(qr) << i;
        EXPECT_EQ(qr->text, "https://example.com/p/" + std::to_string(i));
    }
}

// Text past the box must be dropped before it reaches the PDF, not just hidden by clipping, since
// clipped text would still be extracted and still take up space.
TEST(PdfOutput, AVeryLongTextCarriesOnlyTheLinesItsBoxShows)
{
    registerLabelFonts();
    // A cell of about a megabyte in a box two lines tall, centred as price tags often are.
    std::string longText;
    // The words add up to 988,890 bytes. The numbering makes it visible which part of the text was
    // kept.
    for (int i = 0; i < 100'000; ++i)
        longText += "word" + std::to_string(i) + ' ';
    // Both elements use the same box, 54 x 8 mm on this label. Lines of 10 pt are about 4.06 mm
    // high, so roughly two fit. The overlap does no harm, as only extracted text and file size are
    // checked.
    const auto textElement = [](const char* id, const char* align) {
        return Json{{"id", id},
                    {"type", "text"},
                    {"x", 0.05},
                    {"y", 0.1},
                    {"w", 0.9},
                    {"h", 0.2},
                    {"field", "description"},
                    {"style", {{"fontSize", 10}, {"verticalAlign", align}}}};
    };
    const Template design(
        Json{{"width", 60},
             {"height", 40},
             {"elements", Json::array({textElement("top", "top"), textElement("middle", "middle")})}});
    const ProductList rows{ProductRow{Json{{"id", "1"}, {"description", longText}}}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("long.pdf");
    PictureCache cache;
    writeSheet(pdf, design, rows, cache);

    const QString text = run("pdftotext", {pdf, "-"}).value_or("");
    // The start of the text must show. This also guards the count below, which empty output from a
    // failed tool would pass.
    EXPECT_TRUE(text.contains(QStringLiteral("word0 word1"))) << text.left(200).toStdString();
    // The two boxes show a few lines each; the hundred thousand words past them are not in the file.
    EXPECT_LT(text.count(QStringLiteral("word")), 100) << text.left(400).toStdString();
    // Counts the embedded font too, and is still about a fifth of the source text.
    EXPECT_LT(QFileInfo(pdf).size(), 200'000);
}
