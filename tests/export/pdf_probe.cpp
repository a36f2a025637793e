/*
 * Runs command-line PDF tools on a file and turns their text or rasters into values that tests can
 * compare. The tools are started through runTool, and the readers pick apart its merged output
 * with expressions, field positions or an XML reader. The pixel functions work on the
 * one-byte-per-pixel grey images that rasterPage and rasterArea make, and convert millimetres with
 * dpi / 25.4, so they must be given the resolution used for the raster. Failures come back as
 * empty values, an exit code of -1 or a message, which the tests then check.
 */
#include "pdf_probe.h"

#include <climits>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

namespace tagsmith::test {

// An exit code of -1 covers both a program that could not start and one that crashed. Error output
// is merged into the normal output, so a caller can show it as the reason.
ToolRun runTool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {-1, QStringLiteral("could not start %1").arg(program)};
    if (!input.isEmpty())
        process.write(input);
    // Signals the end of input once the written data has gone out; a program that reads its
    // standard input to the end would otherwise keep waiting.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

namespace {

QRectF parseBox(const QString& line)
{
    const auto parts = line.section(':', 1).simplified().split(' ');
    if (parts.size() != 4)
        return {};
    const double x0 = parts[0].toDouble(), y0 = parts[1].toDouble();
    return QRectF(x0, y0, parts[2].toDouble() - x0, parts[3].toDouble() - y0);
}

} // namespace

// Asks three things in turn: the summary for the page count, the boxes of each page, and the
// document catalogue for the print scaling. Without a page count it stops early, since the range
// for the second call depends on it; `raw` still holds the tool's output then.
PdfInfo readPdfInfo(const QString& path)
{
    PdfInfo info;
    const auto summary = runTool("pdfinfo", {path});
    info.raw = summary.output;
    // Multiline, because the line with the page count stands in the middle of the output and ^
    // would otherwise match only at its very start.
    static const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)"),
                                              QRegularExpression::MultilineOption);
    if (const auto match = pagesLine.match(summary.output); match.hasMatch())
        info.pages = match.captured(1).toInt();
    if (info.pages <= 0)
        return info;
    const auto boxes =
        runTool("pdfinfo", {"-box", "-f", "1", "-l", QString::number(info.pages), path}).output;
    for (const auto& line : boxes.split('\n')) {
        // Other lines of the output also begin with "Page" and a number, such as size and
        // rotation; only the two wanted boxes pass.
        static const QRegularExpression boxLine(QStringLiteral("^Page\\s+(\\d+)\\s+(MediaBox|TrimBox):"));
        const auto match = boxLine.match(line);
        if (!match.hasMatch())
            continue;
        const auto page = match.captured(1).toInt();
        // Pages are numbered from 1 and have two matching lines each, so the vector grows with the
        // first of them. The reference below is taken after the resize, which could otherwise
        // leave it dangling.
        if (page > static_cast<int>(info.boxes.size()))
            info.boxes.resize(page);
        auto& entry = info.boxes[page - 1];
        (match.captured(2) == "MediaBox" ? entry.mediaBox : entry.trimBox) = parseBox(line);
    }
    // The viewer preference lives in the document catalogue; qpdf shows it as JSON.
    const auto catalog = runTool("qpdf", {"--show-object=trailer", path}).output;
    static const QRegularExpression rootRef(QStringLiteral("/Root (\\d+) 0 R"));
    if (const auto match = rootRef.match(catalog); match.hasMatch()) {
        const auto root = runTool("qpdf", {"--show-object=" + match.captured(1), path}).output;
        // The preferences may be written inside the catalogue or stand as an object of their own.
        // The catalogue's text is the starting point and is replaced only if it holds a reference.
        QString preferences = root;
        static const QRegularExpression prefRef(QStringLiteral("/ViewerPreferences (\\d+) 0 R"));
        if (const auto ref = prefRef.match(root); ref.hasMatch())
            preferences = runTool("qpdf", {"--show-object=" + ref.captured(1), path}).output;
        info.printScalingNone = preferences.contains(QStringLiteral("/PrintScaling /None"));
    }
    return info;
}

