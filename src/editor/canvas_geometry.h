#pragma once

#include "core/document_model.h"
#include "editor/element_edits.h"

#include <QPointF>
#include <QSizeF>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tagsmith {

inline constexpr double kMinCanvasZoom = 0.1;
inline constexpr double kMaxCanvasZoom = 5;
inline constexpr double kCanvasZoomStep = 1.2;
// Space kept free around the label when it is fitted into the view, in pixels per direction.
inline constexpr double kFitMarginPx = 64;
// How close (in screen pixels) an edge or centre must come to a line to snap to it.
inline constexpr double kSnapTolerancePx = 5;
// The smallest width or height a resize leaves, as a fraction of the label.
inline constexpr double kMinElementFraction = 0.01;
// Arrow keys move by this many millimetres, Shift + arrow by the large step.
inline constexpr double kNudgeMm = 0.5;
inline constexpr double kLargeNudgeMm = 5;

double zoomedIn(double zoom);
double zoomedOut(double zoom);
// The zoom as the percentage the view shows (1.2^5 -> 249).
int zoomPercent(double zoom);
// The zoom that shows the whole label in a view of this inner size with room around it, at
// `pixelsPerMm` screen pixels a millimetre at zoom 1 (the label's true size); none when the
// view has no room yet.
std::optional<double> fitZoom(double viewWidthPx, double viewHeightPx, double designWidthMm,
                              double designHeightMm, double pixelsPerMm);

// The part of the printed label the elements' fractions refer to, in millimetres from the
// label's top-left corner: the whole label, or the upright lower half of a tent card.
struct FaceRect {
    double x = 0, y = 0, width = 0, height = 0;
};
FaceRect editableFace(const Template& design, const Paper& paper);

enum class GuideDirection { Vertical, Horizontal };
struct SnapGuide {
    GuideDirection direction;
    double position; // fraction of the face

    friend bool operator==(const SnapGuide&, const SnapGuide&) = default;
};

struct DragOutcome {
    double dx = 0, dy = 0;         // the move, fractions of the face
    std::vector<SnapGuide> guides; // at most one per direction, vertical first
};

// How far dragged elements go when the pointer moved (dxPx, dyPx) screen pixels from where the
// drag started. `moving` is their bounds together (turned elements by their turned bounds) at
// the start; its edges and centre snap to the face's edges and centre, then to the edges and
// centres of `others` in their order (5 screen pixels); then the bounds are kept inside the
// face (bounds larger than the face keep their left or top edge on the face's).
DragOutcome dragOffset(const FaceBox& moving, const std::vector<FaceBox>& others, double dxPx, double dyPx,
                       double faceWidthPx, double faceHeightPx);

// The box (before its turn) after the resize handle at the turned box's lower right corner
// moved (dxMm, dyMm) on a face of `face` millimetres: the opposite corner stays where it is;
// never below 1 % of the face, no snapping, no limit at the edges. With `keepAspect` both
// sides grow by the same factor.
FaceBox resizedBox(const TemplateElement& start, QSizeF face, double dxMm, double dyMm, bool keepAspect);

// The turn the rotate handle gives when the pointer is at `pointer` and the element's centre at
// `centre` (any unit, y down): the handle points up at 0 degrees. `snap` rounds to 15 degrees.
double handleRotation(QPointF centre, QPointF pointer, bool snap);
inline constexpr double kRotationSnapDegrees = 15;

struct Offset {
    double dx = 0, dy = 0;
};
// The move of one arrow key press (stepX, stepY in -1, 0, 1) as fractions of a face of the
// given size in millimetres.
Offset nudgeOffset(int stepX, int stepY, bool large, double faceWidthMm, double faceHeightMm);

struct LabelSizeMm {
    double width = 0, height = 0;
};
// Both texts as decimal numbers ("50", "50.5", "50,5") greater than zero and at most
// kMaxLabelMm, else nothing.
std::optional<LabelSizeMm> parseLabelSize(std::string_view widthText, std::string_view heightText);

// Ruler ticks every 10 mm from 0 up to the length.
std::vector<int> rulerTicksMm(double lengthMm);

} // namespace tagsmith
