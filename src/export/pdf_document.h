#pragma once

#include "core/result.h"

#include <QSizeF>
#include <QString>

class QIODevice;

#include <cstddef>
#include <functional>

namespace tagsmith {

class PdfFonts;
class PdfPart;

// Points per millimetre in PDF user space (1 pt = 1/72 in).
inline constexpr double kPdfPointsPerMm = 72.0 / 25.4;

// Where a part of the document is: its records and the file its streams were written to.
struct PdfPartFile {
    const PdfPart* part = nullptr;
    QString path;
};

// Writes the document drawn in parts (on several threads): the pages of every part in order,
// every page exactly `pageSizeMm` (MediaBox and TrimBox), each part's pictures once, each
// font once for the whole document as the subset its pages used, and the document asking
// viewers to print at 100 % (/ViewerPreferences << /PrintScaling /None >>), since a viewer's
// "fit to page" is the commonest cause of labels printing off the sheet. The document goes
// to `out` as it is made, one part read at a time: a run of many thousand pages is never held
// in memory. `part(i)` is asked for each part in turn when the writer reaches it: it may wait
// for the part to be drawn, and throw to stop the document.
Status writePdfDocument(std::size_t partCount, const std::function<PdfPartFile(std::size_t)>& part,
                        const PdfFonts& fonts, QSizeF pageSizeMm, QIODevice& out);

} // namespace tagsmith
