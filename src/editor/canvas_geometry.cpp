#include "editor/canvas_geometry.h"

#include "editor/element_edits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace tagsmith {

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
                              double designHeightMm)
{
    const double availableWidth = viewWidthPx - kFitMarginPx;
    const double availableHeight = viewHeightPx - kFitMarginPx;
    if (availableWidth <= 0 || availableHeight <= 0 || designWidthMm <= 0 || designHeightMm <= 0)
        return std::nullopt;
    const double zoom = 0.9 * std::min(availableWidth / (designWidthMm * kCanvasPxPerMm),
                                       availableHeight / (designHeightMm * kCanvasPxPerMm));
    // The buttons never go past these limits, so neither does the fit.
    return std::clamp(zoom, kMinCanvasZoom, kMaxCanvasZoom);
}

FaceRect editableFace(const Template& design, const Paper& paper)
{
    const double width = design.width(), height = design.height();
    if (design.isTent() || paper.foldable())
        return FaceRect{0, height / 2, width, height / 2};
    return FaceRect{0, 0, width, height};
}

namespace {

// One direction of the snap: the first line (in order) that the leading edge, the centre or
// the trailing edge comes within `tolerance` of.
struct AxisSnap {
    double position;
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

DragOutcome dragPosition(const std::vector<TemplateElement>& elements, std::size_t moving, double startX,
                         double startY, double dxPx, double dyPx, double faceWidthPx, double faceHeightPx)
{
    DragOutcome out{startX, startY, {}};
    if (moving >= elements.size() || faceWidthPx <= 0 || faceHeightPx <= 0)
        return out;
    const TemplateElement& element = elements[moving];
    const double w = element.w(), h = element.h();
    std::vector<double> vertical{0, 0.5, 1}, horizontal{0, 0.5, 1};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i == moving)
            continue;
        const TemplateElement& other = elements[i];
        vertical.insert(vertical.end(), {other.x(), other.x() + other.w() / 2, other.x() + other.w()});
        horizontal.insert(horizontal.end(), {other.y(), other.y() + other.h() / 2, other.y() + other.h()});
    }
    const AxisSnap sx = snapAxis(startX + dxPx / faceWidthPx, w, vertical, kSnapTolerancePx / faceWidthPx);
    const AxisSnap sy =
        snapAxis(startY + dyPx / faceHeightPx, h, horizontal, kSnapTolerancePx / faceHeightPx);
    if (sx.guide)
        out.guides.push_back({GuideDirection::Vertical, *sx.guide});
    if (sy.guide)
        out.guides.push_back({GuideDirection::Horizontal, *sy.guide});
    // An element larger than the face keeps its left/top edge on the face's.
    out.x = std::max(0.0, std::min(sx.position, 1 - w));
    out.y = std::max(0.0, std::min(sy.position, 1 - h));
    return out;
}

ElementSize resizedSize(double startW, double startH, double dxPx, double dyPx, double faceWidthPx,
                        double faceHeightPx)
{
    if (faceWidthPx <= 0 || faceHeightPx <= 0)
        return {startW, startH};
    return {std::max(kMinElementFraction, startW + dxPx / faceWidthPx),
            std::max(kMinElementFraction, startH + dyPx / faceHeightPx)};
}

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
    if (!(lengthMm >= 0) || !std::isfinite(lengthMm))
        return ticks;
    for (int mm = 0; mm <= lengthMm + 1e-9; mm += 10)
        ticks.push_back(mm);
    return ticks;
}

} // namespace tagsmith
