#pragma once

// Reads written PDFs back with poppler-utils and qpdf, the way a user's tools see them.

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tagsmith::test {

struct ToolRun {
    int exitCode = -1;
    QString output; // standard output and error together
};

ToolRun runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {});

struct PdfPageBoxes {
    QRectF mediaBox; // points
    QRectF trimBox;
};

struct PdfInfo {
    int pages = 0;
    QString raw;
    std::vector<PdfPageBoxes> boxes; // one per page
    bool printScalingNone = false;
};

PdfInfo readPdfInfo(const QString& path);

// `qpdf --check`: empty when the file is sound, else qpdf's report.
QString qpdfProblems(const QString& path);

// One word of `pdftotext -bbox`, in millimetres from the page's top-left corner.
struct PdfWord {
    int page = 0; // 0-based
    QString text;
    QRectF boxMm;
};
std::vector<PdfWord> readPdfWords(const QString& path);

struct PdfImage {
    int page = 0; // 1-based as pdfimages prints it
    int object = 0;
    int width = 0;
    int height = 0;
};
std::vector<PdfImage> readPdfImages(const QString& path);

// One page (1-based) rasterised by pdftoppm in grey at `dpi`; a null image on failure.
QImage rasterPage(const QString& path, int page, int dpi);

// A part of one page (1-based) rasterised in grey at `dpi`: the pixels from the ones holding
// `areaMm`'s top-left corner, `originMm` being where the image's first pixel starts. For high
// resolutions where the whole page would not fit in memory.
struct PageArea {
    QImage image;
    QPointF originMm;
};
PageArea rasterArea(const QString& path, int page, int dpi, const QRectF& areaMm);

// A page's MediaBox in points as the file states it (not rounded as pdfinfo prints it).
std::optional<QRectF> exactMediaBox(const QString& path, int page);

// Darkest grey value (0 black ... 255 white) inside a rectangle given in millimetres.
int darkestInMm(const QImage& page, int dpi, const QRectF& areaMm);

// The bounding box, in millimetres, of the pixels darker than `threshold` inside an area given
// in millimetres; none when the area holds no such pixel.
std::optional<QRectF> inkBoundsMm(const QImage& page, int dpi, const QRectF& areaMm, int threshold = 200);

// Where a horizontal and a vertical line cross near `nearMm` (within `radiusMm`): the centres
// of the darkest row and the darkest column of that window, in millimetres. For the corner
// of a cut mark, or the centre of a crosshair; none when the window is blank.
std::optional<QPointF> lineCrossingMm(const QImage& page, int dpi, QPointF nearMm, double radiusMm);

// Pixels of grey page `b` that antialiasing and a shift of a pixel cannot explain against `a`
// (same size): both scaled down three times, a pixel of `b` counts when it lies more than 48
// grey levels outside the range of `a`'s 3 x 3 neighbourhood there. A missing bar or glyph is
// hundreds; edges a fraction of a pixel apart are a few dozen on a whole page.
int pixelsUnexplained(const QImage& a, const QImage& b);

// Writes bytes to a file in a fresh temporary folder kept for the test's lifetime.
QString writeTempFile(const QByteArray& bytes, const QString& name = QStringLiteral("out.pdf"));

inline double pointsToMm(double points)
{
    return points * 25.4 / 72.0;
}

} // namespace tagsmith::test
