/*
 * Works out the numbers behind the canvas gestures: zooming, dragging with snapping, resizing,
 * turning and nudging, besides label size entry and ruler ticks. Boxes and moves are fractions of
 * the editable face, so input in pixels or millimetres is divided by the face's size in the same
 * unit. Turning is calculated in millimetres, because on a face that is not square equal fractions
 * are different lengths. No state is kept: dragOffset and resizedBox expect the box at the start
 * of the gesture and the whole move since then, not the last step.
 */
#include "editor/canvas_geometry.h"

#include "editor/element_edits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace tagsmith {

// Zooming in and out undo each other except where a limit cuts a step short: 4.5 goes in to 5, and
// back out to about 4.17.
double zoomedIn(double zoom)
{
    return std::min(zoom * kCanvasZoomStep, kMaxCanvasZoom);
}

double zoomedOut(double zoom)
{
    return std::max(zoom / kCanvasZoomStep, kMinCanvasZoom);
}

int zoomPercent(double zoom)
{
    return int(std::lround(zoom * 100));
}

std::optional<double> fitZoom(double viewWidthPx, double viewHeightPx, double designWidthMm,
                              double designHeightMm, double pixelsPerMm)
{
    const double availableWidth = viewWidthPx - kFitMarginPx;
    const double availableHeight = viewHeightPx - kFitMarginPx;
    // The negated test also turns away a NaN scale.
    if (availableWidth <= 0 || availableHeight <= 0 || designWidthMm <= 0 || designHeightMm <= 0 ||
        !(pixelsPerMm > 0))
        return std::nullopt;
    // The tighter direction decides, and a tenth more is left free. A 464 x 364 px view of a 50 x
    // 30 mm label at 4 pixels per mm gives min(400 / 200, 300 / 120) = 2, so the zoom is 1.8.
    const double zoom = 0.9 * std::min(availableWidth / (designWidthMm * pixelsPerMm),
                                       availableHeight / (designHeightMm * pixelsPerMm));
    // The buttons never go past these limits, so neither does the fit.
    return std::clamp(zoom, kMinCanvasZoom, kMaxCanvasZoom);
}

FaceRect editableFace(const Template& design, const Paper& paper)
{
    const double width = design.width(), height = design.height();
    // A folding card 100 mm high is edited on the face from y = 50 to 100, so element fractions
    // refer to those 50 mm and not to the full height.
    if (foldsAsTentCard(design, paper))
        return FaceRect{0, height / 2, width, height / 2};
    return FaceRect{0, 0, width, height};
}

namespace {

// One direction of the snap: the first line (in order) that the leading edge, the centre or
// the trailing edge comes within `tolerance` of.
struct AxisSnap {
    // Where the leading edge ends up, snapped or not.
    double position;
    // The line that was met; empty when nothing snapped.
    std::optional<double> guide;
};

AxisSnap snapAxis(double position, double size, const std::vector<double>& lines, double tolerance)
{
    for (const double line : lines) {
        if (std::abs(position - line) < tolerance)
            return {line, line};
        if (std::abs(position + size / 2 - line) < tolerance)
            return {line - size / 2, line};
        if (std::abs(position + size - line) < tolerance)
            return {line - size, line};
    }
    return {position, std::nullopt};
}

} // namespace

DragOutcome dragOffset(const FaceBox& moving, const std::vector<FaceBox>& others, double dxPx, double dyPx,
                       double faceWidthPx, double faceHeightPx)
{
    DragOutcome out;
    if (faceWidthPx <= 0 || faceHeightPx <= 0)
        return out;
    // The face's own lines stand in front, so snapAxis prefers them to those of other elements.
    std::vector<double> vertical{0, 0.5, 1}, horizontal{0, 0.5, 1};
    for (const FaceBox& other : others) {
        vertical.insert(vertical.end(), {other.x, other.x + other.w / 2, other.right()});
        horizontal.insert(horizontal.end(), {other.y, other.y + other.h / 2, other.bottom()});
    }
    // Dividing the pixel tolerance by the face's size keeps the snap distance the same on screen
    // at any zoom: 5 px on a 400 px wide face is 0.0125.
    const AxisSnap sx =
        snapAxis(moving.x + dxPx / faceWidthPx, moving.w, vertical, kSnapTolerancePx / faceWidthPx);
    const AxisSnap sy =
        snapAxis(moving.y + dyPx / faceHeightPx, moving.h, horizontal, kSnapTolerancePx / faceHeightPx);
    if (sx.guide)
        out.guides.push_back({GuideDirection::Vertical, *sx.guide});
    if (sy.guide)
        out.guides.push_back({GuideDirection::Horizontal, *sy.guide});
    // Bounds larger than the face keep their left/top edge on the face's.
    out.dx = std::max(0.0, std::min(sx.position, 1 - moving.w)) - moving.x;
    // The order of min and max matters: for bounds higher than the face, 1 - h is negative and the
    // outer max still yields 0.
    out.dy = std::max(0.0, std::min(sy.position, 1 - moving.h)) - moving.y;
    return out;
}

