#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

class QIODevice;

#include <functional>
#include <vector>

namespace tagsmith {

// Points per millimetre in PDF user space (1 pt = 1/72 in).
inline constexpr double kPdfPointsPerMm = 72.0 / 25.4;

// Rewrites a finished PDF so that every page's MediaBox and TrimBox are exactly
// `pageSizeMm` (QPdfWriter writes whole points, which loses up to 0.35 mm) and the
// document asks viewers to print at 100 % (/ViewerPreferences << /PrintScaling /None >>),
// since a viewer's "fit to page" is the commonest cause of labels printing off the sheet.
// A document qpdf cannot read gives an error, never a half-written result.
Result<QByteArray> fixPageBoxesForPrinting(const QByteArray& pdf, QSizeF pageSizeMm);

// The same for a document written in parts (one per drawing thread): the pages of every part,
// in order, in one document with exact page boxes and the print-scaling preference.
Result<QByteArray> assemblePrintDocument(const std::vector<QByteArray>& parts, QSizeF pageSizeMm);

// The same for parts written to files, with the result written to `out` as it is made: a
// document of many thousand pages is never held in memory, neither in parts nor whole.
// `partFile(i)` is asked for each part in turn when the join reaches it: it may wait for the
// part to be written, and throw to stop the join.
Status assemblePrintDocument(std::size_t partCount, const std::function<QString(std::size_t)>& partFile,
                             QSizeF pageSizeMm, QIODevice& out);
Status assemblePrintDocument(const std::vector<QString>& partFiles, QSizeF pageSizeMm, QIODevice& out);

} // namespace tagsmith
