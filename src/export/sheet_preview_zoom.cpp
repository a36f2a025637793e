/*
 * Computes the sheet preview's zoom and the texts shown with it, in functions that keep no state.
 * Zooming in, out or back to 1 returns a new SheetPreviewZoom with fit mode off, so the caller has
 * to store the result.
 */
#include "export/sheet_preview_zoom.h"

#include "export/sheet_page_painter.h"

#include <algorithm>
#include <cmath>

namespace tagsmith {

double previewFitZoom(QSizeF container, QSizeF pageMm, double pixelsPerMm)
{
    // Written as a negated test so that a NaN size gives 1 as well.
    if (!(container.width() > 0) || !(container.height() > 0))
        return 1;
    const double availableWidth = container.width() - kPreviewFitPadding;
    const double availableHeight = container.height() - kPreviewFitPadding;
    const double pageWidth = pageMm.width() * pixelsPerMm;
    const double pageHeight = pageMm.height() * pixelsPerMm;
    if (availableWidth <= 0 || availableHeight <= 0 || !(pageWidth > 0) || !(pageHeight > 0))
        return 1;
    // The tighter side decides: A4 at 4 pixels a millimetre is 840 x 1188, and a container of 860
    // x 614 leaves 840 x 594, so min(1, 0.5, 1) gives 0.5.
    return std::min({availableWidth / pageWidth, availableHeight / pageHeight, 1.0});
}

SheetPreviewZoom previewZoomedIn(SheetPreviewZoom zoom)
{
    return {std::min(zoom.zoom * kPreviewZoomStep, kPreviewMaxZoom), false};
}

SheetPreviewZoom previewZoomedOut(SheetPreviewZoom zoom)
{
    return {std::max(zoom.zoom / kPreviewZoomStep, kPreviewMinZoom), false};
}

SheetPreviewZoom previewZoomReset()
{
    return {1, false};
}

QString previewZoomPercent(double zoom)
{
    return QString::number(std::lround(zoom * 100)) + QLatin1Char('%');
}

QString sheetPreviewCaption(const QString& paperSize, int rows, int cols, const QString& sheetPreviewText,
                            const QString& layoutText)
{
    return QStringLiteral("%1 %2 (%3 x %4 %5)")
        .arg(paperSize, sheetPreviewText)
        .arg(rows)
        .arg(cols)
        .arg(layoutText);
}

} // namespace tagsmith
