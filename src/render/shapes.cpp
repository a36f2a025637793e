/*
 * Turns a shape kind's name into geometry: a table gives each kind its label and default size, and
 * path building picks an ellipse, an open line, a polygon or a rectangle by comparing that name.
 * Polygon vertices are computed from the caller's box, so the same code serves drawn outlines and
 * the 100-unit preview text. Apart from the constant table nothing is kept between calls, and an
 * unknown kind falls back to a rectangle instead of failing.
 */
#include "render/shapes.h"

#include "core/json.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tagsmith {

const std::vector<ShapeKind>& shapeKinds()
{
    // Built once and never changed, so the references handed out by shapeDefaultsOf stay valid.
    // Its fallback takes the front row, so "rect" must stay first.
    static const std::vector<ShapeKind> kinds = {
        {"rect", "Rectangle", 20, 12},  {"ellipse", "Circle / Oval", 16, 16},
        {"line", "Line", 26, 3},        {"triangle", "Triangle", 16, 14},
        {"diamond", "Diamond", 16, 16}, {"starburst", "Starburst", 18, 18},
        {"arrow", "Arrow", 24, 10},     {"ribbon", "Ribbon", 26, 10},
        {"tag-hole", "Tag hole", 6, 6},
    };
    return kinds;
}

std::string shapeKindOf(const TemplateElement& element)
{
    return element.shapeKind();
}

std::string lineOrientationOf(const TemplateElement& element)
{
    return element.lineOrientation();
}

std::string shapeLabelOf(const std::string& kind)
{
    for (const auto& k : shapeKinds())
        if (k.kind == kind)
            return k.label;
    return "Shape";
}

const ShapeKind& shapeDefaultsOf(const std::string& kind)
{
    for (const auto& k : shapeKinds())
        if (k.kind == kind)
            return k;
    return shapeKinds().front();
}

// The minimums keep thin strokes readable: a dashed line of width 1 gets 4 on and 3 off, while
// width 2 gets 6 and 4.
std::vector<double> dashPatternFor(const std::string& strokeDash, double lineWidth)
{
    if (strokeDash == "dashed")
        return {std::max(3 * lineWidth, 4.0), std::max(2 * lineWidth, 3.0)};
    if (strokeDash == "dotted")
        return {std::max(lineWidth, 1.0), std::max(2 * lineWidth, 3.0)};
    return {};
}

std::vector<QPointF> starburstPoints(double x, double y, double w, double h, int points)
{
    const int count = std::max(points, 2) * 2;
    const double cx = x + w / 2, cy = y + h / 2;
    std::vector<QPointF> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Starts at -90 degrees, the top because y grows downwards. With 12 points there are 24
        // vertices, 15 degrees apart; in a 100 x 100 box the first is (50, 0) and the second,
        // pulled in to 0.72, about (59.32, 15.23).
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / (count / 2);
        const double f = i % 2 == 0 ? 1.0 : 0.72;
        result.emplace_back(cx + std::cos(angle) * w / 2 * f, cy + std::sin(angle) * h / 2 * f);
    }
    return result;
}

std::vector<QPointF> shapePolygon(const std::string& kind, double x, double y, double w, double h)
{
    if (kind == "triangle")
        return {{x + w / 2, y}, {x + w, y + h}, {x, y + h}};
    if (kind == "diamond")
        return {{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}};
    if (kind == "arrow")
        return {{x, y + 0.25 * h},     {x + 0.66 * w, y + 0.25 * h}, {x + 0.66 * w, y}, {x + w, y + h / 2},
                {x + 0.66 * w, y + h}, {x + 0.66 * w, y + 0.75 * h}, {x, y + 0.75 * h}};
    // Both ends are notched inwards by 14% of the width at mid-height.
    if (kind == "ribbon")
        return {{x, y},         {x + w, y}, {x + 0.86 * w, y + h / 2},
                {x + w, y + h}, {x, y + h}, {x + 0.14 * w, y + h / 2}};
    return {};
}

QPainterPath traceShapePath(const std::string& kind, double x, double y, double w, double h, double radius,
                            const std::string& orientation)
{
    QPainterPath path;
    if (kind == "ellipse" || kind == "tag-hole") {
        path.addEllipse(QRectF(x, y, w, h));
    } else if (kind == "line") {
        if (orientation == "vertical") {
            path.moveTo(x + w / 2, y);
            path.lineTo(x + w / 2, y + h);
        } else {
            path.moveTo(x, y + h / 2);
            path.lineTo(x + w, y + h / 2);
        }
    } else if (kind == "starburst" || !shapePolygon(kind, x, y, w, h).empty()) {
        const auto points =
            kind == "starburst" ? starburstPoints(x, y, w, h) : shapePolygon(kind, x, y, w, h);
        path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
        // addPolygon leaves the outline open, so without this a stroke would miss the edge from
        // the last vertex to the first.
        path.closeSubpath();
    } else if (radius > 0) {
        path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    } else {
        path.addRect(QRectF(x, y, w, h));
    }
    return path;
}

std::string shapePreviewPoints(const std::string& kind)
{
    const auto points =
        kind == "starburst" ? starburstPoints(0, 0, 100, 100) : shapePolygon(kind, 0, 0, 100, 100);
    std::string text;
    for (const auto& p : points) {
        if (!text.empty())
            text += ' ';
        // Whole hundredths are plenty for a 100-unit picture and keep the text short.
        text +=
            formatNumber(std::round(p.x() * 100) / 100) + "," + formatNumber(std::round(p.y() * 100) / 100);
    }
    return text;
}

} // namespace tagsmith
