/*
 * Checks the arithmetic behind the canvas: zoom steps, the editable face, dragging with snapping,
 * resizing, nudging, label size input and ruler ticks. Pointer movement comes in as pixels
 * together with the label's size in pixels, and results go out as fractions of the label. At zoom
 * 1 a millimetre is 4 px, so a 60 x 40 mm label is 240 x 160 px. Nothing here needs a widget, as
 * the functions work on plain numbers and element lists.
 */
#include "editor/canvas_geometry.h"

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

// Only the geometry matters to these tests; the type is there to make a complete element.
TemplateElement box(const char* id, double x, double y, double w, double h)
{
    return TemplateElement{Json{{"id", id}, {"type", "text"}, {"x", x}, {"y", y}, {"w", w}, {"h", h}}};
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
    // (864 - 64) / 240 = 3.333 across, (664 - 64) / 160 = 3.75 down: the width decides.
    const auto zoom = fitZoom(864, 664, 60, 40);
    ASSERT_TRUE(zoom);
    EXPECT_NEAR(*zoom, 0.9 * 800.0 / 240.0, 1e-9);
    // 64 px are set aside as margin. A view 64 px wide leaves 0 px for the label and one 10 px
    // high leaves less than nothing, so there is no zoom to return.
    EXPECT_FALSE(fitZoom(64, 500, 60, 40));
    EXPECT_FALSE(fitZoom(500, 10, 60, 40));
    EXPECT_EQ(*fitZoom(100000, 100000, 10, 10), kMaxCanvasZoom);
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
    // Each drag stops a little short of a line. In the second case the left edge is at 0.4235, so
    // the centre is at 0.4235 + 0.075 = 0.4985; it snaps to 0.5 and the left edge lands on 0.5 -
    // 0.075 = 0.425. In the third the right edge, 0.545 + 0.15 = 0.695, snaps to 0.7 and leaves x
    // at 0.55.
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
        // The 0 is the index of the dragged element, and 0.1, 0.1 is where the drag began. The
        // pixel distance is the total since then, not the last step.
        const DragOutcome out = dragPosition(elements, 0, 0.1, 0.1, c.dx, c.dy, 240, 160);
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
    // The left edge is at 0.505 and the right edge at 0.705, each 1.2 px from its line. Either
    // snap would give x = 0.5, so only the guide shows which line won.
    const DragOutcome out = dragPosition(elements, 0, 0, 0, 0.505 * 240, 0, 240, 160);
    EXPECT_NEAR(out.x, 0.5, 1e-9);
    ASSERT_FALSE(out.guides.empty());
    EXPECT_EQ(out.guides[0], (SnapGuide{GuideDirection::Vertical, 0.5}));
}

// The tolerance is a fixed 5 px: 1.25 mm at 4 px per millimetre, but 0.625 mm at 8.
TEST(CanvasDrag, AtZoomTwoTheToleranceIsHalfAsManyMillimetres)
{
    const std::vector<TemplateElement> elements{box("m", 0.1, 0.1, 0.1, 0.1)};
    // 0.015 of a 480 px wide label is 7.2 px: no snap at zoom 2, a snap at zoom 1 (3.6 px).
    const double fromCentre = 0.015;
    const DragOutcome zoom2 =
        dragPosition(elements, 0, 0.1, 0.1, (0.5 - fromCentre - 0.1) * 480, 0, 480, 320);
    EXPECT_TRUE(zoom2.guides.empty());
    const DragOutcome zoom1 =
        dragPosition(elements, 0, 0.1, 0.1, (0.5 - fromCentre - 0.1) * 240, 0, 240, 160);
    ASSERT_EQ(zoom1.guides.size(), 1u);
    EXPECT_NEAR(zoom1.x, 0.5, 1e-9);
}

TEST(CanvasDrag, NeverLeavesTheLabel)
{
    const std::vector<TemplateElement> elements{box("m", 0.4, 0.4, 0.3, 0.25)};
    const DragOutcome far = dragPosition(elements, 0, 0.4, 0.4, 5000, 5000, 240, 160);
    // The far limit is 1 minus the element's size: 1 - 0.3 = 0.7 across and 1 - 0.25 = 0.75 down.
    EXPECT_NEAR(far.x, 0.7, 1e-9);
    EXPECT_NEAR(far.y, 0.75, 1e-9);
    const DragOutcome back = dragPosition(elements, 0, 0.4, 0.4, -5000, -5000, 240, 160);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
    // Wider than the label: the left edge stays on the label's.
    const std::vector<TemplateElement> wide{box("w", 0, 0, 1.3, 0.2)};
    // Here 1 - 1.3 = -0.3 falls below the lower limit of 0, and the lower limit must win.
    EXPECT_EQ(dragPosition(wide, 0, 0, 0, 37, 0, 240, 160).x, 0);
}

TEST(CanvasResize, StopsAtOnePercentWithoutOtherLimits)
{
    const ElementSize small = resizedSize(0.2, 0.2, -1000, -1000, 240, 160);
    EXPECT_EQ(small.w, kMinElementFraction);
    EXPECT_EQ(small.h, kMinElementFraction);
    // Resizing has a floor but no ceiling: 240 px on a 240 px label adds 1.0 to 0.5, so the
    // element may grow past the label's edge.
    const ElementSize big = resizedSize(0.5, 0.5, 240, 160, 240, 160);
    EXPECT_NEAR(big.w, 1.5, 1e-9);
    EXPECT_NEAR(big.h, 1.5, 1e-9);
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