FaceBox resizedBox(const TemplateElement& start, QSizeF face, double dxMm, double dyMm, bool keepAspect)
{
    const FaceBox was{start.x(), start.y(), start.w(), start.h()};
    if (face.width() <= 0 || face.height() <= 0)
        return was;
    // The pointer's move in the box's own, unturned frame.
    const double turn = start.rotation() * std::numbers::pi / 180;
    // This turns the move back by the element's angle. At 90 degrees a move of 10 mm down the
    // screen gives localX = 10 and localY = 0, so it changes the width.
    const double localX = dxMm * std::cos(turn) + dyMm * std::sin(turn);
    const double localY = -dxMm * std::sin(turn) + dyMm * std::cos(turn);
    const double wMm = was.w * face.width(), hMm = was.h * face.height();
    // The minimum also keeps a size from going negative when the handle is pulled past the
    // opposite corner.
    double newW = std::max(kMinElementFraction * face.width(), wMm + localX);
    double newH = std::max(kMinElementFraction * face.height(), hMm + localY);
    if (keepAspect && wMm > 0 && hMm > 0) {
        // The side that asks for the larger factor decides, and the two minimum factors keep both
        // sides above the floor. A 20 x 10 mm box pulled by (10, 0) has factors 1.5 and 1 and
        // becomes 30 x 15 mm.
        const double factor = std::max({newW / wMm, newH / hMm, kMinElementFraction * face.width() / wMm,
                                        kMinElementFraction * face.height() / hMm});
        newW = wMm * factor;
        newH = hMm * factor;
    }
    // The turned box's top-left corner stays put: the centre moves by half the growth, turned.
    const double growX = (newW - wMm) / 2, growY = (newH - hMm) / 2;
    // Without a turn the centre moves by exactly half the growth, so the x and y returned below
    // equal the old ones.
    const double centreX = (was.x * face.width() + wMm / 2) + growX * std::cos(turn) - growY * std::sin(turn);
    const double centreY =
        (was.y * face.height() + hMm / 2) + growX * std::sin(turn) + growY * std::cos(turn);
    return FaceBox{(centreX - newW / 2) / face.width(), (centreY - newH / 2) / face.height(),
                   newW / face.width(), newH / face.height()};
}

double handleRotation(QPointF centre, QPointF pointer, bool snap)
{
    const QPointF d = pointer - centre;
    // A pointer on the centre gives no direction to measure.
    if (d.isNull())
        return 0;
    // With y running down, a pointer straight above the centre has an atan2 angle of -90 degrees;
    // adding 90 makes that 0, and a pointer to the right 90.
    double degrees = std::atan2(d.y(), d.x()) * 180 / std::numbers::pi + 90;
    if (snap)
        degrees = std::round(degrees / kRotationSnapDegrees) * kRotationSnapDegrees;
    degrees = std::fmod(degrees, 360.0);
    // Pointers up and to the left come out negative: -135 + 90 = -45 becomes 315.
    if (degrees < 0)
        degrees += 360;
    return std::round(degrees * 10) / 10;
}

// One small step right on a 50 mm wide face gives dx = 0.01. A direction in which the face has no
// size keeps a move of 0.
Offset nudgeOffset(int stepX, int stepY, bool large, double faceWidthMm, double faceHeightMm)
{
    const double mm = large ? kLargeNudgeMm : kNudgeMm;
    Offset offset;
    if (faceWidthMm > 0)
        offset.dx = stepX * mm / faceWidthMm;
    if (faceHeightMm > 0)
        offset.dy = stepY * mm / faceHeightMm;
    return offset;
}

namespace {

// The whole trimmed text must be one number, so "50mm" fails. Each comma becomes a point, so
// "1,000" is read as 1 and "1.000,5" fails.
std::optional<double> parsePositive(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string normalized(text);
    // A German keyboard user types "50,5".
    std::replace(normalized.begin(), normalized.end(), ',', '.');
    double value = 0;
    const char* first = normalized.data();
    const char* last = first + normalized.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // std::from_chars accepts "inf" and "nan" as well, hence the test for a finite value.
    if (error != std::errc() || end != last || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<LabelSizeMm> parseLabelSize(std::string_view widthText, std::string_view heightText)
{
    const auto width = parsePositive(widthText);
    const auto height = parsePositive(heightText);
    // The sidebar's fields go no further: one limit for the label wherever it is typed.
    if (!width || !height || *width > kMaxLabelMm || *height > kMaxLabelMm)
        return std::nullopt;
    return LabelSizeMm{*width, *height};
}

std::vector<int> rulerTicksMm(double lengthMm)
{
    std::vector<int> ticks;
    // NaN fails the negated test, and an infinite length would keep the loop below from ending.
    if (!(lengthMm >= 0) || !std::isfinite(lengthMm))
        return ticks;
    // The small allowance keeps the last tick when rounding left the length just short:
    // 29.9999999999 still gets the tick at 30.
    for (int mm = 0; mm <= lengthMm + 1e-9; mm += 10)
        ticks.push_back(mm);
    return ticks;
}

} // namespace tagsmith
