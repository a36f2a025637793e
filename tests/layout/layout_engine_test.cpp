/*
 * Checks how a label size, a paper size and a spacing record become a grid, and how a slot index
 * becomes a point on the paper. The optimal calculation finds the grid itself, the manual one
 * takes rows and columns from the caller, and computeSheetLayout picks between them by the sheet's
 * strategy. The resulting ComputedLayout is then handed to calculateTagPosition along with the
 * same label size and spacing. The last test feeds the chain zero, negative, huge and non-finite
 * sizes.
 */
#include "layout/layout_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tagsmith;

namespace {

constexpr double kTol = 1e-9;
const SizeMm kLetter{215.9, 279.4};

LayoutRequest onLetter(double w, double h, Spacing spacing = defaultSpacing())
{
    return LayoutRequest{{w, h}, kLetter, std::move(spacing)};
}

// Holds the rules for a usable layout: at least one row and one column, a slot total that agrees
// with them, and finite numbers throughout. Since the total must equal the product, a cap on the
// counts has to leave room for multiplying them.
void expectFinite(const ComputedLayout& l)
{
    EXPECT_GE(l.rows, 1);
    EXPECT_GE(l.cols, 1);
    EXPECT_EQ(l.totalSlots, l.rows * l.cols);
    for (double v : {l.actualWidth, l.actualHeight, l.offsetX, l.offsetY})
        EXPECT_TRUE(std::isfinite(v)) << v;
}

} // namespace

TEST(PaperSizes, TableRows)
{
    ASSERT_EQ(paperSizes().size(), 4u);
    const auto letter = paperSizeNamed("Letter");
    ASSERT_TRUE(letter);
    EXPECT_DOUBLE_EQ(letter->width, 215.9);
    EXPECT_DOUBLE_EQ(letter->height, 279.4);
    EXPECT_DOUBLE_EQ(paperSizeNamed("A4")->height, 297);
    EXPECT_DOUBLE_EQ(paperSizeNamed("Legal")->height, 355.6);
    EXPECT_DOUBLE_EQ(paperSizeNamed("Custom")->width, 0);
    EXPECT_FALSE(paperSizeNamed("B5"));
}