// An empty string means the check passed. Any other exit code returns the tool's output, so
// warnings count as problems, and so does a tool that could not be started.
QString qpdfProblems(const QString& path)
{
    const auto run = runTool("qpdf", {"--check", path});
    return run.exitCode == 0 ? QString() : run.output;
}

// Word boxes arrive in points measured from the top left and leave in millimetres, where 72 points
// make 25.4 mm. Malformed output ends the loop as well, and the words read up to then are
// returned.
std::vector<PdfWord> readPdfWords(const QString& path)
{
    std::vector<PdfWord> words;
    const auto run = runTool("pdftotext", {"-bbox", path, "-"});
    QXmlStreamReader xml(run.output);
    // Starts before the first page, so that the first page element makes it 0.
    int page = -1;
    const double mm = 25.4 / 72.0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            // The attributes must be taken before readElementText, which moves the reader on to
            // the closing tag.
            const auto a = xml.attributes();
            const double x0 = a.value("xMin").toDouble(), y0 = a.value("yMin").toDouble();
            const double x1 = a.value("xMax").toDouble(), y1 = a.value("yMax").toDouble();
            words.push_back(
                {page, xml.readElementText(), QRectF(x0 * mm, y0 * mm, (x1 - x0) * mm, (y1 - y0) * mm)});
        }
    }
    return words;
}

std::vector<PdfImage> readPdfImages(const QString& path)
{
    std::vector<PdfImage> images;
    const auto run = runTool("pdfimages", {"-list", path});
    const auto lines = run.output.split('\n');
    // Two header lines, then: page num type width height color comp bpc enc interp object ID ...
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const auto fields = lines[i].simplified().split(' ');
        // The object number is field 10, so shorter lines, such as the empty one at the end, are
        // left out. Masks are skipped so that a picture with transparency counts once.
        if (fields.size() < 11 || fields[2] == QLatin1String("smask"))
            continue;
        // A line "1 0 image 120 80 rgb 3 8 image no 9 0" becomes page 1, object 9, 120 x 80
        // pixels. The page keeps the tool's count from 1, unlike in PdfWord.
        images.push_back({fields[0].toInt(), fields[10].toInt(), fields[3].toInt(), fields[4].toInt()});
    }
    return images;
}

QImage rasterPage(const QString& path, int page, int dpi)
{
    QTemporaryDir folder;
    const auto stem = QDir(folder.path()).filePath(QStringLiteral("page"));
    // Solid thin lines: a 0.05 mm cut mark is well under a pixel and would otherwise fade out.
    const auto run =
        runTool("pdftoppm", {"-r", QString::number(dpi), "-gray", "-thinlinemode", "solid", "-f",
                             QString::number(page), "-l", QString::number(page), "-singlefile", path, stem});
    if (run.exitCode != 0)
        return {};
    // A letter page at 600 dpi is past Qt's default reading limit of 128 MB.
    QImageReader::setAllocationLimit(1024);
    // The image is loaded here, before the temporary folder is removed on return. A file that
    // cannot be read gives a null image, and the conversion keeps it null.
    return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// Rasterises only part of a page, which keeps high resolutions affordable. The area is widened to
// whole pixels, so the image can start slightly before the requested point.
PageArea rasterArea(const QString& path, int page, int dpi, const QRectF& areaMm)
{
    const double px = dpi / 25.4;
    const QRect pixels =
        QRectF(areaMm.x() * px, areaMm.y() * px, areaMm.width() * px, areaMm.height() * px).toAlignedRect();
    QTemporaryDir folder;
    const auto stem = QDir(folder.path()).filePath(QStringLiteral("area"));
    const auto run = runTool("pdftoppm", {"-r",
                                          QString::number(dpi),
                                          "-gray",
                                          "-thinlinemode",
                                          "solid",
                                          "-f",
                                          QString::number(page),
                                          "-l",
                                          QString::number(page),
                                          "-x",
                                          QString::number(pixels.x()),
                                          "-y",
                                          QString::number(pixels.y()),
                                          "-W",
                                          QString::number(pixels.width()),
                                          "-H",
                                          QString::number(pixels.height()),
                                          "-singlefile",
                                          path,
                                          stem});
    if (run.exitCode != 0)
        return {};
    // Returns the true origin after rounding. At 254 dpi, which is 10 pixels a millimetre, an area
    // from 1.23 mm starts at pixel 12, so the origin is 1.2 mm.
    return {QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8),
            QPointF(pixels.x() / px, pixels.y() / px)};
}

