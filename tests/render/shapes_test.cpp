/*
 * Checks the geometry behind decorative shapes without painting anything: the table of kinds, dash
 * patterns, corner points and outlines. Polygon kinds yield point lists, while curved or plain
 * ones are traced as paths, and unknown kinds fall back to a rectangle.
 */
#include "render/shapes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tagsmith;

TEST(Shapes, KindTableAndUnknownKinds)
{
    ASSERT_EQ(shapeKinds().size(), 9u);
    EXPECT_EQ(shapeKinds().front().kind, "rect");
    EXPECT_EQ(shapeLabelOf("tag-hole"), "Tag hole");
    EXPECT_EQ(shapeLabelOf("blob"), "Shape");
    EXPECT_EQ(shapeDefaultsOf("blob").kind, "rect");
    EXPECT_EQ(shapeDefaultsOf("arrow").defaultWidthMm, 24);
    EXPECT_EQ(shapeKindOf(TemplateElement{Json{{"shapeKind", ""}}}), "rect");
    EXPECT_EQ(lineOrientationOf(TemplateElement{}), "horizontal");
}

TEST(Shapes, DashPatterns)
{
    EXPECT_EQ(dashPatternFor("dotted", 0.5), (std::vector<double>{1, 3}));
    // A width of 2 gives 6 and 4, three and two times the width. For 0.5 that would be 1.5 and 1,
    // so the minimum of 4 and 3 applies.
    EXPECT_EQ(dashPatternFor("dashed", 2), (std::vector<double>{6, 4}));
    EXPECT_EQ(dashPatternFor("dashed", 0.5), (std::vector<double>{4, 3}));
    EXPECT_TRUE(dashPatternFor("solid", 2).empty());
    EXPECT_TRUE(dashPatternFor("", 2).empty());
}

TEST(Shapes, StarburstAlternatesOuterAndInnerPointsFromTheTop)
{
    const auto points = starburstPoints(0, 0, 100, 50);
    ASSERT_EQ(points.size(), 24u);
    EXPECT_NEAR(points[0].x(), 50, 1e-9);
    EXPECT_NEAR(points[0].y(), 0, 1e-9);
    // Divides by half the width and half the height, so points of the stretched star are measured
    // as on a unit circle.
    const auto radius = [](QPointF p) { return std::hypot((p.x() - 50) / 50, (p.y() - 25) / 25); };
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(radius(points[i]), i % 2 == 0 ? 1.0 : 0.72, 1e-9) << i;
}

TEST(Shapes, PolygonsAndOutlines)
{
    EXPECT_EQ(shapePolygon("triangle", 0, 0, 10, 20), (std::vector<QPointF>{{5, 0}, {10, 20}, {0, 20}}));
    EXPECT_EQ(shapePolygon("ribbon", 0, 0, 100, 10).size(), 6u);
    EXPECT_EQ(shapePolygon("arrow", 0, 0, 100, 10)[3], QPointF(100, 5));
    EXPECT_TRUE(shapePolygon("ellipse", 0, 0, 1, 1).empty());

    // The line runs down the middle of its box: x is 10 + 2 / 2 = 11, y goes from 10 to 10 + 30 =
    // 40.
    const auto vertical = traceShapePath("line", 10, 10, 2, 30, 0, "vertical");
    EXPECT_EQ(vertical.elementCount(), 2);
    EXPECT_EQ(QPointF(vertical.elementAt(0)), QPointF(11, 10));
    EXPECT_EQ(QPointF(vertical.elementAt(1)), QPointF(11, 40));
    EXPECT_EQ(traceShapePath("ellipse", 0, 0, 20, 10).boundingRect(), QRectF(0, 0, 20, 10));
    EXPECT_TRUE(traceShapePath("rect", 0, 0, 20, 10, 3).contains(QPointF(1.5, 5)));
    // The corner's centre is (3, 3), and this point is about 3.96 away, beyond the radius of 3.
    EXPECT_FALSE(traceShapePath("rect", 0, 0, 20, 10, 3).contains(QPointF(0.2, 0.2))); // rounded corner
    EXPECT_TRUE(traceShapePath("unknown", 0, 0, 20, 10).contains(QPointF(0.2, 0.2)));
}

TEST(Shapes, PreviewPointsForTheDesigner)
{
    EXPECT_EQ(shapePreviewPoints("triangle"), "50,0 100,100 0,100");
    EXPECT_EQ(shapePreviewPoints("diamond"), "50,0 100,50 50,100 0,50");
    EXPECT_TRUE(shapePreviewPoints("rect").empty());
    const std::string star = shapePreviewPoints("starburst");
    // Spaces only separate the points, so 24 points have 23.
    EXPECT_EQ(std::count(star.begin(), star.end(), ' '), 23);
}
