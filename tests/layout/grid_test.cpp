#include "layout/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tagsmith;

namespace {
constexpr double kTol = 1e-9;
}

TEST(Grid, GridForLabelSizeCentresOnThePaper)
{
    struct Case {
        GridForLabelSizeInput in;
        GridForLabelSize out;
    };
    const Case cases[] = {
        {{215.9, 279.4, 60, 40, 0, 0}, {6, 3, 19.7, 17.95, 0, 0}},
        {{210, 297, 60, 40, 0, 0}, {6, 3, 28.5, 15, 0, 0}},
        // The Avery 5160 sheet: three 66.675 mm columns and two 3.969 mm gaps fill 207.963 mm,
        // inside the 208.38 mm that 3.76 mm side margins leave on Letter.
        {{215.9, 279.4, 66.675, 25.4, 3.969, 0}, {10, 3, 12.7, (215.9 - 207.963) / 2, 3.969, 0}},
        // One more millimetre of gap and only two fit.
        {{215.9, 279.4, 66.675, 25.4, 4.969, 0}, {10, 2, 12.7, (215.9 - 138.319) / 2, 4.969, 0}},
    };
    for (const auto& c : cases) {
        const auto g = gridForLabelSize(c.in);
        SCOPED_TRACE(testing::Message() << c.in.paperWidth << " / " << c.in.tagWidth);
        EXPECT_EQ(g.rows, c.out.rows);
        EXPECT_EQ(g.cols, c.out.cols);
        EXPECT_NEAR(g.marginTop, c.out.marginTop, kTol);
        EXPECT_NEAR(g.marginLeft, c.out.marginLeft, kTol);
        EXPECT_DOUBLE_EQ(g.gapX, c.out.gapX);
    }
}

TEST(Grid, GridForLabelSizeCountsAnExactFitAsFitting)
{
    // 254 mm of usable height holds exactly ten 25.4 mm rows.
    EXPECT_EQ(gridForLabelSize({215.9, 279.4, 60, 25.4, 0, 0}).rows, 10);
}

TEST(Grid, LabelSizeForGrid)
{
    // 206.38 / 3 is 68.793, cut down to 68.7 so that rounding cannot make the columns wider than
    // the usable width. The margin then centres 206.1 mm: (215.9 - 206.1) / 2 = 4.9.
    const auto s = labelSizeForGrid({215.9, 279.4, 10, 3, 0, 0});
    EXPECT_NEAR(s.tagWidth, 68.7, kTol);
    EXPECT_NEAR(s.tagHeight, 25.4, kTol);
    EXPECT_NEAR(s.marginLeft, 4.9, kTol);
    EXPECT_NEAR(s.marginTop, 12.7, kTol);

    // 60 rows with 5 mm gaps need 295 mm of gaps in 254 mm: the height becomes 10, the margin
    // is what the negative height gave.
    const auto tooMany = labelSizeForGrid({215.9, 279.4, 60, 3, 0, 5});
    EXPECT_DOUBLE_EQ(tooMany.tagHeight, 10);
    // Floor moves a negative value away from zero: -0.683 becomes -0.7, the grid is 60 * -0.7 +
    // 295 = 253 mm tall and the margin is 13.2.
    const double negative = std::floor((254.0 - 295.0) / 60 * 10) / 10;
    EXPECT_NEAR(tooMany.marginTop, (279.4 - (60 * negative + 295)) / 2, kTol);
}

TEST(Grid, CentredMarginsRoundHalvesUp)
{
    // 4.125 is exact in binary, so both calls are true ties. They go towards positive infinity,
    // where std::round would give -4.13 for the negative one.
    EXPECT_DOUBLE_EQ(roundToHundredths(4.125), 4.13);
    EXPECT_DOUBLE_EQ(roundToHundredths(-4.125), -4.12);
    // (216.25 - 208) / 2 = 4.125 and (200 - 208.25) / 2 = -4.125.
    const auto m = centredGridMargins({216.25, 200, 52, 208.25, 1, 4, 0, 0});
    EXPECT_DOUBLE_EQ(m.marginLeft, 4.13);
    EXPECT_DOUBLE_EQ(m.marginTop, -4.12);
    // Locked 25.4 mm labels, 11 rows on Letter: the grid is as tall as the paper.
    EXPECT_DOUBLE_EQ(centredGridMargins({215.9, 279.4, 66.675, 25.4, 11, 3, 3.969, 0}).marginTop, 0);
}

TEST(Grid, DegenerateInputsStayFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The 5 mm label with gaps of -5 and -8 has a pitch of 0 across and -3 down, so neither may be
    // used as a divisor.
    const GridForLabelSizeInput grids[] = {
        {0, 0, 0, 0, 0, 0},           {215.9, 279.4, 0, 0, 0, 0},
        {215.9, 279.4, -5, 40, 0, 0}, {nan, nan, nan, nan, nan, nan},
        {215.9, 279.4, 5, 5, -5, -8}, {5, 5, 60, 40, 0, 0},
    };
    for (const auto& in : grids) {
        const auto g = gridForLabelSize(in);
        EXPECT_GE(g.rows, 0);
        EXPECT_GE(g.cols, 0);
        EXPECT_TRUE(std::isfinite(g.marginTop) && std::isfinite(g.marginLeft));
    }
    EXPECT_EQ(gridForLabelSize({215.9, 279.4, 0, 40, 0, 0}).cols, 0);
    EXPECT_EQ(gridForLabelSize({5, 5, 60, 40, 0, 0}).rows, 0);

    const LabelSizeForGridInput sizes[] = {
        {0, 0, 0, 0, 0, 0}, {nan, 279.4, nan, -1, nan, 0}, {215.9, 279.4, 1e30, 1e30, 0, 0}};
    for (const auto& in : sizes) {
        const auto s = labelSizeForGrid(in);
        EXPECT_GT(s.tagWidth, 0);
        EXPECT_GT(s.tagHeight, 0);
        EXPECT_TRUE(std::isfinite(s.marginTop) && std::isfinite(s.marginLeft));
    }
    const auto m = centredGridMargins({nan, 0, nan, -3, nan, 0, nan, nan});
    EXPECT_TRUE(std::isfinite(m.marginLeft) && std::isfinite(m.marginTop));
}