// Reads the numbers as they stand in the page object, in points. A box that the page inherits from
// its parent is not found there and gives nullopt.
std::optional<QRectF> exactMediaBox(const QString& path, int page)
{
    // "page 1: 8 0 R" for each page, then the page object itself.
    const QString pages = runTool("qpdf", {"--show-pages", path}).output;
    // The colon after the number keeps page 1 from matching page 10.
    const auto reference = QRegularExpression(QStringLiteral("^page %1: (\\d+) (\\d+) R").arg(page),
                                              QRegularExpression::MultilineOption)
                               .match(pages);
    if (!reference.hasMatch())
        return std::nullopt;
    const QString object =
        runTool("qpdf", {"--show-object=" + reference.captured(1) + "," + reference.captured(2), path})
            .output;
    const auto box = QRegularExpression(
                         QStringLiteral("/MediaBox \\[ *([-\\d.]+) +([-\\d.]+) +([-\\d.]+) +([-\\d.]+) *\\]"))
                         .match(object);
    if (!box.hasMatch())
        return std::nullopt;
    const double x0 = box.captured(1).toDouble(), y0 = box.captured(2).toDouble();
    return QRectF(x0, y0, box.captured(3).toDouble() - x0, box.captured(4).toDouble() - y0);
}

// Values run from 0 for black to 255 for white. An area off the page, or a null image, leaves
// nothing to scan and returns 255, the same as blank paper, so callers check the image first.
int darkestInMm(const QImage& page, int dpi, const QRectF& areaMm)
{
    const double px = dpi / 25.4;
    // Rounds outwards, so a thin line at the rim of the area is not cut off, then clips to the
    // page so that no scan line outside the image is read.
    const QRect area = QRectF(areaMm.x() * px, areaMm.y() * px, areaMm.width() * px, areaMm.height() * px)
                           .toAlignedRect()
                           .intersected(page.rect());
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min<int>(darkest, line[x]);
    }
    return darkest;
}

std::optional<QRectF> inkBoundsMm(const QImage& page, int dpi, const QRectF& areaMm, int threshold)
{
    const double px = dpi / 25.4;
    const QRect area = QRectF(areaMm.x() * px, areaMm.y() * px, areaMm.width() * px, areaMm.height() * px)
                           .toAlignedRect()
                           .intersected(page.rect());
    // Starts with impossible bounds that the first ink pixel replaces. A page column is never
    // negative, so `right` still below 0 at the end means no ink was found.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (line[x] >= threshold)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    // Pixel edges: a pixel covers [x, x + 1).
    return QRectF(left / px, top / px, (right + 1 - left) / px, (bottom + 1 - top) / px);
}

