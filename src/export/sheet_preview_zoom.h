#pragma once

#include <QSizeF>
#include <QString>

namespace tagsmith {

// The sheet preview's own zoom: a factor (1 shows the sheet at its true size on the screen,
// 100 %) and whether it follows the window ("Fit to Screen"). Fit mode stays on until the
// user zooms.
struct SheetPreviewZoom {
    double zoom = 1;
    bool fitMode = true;
};

inline constexpr double kPreviewMinZoom = 0.1;
inline constexpr double kPreviewMaxZoom = 5;
inline constexpr double kPreviewZoomStep = 1.2;
inline constexpr double kPreviewFitPadding = 20;

// The zoom at which a page of `pageMm` fits a container of `container` pixels with 20 px to
// spare, never above 1 (true size, `pixelsPerMm` screen pixels a millimetre); 1 while the
// container has no size or no room.
double previewFitZoom(QSizeF container, QSizeF pageMm, double pixelsPerMm);

SheetPreviewZoom previewZoomedIn(SheetPreviewZoom zoom);  // x 1.2, at most 500 %
SheetPreviewZoom previewZoomedOut(SheetPreviewZoom zoom); // / 1.2, at least 10 %
SheetPreviewZoom previewZoomReset();                      // 1:1
// The percentage shown in the zoom bar: "61%".
QString previewZoomPercent(double zoom);

// The line under the sheet: "Letter Sheet Preview (10 x 3 layout)", from the paper's size
// name, the grid and the two catalog texts.
QString sheetPreviewCaption(const QString& paperSize, int rows, int cols, const QString& sheetPreviewText,
                            const QString& layoutText);

} // namespace tagsmith
