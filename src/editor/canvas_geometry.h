#pragma once

#include "core/document_model.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tagsmith {

// The design canvas draws 4 screen pixels per millimetre at zoom 1.
inline constexpr double kCanvasPxPerMm = 4;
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
// The zoom that shows the whole label in a view of this inner size with room around it; none
// when the view has no room yet.
std::optional<double> fitZoom(double viewWidthPx, double viewHeightPx, double designWidthMm,
                              double designHeightMm);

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
    double x = 0, y = 0;
    std::vector<SnapGuide> guides; // at most one per direction, vertical first
};

// Where a dragged element lands after the pointer moved (dxPx, dyPx) screen pixels from where
// the drag started: snapped to the face's edges and centre and to the other elements' edges
// and centres (5 screen pixels), then kept inside the face.
DragOutcome dragPosition(const std::vector<TemplateElement>& elements, std::size_t moving, double startX,
                         double startY, double dxPx, double dyPx, double faceWidthPx, double faceHeightPx);

struct ElementSize {
    double w = 0, h = 0;
};
// The size after the resize handle moved (dxPx, dyPx): never below 1 % of the face, no snapping,
// no limit at the edges.
ElementSize resizedSize(double startW, double startH, double dxPx, double dyPx, double faceWidthPx,
                        double faceHeightPx);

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
