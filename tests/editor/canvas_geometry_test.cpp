#include "editor/canvas_geometry.h"

#include "render/element_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tagsmith {
namespace {

// Only the geometry matters to these tests; the type is there to make a complete element.
TemplateElement box(const char* id, double x, double y, double w, double h)
{
    return TemplateElement{Json{{"id", id}, {"type", "text"}, {"x", x}, {"y", y}, {"w", w}, {"h", h}}};
}

struct Dragged {
    double x, y;
    std::vector<SnapGuide> guides;
};

// The first element dragged on a 60 x 40 mm face, the others standing.
Dragged drag(const std::vector<TemplateElement>& elements, double dxPx, double dyPx, double widthPx,
             double heightPx)
{
    const QSizeF face(60, 40);
    std::vector<FaceBox> others;
    for (std::size_t i = 1; i < elements.size(); ++i)
        others.push_back(elementBounds(elements[i], face));
    const DragOutcome out =
        dragOffset(elementBounds(elements[0], face), others, dxPx, dyPx, widthPx, heightPx);
    return {elements[0].x() + out.dx, elements[0].y() + out.dy, out.guides};
}

TEST(CanvasZoom, StepsStayWithinTenAndFiveHundredPercent)
{
    double zoom = 1;
    for (int i = 0; i < 5; ++i)
        zoom = zoomedIn(zoom);
    // Each step multiplies by 1.2, and 1.2 to the fifth power is 2.48832. The percentage is
    // rounded, so 248.832 shows as 249.
    EXPECT_NEAR(zoom, 2.48832, 1e-9);
    EXPECT_EQ(zoomPercent(zoom), 249);
    for (int i = 0; i < 20; ++i)
        zoom = zoomedIn(zoom);
    // The comparison is exact because the zoom must land on the limit itself, not just short of
    // it, however many steps follow.
    EXPECT_EQ(zoom, 5);
    for (int i = 0; i < 40; ++i)
        zoom = zoomedOut(zoom);
    EXPECT_EQ(zoom, 0.1);
    EXPECT_EQ(zoomPercent(zoom), 10);
}

TEST(CanvasZoom, FitLeavesRoomAroundTheLabel)
{
    // At 4 px a millimetre: (864 - 64) / 240 = 3.333 across, (664 - 64) / 160 = 3.75 down,
    // so the width decides.
    const auto zoom = fitZoom(864, 664, 60, 40, 4);
    ASSERT_TRUE(zoom);
    EXPECT_NEAR(*zoom, 0.9 * 800.0 / 240.0, 1e-9);
    // 100 % is the true size: on a 96 dpi screen a 60 mm label is 226.8 px wide at zoom 1.
    EXPECT_NEAR(*fitZoom(864, 664, 60, 40, 96 / 25.4), 0.9 * 800.0 / (60 * 96 / 25.4), 1e-9);
    EXPECT_FALSE(fitZoom(64, 500, 60, 40, 4));
    EXPECT_FALSE(fitZoom(500, 10, 60, 40, 4));
    EXPECT_FALSE(fitZoom(500, 500, 60, 40, 0));
    EXPECT_EQ(*fitZoom(100000, 100000, 10, 10, 4), kMaxCanvasZoom);
}

TEST(CanvasFace, TentCardsAreEditedOnTheirUprightLowerHalf)
{
    const Template flat(Json{{"id", "a"}, {"width", 60}, {"height", 40}});
    const FaceRect whole = editableFace(flat, Paper{});
    EXPECT_EQ(whole.y, 0);
    EXPECT_EQ(whole.height, 40);
    const Template tent(Json{{"id", "t"}, {"width", 100}, {"height", 140}, {"layoutType", "tent"}});
    // The 140 mm high tent card folds at 70 mm, and editing covers the part from 70 down to 140.
    const FaceRect half = editableFace(tent, Paper{});
    EXPECT_EQ(half.y, 70);
    EXPECT_EQ(half.height, 70);
    // A foldable paper halves the face even when the design itself is no tent card: 40 mm becomes
    // 20 mm.
    const FaceRect folded = editableFace(flat, Paper{Json{{"foldable", true}}});
    EXPECT_EQ(folded.height, 20);
}

// Label 240 x 160 px (60 x 40 mm at zoom 1): 5 px are 0.0208 across and 0.03125 down.
TEST(CanvasDrag, SnapsToTheFirstLineInCandidateOrder)
{
    const std::vector<TemplateElement> elements{box("moving", 0.1, 0.1, 0.15, 0.2),
                                                box("other", 0.7, 0.6, 0.1, 0.1)};
    struct Case {
        const char* name;
        double dx, dy;
        double x, y;
        std::optional<double> vertical, horizontal;
    };
    const Case cases[] = {
        {"left edge to centre", (0.496 - 0.1) * 240, 0, 0.5, 0.1, 0.5, std::nullopt},
        {"centre to centre", (0.4235 - 0.1) * 240, 0, 0.425, 0.1, 0.5, std::nullopt},
        {"right edge to other's left", (0.545 - 0.1) * 240, 0, 0.55, 0.1, 0.7, std::nullopt},
        {"top to other's top", 0, (0.59 - 0.1) * 160, 0.1, 0.6, std::nullopt, 0.6},
        {"bottom to label bottom", 0, (0.79 - 0.1) * 160, 0.1, 0.8, std::nullopt, 1.0},
        {"nothing near", 35, 0, 0.1 + 35.0 / 240, 0.1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dragged out = drag(elements, c.dx, c.dy, 240, 160);
        EXPECT_NEAR(out.x, c.x, 1e-9);
        EXPECT_NEAR(out.y, c.y, 1e-9);
        std::vector<SnapGuide> expected;
        if (c.vertical)
            expected.push_back({GuideDirection::Vertical, *c.vertical});
        if (c.horizontal)
            expected.push_back({GuideDirection::Horizontal, *c.horizontal});
        EXPECT_EQ(out.guides, expected);
    }
}

TEST(CanvasDrag, EarlierLinesWinAndTheLeftEdgeIsTestedFirst)
{
    // Left edge near 0.5 and right edge near 0.7 (the other element): 0.5 comes first.
    const std::vector<TemplateElement> elements{box("m", 0, 0, 0.2, 0.1), box("o", 0.7, 0.5, 0.1, 0.1)};
    const Dragged out = drag(elements, 0.505 * 240, 0, 240, 160);
    EXPECT_NEAR(out.x, 0.5, 1e-9);
    ASSERT_FALSE(out.guides.empty());
    EXPECT_EQ(out.guides[0], (SnapGuide{GuideDirection::Vertical, 0.5}));
}

TEST(CanvasDrag, AtZoomTwoTheToleranceIsHalfAsManyMillimetres)
{
    const std::vector<TemplateElement> elements{box("m", 0.1, 0.1, 0.1, 0.1)};
    // 0.015 of a 480 px wide label is 7.2 px: no snap at zoom 2, a snap at zoom 1 (3.6 px).
    const double fromCentre = 0.015;
    const Dragged zoom2 = drag(elements, (0.5 - fromCentre - 0.1) * 480, 0, 480, 320);
    EXPECT_TRUE(zoom2.guides.empty());
    const Dragged zoom1 = drag(elements, (0.5 - fromCentre - 0.1) * 240, 0, 240, 160);
    ASSERT_EQ(zoom1.guides.size(), 1u);
    EXPECT_NEAR(zoom1.x, 0.5, 1e-9);
}

TEST(CanvasDrag, NeverLeavesTheLabel)
{
    const std::vector<TemplateElement> elements{box("m", 0.4, 0.4, 0.3, 0.25)};
    const Dragged far = drag(elements, 5000, 5000, 240, 160);
    EXPECT_NEAR(far.x, 0.7, 1e-9);
    EXPECT_NEAR(far.y, 0.75, 1e-9);
    const Dragged back = drag(elements, -5000, -5000, 240, 160);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
    // Wider than the label: the left edge stays on the label's.
    const std::vector<TemplateElement> wide{box("w", 0, 0, 1.3, 0.2)};
    EXPECT_EQ(drag(wide, 37, 0, 240, 160).x, 0);
}

TEST(CanvasDrag, AGroupSnapsAndStopsByItsBoundsAndTurnedOnesByTheirs)
{
    // Two elements moved together, bounds 0.1 .. 0.5 across: moved 0.201, their centre comes
    // within 5 px of the label's centre and snaps to it.
    const FaceBox group{0.1, 0.1, 0.4, 0.2};
    const DragOutcome centred = dragOffset(group, {}, 0.201 * 240, 0, 240, 160);
    EXPECT_NEAR(0.3 + centred.dx, 0.5, 1e-9); // the group's centre lands on the label's
    const DragOutcome far = dragOffset(group, {}, 5000, 5000, 240, 160);
    EXPECT_NEAR(group.right() + far.dx, 1, 1e-9);
    EXPECT_NEAR(group.bottom() + far.dy, 1, 1e-9);
    // A 30 x 4 mm bar turned upright is 4 mm wide: dragged to the left edge, its turned
    // bounds stop there, 13 mm left of where its unturned box would.
    Json bar = box("bar", 0.5, 0.5, 0.5, 0.1).json;
    bar["rotation"] = 90;
    const Dragged left = drag({TemplateElement{bar}}, -5000, 0, 240, 160);
    EXPECT_NEAR(left.x * 60, -13, 1e-9);
}

TEST(CanvasResize, StopsAtOnePercentWithoutOtherLimits)
{
    const QSizeF face(60, 40);
    const FaceBox small = resizedBox(box("s", 0.1, 0.1, 0.2, 0.2), face, -1000, -1000, false);
    EXPECT_EQ(small.w, kMinElementFraction);
    EXPECT_EQ(small.h, kMinElementFraction);
    EXPECT_NEAR(small.x, 0.1, 1e-12); // the top-left corner stays
    const FaceBox big = resizedBox(box("b", 0.1, 0.1, 0.5, 0.5), face, 60, 40, false);
    EXPECT_NEAR(big.w, 1.5, 1e-9);
    EXPECT_NEAR(big.h, 1.5, 1e-9);
    // Linked proportions: both sides by the larger factor.
    const FaceBox linked = resizedBox(box("p", 0, 0, 0.5, 0.5), face, 30, 0, true);
    EXPECT_NEAR(linked.w, 1.0, 1e-9);
    EXPECT_NEAR(linked.h, 1.0, 1e-9);
}

TEST(CanvasResize, ATurnedBoxGrowsAlongItsOwnSidesAndKeepsItsCorner)
{
    // A 20 x 10 mm box turned a quarter: its handle corner points down-left on screen. Moving
    // the pointer 5 mm down lengthens it by 5 mm; the turned top-left corner stays.
    Json turned = box("t", 0.5, 0.5, 20.0 / 60, 10.0 / 40).json;
    turned["rotation"] = 90;
    const TemplateElement start{turned};
    const QSizeF face(60, 40);
    const FaceBox grown = resizedBox(start, face, 0, 5, false);
    EXPECT_NEAR(grown.w * 60, 25, 1e-9);
    EXPECT_NEAR(grown.h * 40, 10, 1e-9);
    TemplateElement after = start;
    after.json["x"] = grown.x;
    after.json["y"] = grown.y;
    after.json["w"] = grown.w;
    after.json["h"] = grown.h;
    const QPolygonF before = elementOutlineMm(start, face), now = elementOutlineMm(after, face);
    EXPECT_NEAR(before[0].x(), now[0].x(), 1e-9);
    EXPECT_NEAR(before[0].y(), now[0].y(), 1e-9);
}

TEST(CanvasRotate, TheHandlePointsUpAtNoTurnAndShiftSnapsToFifteen)
{
    const QPointF centre(10, 10);
    EXPECT_NEAR(handleRotation(centre, {10, 0}, false), 0, 1e-9);
    EXPECT_NEAR(handleRotation(centre, {20, 10}, false), 90, 1e-9);
    EXPECT_NEAR(handleRotation(centre, {10, 20}, false), 180, 1e-9);
    EXPECT_NEAR(handleRotation(centre, {0, 10}, false), 270, 1e-9);
    // 37 degrees right of up: free, or 30 with Shift.
    const QPointF tilted(10 + 10 * std::sin(37 * std::numbers::pi / 180),
                         10 - 10 * std::cos(37 * std::numbers::pi / 180));
    EXPECT_NEAR(handleRotation(centre, tilted, false), 37, 0.05);
    EXPECT_EQ(handleRotation(centre, tilted, true), 30);
}

TEST(CanvasNudge, HalfAMillimetreOrFiveWithShift)
{
    // The key press is given in millimetres and divided by the label's side: 5 / 50 = 0.1. Without
    // Shift, 0.5 / 20 = 0.025, negative for upward.
    const Offset large = nudgeOffset(1, 0, true, 50, 30);
    EXPECT_NEAR(large.dx, 0.1, 1e-12); // Shift + Right on a 50 mm label: a tenth of its width
    EXPECT_EQ(large.dy, 0);
    const Offset small = nudgeOffset(0, -1, false, 50, 20);
    EXPECT_NEAR(small.dy, -0.025, 1e-12);
}

TEST(CanvasLabelSize, AcceptsOnlyTwoPositiveNumbers)
{
    struct Case {
        const char* w;
        const char* h;
        bool ok;
    };
    // Spaces around a number and a decimal comma are accepted. A unit after the number is not, nor
    // are "nan" and "inf", which some number parsers would take.
    const Case cases[] = {{"50", "30", true},  {" 50.5 ", "30", true}, {"50,5", "30", true},
                          {"0", "30", false},  {"abc", "30", false},   {"50", "", false},
                          {"-5", "30", false}, {"50mm", "30", false},  {"nan", "30", false},
                          {"inf", "30", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.w) + " x " + c.h);
        EXPECT_EQ(parseLabelSize(c.w, c.h).has_value(), c.ok);
    }
    EXPECT_EQ(parseLabelSize("50,5", "30")->width, 50.5);
}

TEST(CanvasRulers, TickEveryTenMillimetres)
{
    EXPECT_EQ(rulerTicksMm(60), (std::vector<int>{0, 10, 20, 30, 40, 50, 60}));
    // Ticks are whole multiples of 10 that fit in the label, so 25.4 mm ends at 20 with no tick at
    // the edge, while 60 mm includes its last one.
    EXPECT_EQ(rulerTicksMm(25.4), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(rulerTicksMm(5), (std::vector<int>{0}));
}

} // namespace
} // namespace tagsmith