// Finds where a vertical and a horizontal line cross near a point. Ink is summed by column and by
// row: the vertical line piles up in a few columns, the horizontal one in a few rows, and the
// centres of the two peaks give x and y.
std::optional<QPointF> lineCrossingMm(const QImage& page, int dpi, QPointF nearMm, double radiusMm)
{
    const double px = dpi / 25.4;
    const QRect area = QRectF((nearMm.x() - radiusMm) * px, (nearMm.y() - radiusMm) * px, 2 * radiusMm * px,
                              2 * radiusMm * px)
                           .toAlignedRect()
                           .intersected(page.rect());
    // The peak search below dereferences the largest element, which does not exist for an empty
    // area.
    if (area.isEmpty())
        return std::nullopt;
    std::vector<double> rows(size_t(area.height()), 0), cols(size_t(area.width()), 0);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const double ink = 255 - line[x];
            rows[size_t(y - area.top())] += ink;
            cols[size_t(x - area.left())] += ink;
        }
    }
    // The centre of the line: the ink-weighted mean over the darkest position and its
    // neighbours (a line is a few pixels wide, antialiased at its sides).
    const auto centre = [](const std::vector<double>& sums) -> std::optional<double> {
        const auto darkest = size_t(std::max_element(sums.begin(), sums.end()) - sums.begin());
        if (sums[darkest] <= 0)
            return std::nullopt;
        double weight = 0, sum = 0;
        // The test for 6 keeps the unsigned index from wrapping below zero near the left or top
        // rim.
        for (size_t i = darkest >= 6 ? darkest - 6 : 0; i < std::min(sums.size(), darkest + 7); ++i) {
            if (sums[i] < sums[darkest] * 0.2)
                continue;
            weight += sums[i];
            // The half moves from a pixel's index to its middle. Sums of 100, 200 and 100 at 9, 10
            // and 11 give 4200 / 400 = 10.5, the centre of pixel 10.
            sum += sums[i] * (double(i) + 0.5);
        }
        return sum / weight;
    };
    const auto x = centre(cols), y = centre(rows);
    if (!x || !y)
        return std::nullopt;
    return QPointF((area.left() + *x) / px, (area.top() + *y) / px);
}

// The running number keeps files with the same name apart, as in "1-" and "2-" before it. It is a
// plain int, so calls must not overlap between threads.
QString writeTempFile(const QByteArray& bytes, const QString& name)
{
    // One folder per test program run; removed when the program ends.
    static const auto folder = std::make_unique<QTemporaryDir>();
    static int serial = 0;
    const auto path = QDir(folder->path()).filePath(QString::number(++serial) + "-" + name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

namespace {

// The page scaled down three times (each pixel the mean of nine), so that a glyph's edge
// drawn a fraction of a pixel aside counts for a third of what it did.
QImage reduced(const QImage& page)
{
    // Whole division leaves out a remaining column or row: 709 pixels become 236, and the last one
    // is not read.
    QImage out(page.width() / 3, page.height() / 3, QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int sum = 0;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx)
                    sum += page.constScanLine(3 * y + dy)[3 * x + dx];
            // Nine pixels sum to 2295 at most, so the mean always fits a byte.
            out.scanLine(y)[x] = uchar(sum / 9);
        }
    }
    return out;
}

// Pixels of `b` further than `tolerance` outside the range of `a`'s 3 x 3 neighbourhood:
// what antialiasing and a shift of a pixel cannot explain.
int pixelsOutside(const QImage& a, const QImage& b, int tolerance)
{
    // Walks the size of `a`, so `b` must be at least as large. The test runs one way, `b` against
    // the range of `a`, and swapping the two can change the count.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            int low = 255, high = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // At the rim the nearest pixel is used again, so the neighbourhood stays
                    // inside the image.
                    const int yy = std::clamp(y + dy, 0, a.height() - 1),
                              xx = std::clamp(x + dx, 0, a.width() - 1);
                    low = std::min<int>(low, a.constScanLine(yy)[xx]);
                    high = std::max<int>(high, a.constScanLine(yy)[xx]);
                }
            }
            const int value = b.constScanLine(y)[x];
            // With a neighbourhood from 200 to 255 and a tolerance of 48, a value of 152 still
            // passes and 151 is counted.
            if (value < low - tolerance || value > high + tolerance)
                ++count;
        }
    }
    return count;
}

} // namespace

// Expects two images of the same size. The result counts reduced pixels, each standing for a 3 x 3
// block, so a caller's limit has to be chosen in that unit.
int pixelsUnexplained(const QImage& a, const QImage& b)
{
    return pixelsOutside(reduced(a), reduced(b), 48);
}

} // namespace tagsmith::test
