#pragma once

#include "core/result.h"

#include <QSizeF>
#include <QString>

class QIODevice;

#include <cstddef>
#include <functional>

namespace tagsmith {

// Points per millimetre in PDF user space (1 pt = 1/72 in).
inline constexpr double kPdfPointsPerMm = 72.0 / 25.4;

// Joins a document written in parts (drawn on several threads) into one: the pages of every
// part, in order, with every page's MediaBox and TrimBox exactly `pageSizeMm` (QPdfWriter
// writes whole points, which loses up to 0.35 mm), and the document asking viewers to print
// at 100 % (/ViewerPreferences << /PrintScaling /None >>), since a viewer's "fit to page" is
// the commonest cause of labels printing off the sheet. The result is written to `out` as it
// is made, and only one part is read at a time: a document of many thousand pages is never
// held in memory. `partFile(i)` is asked for each part in turn when the join reaches it: it
// may wait for the part to be written, and throw to stop the join. A part qpdf cannot read
// gives an error.
Status assemblePrintDocument(std::size_t partCount, const std::function<QString(std::size_t)>& partFile,
                             QSizeF pageSizeMm, QIODevice& out);

} // namespace tagsmith