TEST(OptimalLayout, WorkedExamplesOnLetter)
{
    struct Case {
        double w, h;
        ComputedLayout expected;
    };
    // Three 66.675 columns and two gaps make 200.025 + 7.938 = 207.963, the full usable width, so
    // the offset is just the margin. Three 60 mm columns make 187.938, and half of the 20.025 left
    // over moves the grid to 3.969 + 10.0125 = 13.9815.
    const Case cases[] = {
        {66.675, 25.4, {10, 3, 30, 207.963, 254, 3.969, 12.7}},
        {60, 40, {6, 3, 18, 187.938, 240, 13.9815, 19.7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const auto l = LayoutCalculator::calculateOptimalLayout(onLetter(c.w, c.h));
        EXPECT_EQ(l.rows, c.expected.rows);
        EXPECT_EQ(l.cols, c.expected.cols);
        EXPECT_EQ(l.totalSlots, c.expected.totalSlots);
        EXPECT_NEAR(l.actualWidth, c.expected.actualWidth, kTol);
        EXPECT_NEAR(l.actualHeight, c.expected.actualHeight, kTol);
        EXPECT_NEAR(l.offsetX, c.expected.offsetX, kTol);
        EXPECT_NEAR(l.offsetY, c.expected.offsetY, kTol);
    }
}

TEST(OptimalLayout, LabelWiderThanUsableAreaOverhangsBothSides)
{
    // Usable width 207.963: a 211.963 label overhangs by 4 (offset left of the margin by 2);
    // a 220 label by 12.037, more than twice the 3.969 margin, so the offset is negative.
    const auto l = LayoutCalculator::calculateOptimalLayout(onLetter(211.963, 25.4));
    EXPECT_EQ(l.cols, 1);
    EXPECT_NEAR(l.offsetX, 3.969 - 2, kTol);
    const auto wider = LayoutCalculator::calculateOptimalLayout(onLetter(220, 25.4));
    EXPECT_EQ(wider.cols, 1);
    EXPECT_NEAR(wider.offsetX, 3.969 - 12.037 / 2, kTol);
    // 3.969 - 6.0185 is about -2.05. The offset is not held at the paper edge, so an oversized
    // label stays centred on the usable area instead of sliding to the right.
    EXPECT_LT(wider.offsetX, 0);
}

TEST(ManualLayout, CentresASmallGridAndPinsALargeOneToTheMargins)
{
    // Two columns and one gap are 123.969 wide, which leaves 83.994 mm; half of it, 41.997, is
    // added to the left margin. Two 40 mm rows leave 174 mm, so the top offset is 12.7 + 87 =
    // 99.7.
    const auto small = LayoutCalculator::calculateManualLayout(onLetter(60, 40), 2, 2);
    EXPECT_EQ(small.totalSlots, 4);
    EXPECT_NEAR(small.actualWidth, 123.969, kTol);
    EXPECT_NEAR(small.offsetX, 3.969 + (207.963 - 123.969) / 2, kTol);
    EXPECT_NEAR(small.offsetY, 12.7 + (254 - 80) / 2, kTol);

    // Four columns need 251.907 mm and eight rows 320 mm, more than the usable area. The requested
    // counts are kept and the grid runs off to the right and bottom, unlike the optimal layout,
    // which lets a wide label overhang on both sides.
    const auto large = LayoutCalculator::calculateManualLayout(onLetter(60, 40), 8, 4);
    EXPECT_EQ(large.rows, 8);
    EXPECT_EQ(large.cols, 4);
    EXPECT_DOUBLE_EQ(large.offsetX, 3.969);
    EXPECT_DOUBLE_EQ(large.offsetY, 12.7);
}

TEST(TagPosition, FollowsReadingOrder)
{
    const Spacing spacing = defaultSpacing();
    const auto l = LayoutCalculator::calculateOptimalLayout(onLetter(66.675, 25.4));
    const QPointF first = LayoutCalculator::calculateTagPosition(0, l, 66.675, 25.4, spacing);
    EXPECT_NEAR(first.x(), 3.969, kTol);
    EXPECT_NEAR(first.y(), 12.7, kTol);
    // Slot index 4 is row 1, column 1.
    const QPointF p = LayoutCalculator::calculateTagPosition(4, l, 66.675, 25.4, spacing);
    // With three columns, 4 / 3 gives the row and 4 % 3 the column. One step across is label plus
    // gap, while one step down is the bare label height because gapY is 0.
    EXPECT_NEAR(p.x(), 3.969 + 66.675 + 3.969, kTol);
    EXPECT_NEAR(p.y(), 12.7 + 25.4, kTol);
}

TEST(SheetLayoutOfDesign, StrategyChoosesTheCalculation)
{
    const Template design(Json{{"id", "a"}, {"width", 60}, {"height", 40}});
    SheetLayout sheet;
    // A fresh SheetLayout already means Letter, default spacing and the optimal strategy, hence 6
    // x 3 slots.
    EXPECT_EQ(computeSheetLayout(design, sheet).totalSlots, 18);
    sheet.layout = LayoutStrategy::manual(2, 5);
    const auto manual = computeSheetLayout(design, sheet);
    EXPECT_EQ(manual.rows, 2);
    EXPECT_EQ(manual.cols, 5);
    // A manual strategy without a usable grid still has one slot.
    sheet.layout = LayoutStrategy{Json{{"type", "manual"}, {"rows", 0}, {"cols", -3}}};
    EXPECT_EQ(computeSheetLayout(design, sheet).totalSlots, 1);
}

// Sizes that are zero, negative or not numbers never reach a division: every result is a grid
// of at least one slot with finite numbers.
TEST(LayoutGuard, DegenerateSizesGiveFiniteResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        SizeMm label, paper;
        double gapX, gapY;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0, 0},       // "Custom" paper before a size is entered, empty label
        {{60, 40}, {0, 0}, 3.969, 0}, // no paper
        {{0, 40}, kLetter, 0, 0},     // zero label width, zero gap: 0 / 0
        {{-60, -40}, kLetter, 0, 0},  // negative label
        {{60, 40}, {-215.9, -279.4}, 0, 0},
        {{nan, nan}, {nan, inf}, nan, inf},
        {{5, 5}, kLetter, -5, -6},         // a gap that swallows the label
        {{1e-300, 1e-300}, kLetter, 0, 0}, // would be a count far past any integer
        {{1e308, 1e308}, {1e308, 1e308}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.label.width << " x " << c.label.height << " on " << c.paper.width
                                        << " x " << c.paper.height);
        Spacing spacing = defaultSpacing();
        // The gaps are written straight into the record, because Json holds NaN and infinity as
        // numbers in memory; they would become null only when dumped.
        spacing.json["gapX"] = c.gapX;
        spacing.json["gapY"] = c.gapY;
        const LayoutRequest request{c.label, c.paper, spacing};
        const auto optimal = LayoutCalculator::calculateOptimalLayout(request);
        expectFinite(optimal);
        // The manual counts are as bad as the sizes: NaN rows must still give one row, and 1e12
        // columns of 1e308 mm would overflow a double to infinity.
        expectFinite(LayoutCalculator::calculateManualLayout(request, nan, 1e12));
        // The last slot lies furthest from the origin, so it is the one most likely to overflow.
        const QPointF p = LayoutCalculator::calculateTagPosition(optimal.totalSlots - 1, optimal,
                                                                 c.label.width, c.label.height, spacing);
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
    // A zero-column layout handed in from outside is read as one column.
    const QPointF p = LayoutCalculator::calculateTagPosition(3, ComputedLayout{1, 0, 0, 0, 0, 0, 0}, 10, 10,
                                                             defaultSpacing());
    EXPECT_TRUE(std::isfinite(p.x()));
}
