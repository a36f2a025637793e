#pragma once

#include "core/document_model.h"

#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <string>
#include <vector>

namespace tagsmith {

// One kind of shape element: its stored `shapeKind`, the name the designer shows and the
// size a new shape of the kind gets.
struct ShapeKind {
    std::string kind;
    std::string label;
    double defaultWidthMm;
    double defaultHeightMm;
};

// The shape kinds in the order the designer lists them.
const std::vector<ShapeKind>& shapeKinds();

std::string shapeKindOf(const TemplateElement& element);
std::string lineOrientationOf(const TemplateElement& element);
// "Shape" for a kind that is not in the table.
std::string shapeLabelOf(const std::string& kind);
// The table row of the kind, or the first row ("rect") for an unknown kind.
const ShapeKind& shapeDefaultsOf(const std::string& kind);

// Dash and gap lengths for a stroke style at a line width, in the unit of the width;
// empty for solid lines.
std::vector<double> dashPatternFor(const std::string& strokeDash, double lineWidth);

// The outline of a shape in the box (x, y, w, h). A "line" is an open path (a fill shows
// nothing); `radius` rounds the corners of rectangles.
QPainterPath traceShapePath(const std::string& kind, double x, double y, double w, double h,
                            double radius = 0, const std::string& orientation = "horizontal");

// Vertices of the polygon kinds (triangle, diamond, arrow, ribbon); empty for other kinds.
std::vector<QPointF> shapePolygon(const std::string& kind, double x, double y, double w, double h);

// The starburst's vertices: alternating outer and inner points, the first at the top.
std::vector<QPointF> starburstPoints(double x, double y, double w, double h, int points = 12);

// The polygon of a kind in a 100 x 100 box as "x,y x,y ..." (starburst and polygon kinds;
// empty for the others), for the designer's shape pictures.
std::string shapePreviewPoints(const std::string& kind);

} // namespace tagsmith
