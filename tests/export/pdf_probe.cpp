/*
 * Runs command-line PDF tools on a file and turns their printed text or images into plain values
 * that tests can compare. Calls to the tools go through runTool, which folds a failed start or a
 * crash into exit code -1; the readers then pick lines, XML elements or table columns out of the
 * output. Lengths for words and pixel samples are converted to millimetres here, while page boxes
 * stay in points. An unreadable file mostly shows up as empty results, so callers check counts
 * before they use entries.
 */
#include "pdf_probe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

namespace tagsmith::test {

// Runs a program to its end and returns its exit code and output. A program that cannot be started
// or that crashes gives -1, which no check for 0 accepts.
ToolRun runTool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {-1, QStringLiteral("could not start %1").arg(program)};
    if (!input.isEmpty())
        process.write(input);
    // Closing the input lets a tool that reads from it see the end; otherwise it could wait for
    // more until the timeout.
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

// The first pdfinfo run gives the page count, which the second needs as its last page to print the
// boxes of them all. Without a count it returns early, with no boxes and printScalingNone still
// false.
PdfInfo readPdfInfo(const QString& path)
{
    PdfInfo info;
    const auto summary = runTool("pdfinfo", {path});
    info.raw = summary.output;
    static const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)"),
                                              QRegularExpression::MultilineOption);
    if (const auto match = pagesLine.match(summary.output); match.hasMatch())
        info.pages = match.captured(1).toInt();
    if (info.pages <= 0)
        return info;
    const auto boxes =
        runTool("pdfinfo", {"-box", "-f", "1", "-l", QString::number(info.pages), path}).output;
    for (const auto& line : boxes.split('\n')) {
        static const QRegularExpression boxLine(QStringLiteral("^Page\\s+(\\d+)\\s+(MediaBox|TrimBox):"));
        const auto match = boxLine.match(line);
        if (!match.hasMatch())
            continue;
        const auto page = match.captured(1).toInt();
        // Page numbers start at 1 and a page has several box lines. The first one for a page grows
        // the list; the later ones fill in the same entry.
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
        // The preferences can be written straight into the catalogue or kept as an object of their
        // own. The search starts with the catalogue's text and switches to the other object only
        // if there is a reference to it.
        QString preferences = root;
        static const QRegularExpression prefRef(QStringLiteral("/ViewerPreferences (\\d+) 0 R"));
        if (const auto ref = prefRef.match(root); ref.hasMatch())
            preferences = runTool("qpdf", {"--show-object=" + ref.captured(1), path}).output;
        info.printScalingNone = preferences.contains(QStringLiteral("/PrintScaling /None"));
    }
    return info;
}

QString qpdfProblems(const QString& path)
{
    // An exit code other than 0 counts as a problem. That includes -1 when qpdf could not be
    // started, so a missing tool fails the test instead of passing it.
    const auto run = runTool("qpdf", {"--check", path});
    return run.exitCode == 0 ? QString() : run.output;
}

std::vector<PdfWord> readPdfWords(const QString& path)
{
    std::vector<PdfWord> words;
    const auto run = runTool("pdftotext", {"-bbox", path, "-"});
    QXmlStreamReader xml(run.output);
    // Starts at -1 so that the first page element brings it to 0.
    int page = -1;
    const double mm = 25.4 / 72.0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            // The attributes are copied before readElementText moves the reader on to the closing
            // tag. Positions are in points from the top-left corner, so an xMin of 72 becomes 25.4
            // mm.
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
        // A transparency mask gets a row of its own beside its picture; leaving it out keeps one
        // entry per drawn picture. The length check also drops the empty line at the end of the
        // output.
        if (fields.size() < 11 || fields[2] == QLatin1String("smask"))
            continue;
        images.push_back({fields[0].toInt(), fields[10].toInt(), fields[3].toInt(), fields[4].toInt()});
    }
    return images;
}

QImage rasterPage(const QString& path, int page, int dpi)
{
    // The folder is deleted on return, so the image must be loaded into memory before that. With
    // -singlefile the tool adds no page number, which makes the name exactly "page.pgm".
    QTemporaryDir folder;
    const auto stem = QDir(folder.path()).filePath(QStringLiteral("page"));
    // Solid thin lines: a 0.05 mm cut mark is well under a pixel and would otherwise fade out.
    const auto run =
        runTool("pdftoppm", {"-r", QString::number(dpi), "-gray", "-thinlinemode", "solid", "-f",
                             QString::number(page), "-l", QString::number(page), "-singlefile", path, stem});
    if (run.exitCode != 0)
        return {};
    return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// Expects an image with one byte per pixel, as rasterPage returns it, because it reads the raw
// lines.
int darkestInMm(const QImage& page, int dpi, const QRectF& areaMm)
{
    const double px = dpi / 25.4;
    // The area grows outwards to whole pixels, so a strip thinner than a pixel still covers one,
    // and is then cut to the page to keep the line access in range. If nothing is left, neither
    // loop runs and the answer is 255, white.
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

QString writeTempFile(const QByteArray& bytes, const QString& name)
{
    // One folder per test program run; removed when the program ends.
    static const auto folder = std::make_unique<QTemporaryDir>();
    // The running number keeps files with the same name apart, as in "1-out.pdf" and "2-out.pdf",
    // so a later write does not replace a file that a test still reads.
    static int serial = 0;
    const auto path = QDir(folder->path()).filePath(QString::number(++serial) + "-" + name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace tagsmith::test
