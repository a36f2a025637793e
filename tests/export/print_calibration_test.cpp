// A printer's correction from the two crosshairs measured on its calibration sheet, and the
// map it applies to a finished page.

#include "export/print_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tagsmith;

namespace {

// Where the A4 calibration sheet puts its crosshairs.
constexpr QPointF kCross1(20, 20);
// The two crosses stand 20 mm in from the edges of a 210 x 297 mm page, so the references span 170
// mm across and 257 mm down. The measured points in the cases below are worked out from these
// spans.
constexpr QPointF kCross2(190, 277);

TEST(CalibrationFromCrosshairs, TakesWhatWasMeasuredBackToWhereTheSheetPutIt)
{
    struct Case {
        const char* what;
        QPointF measured1, measured2;
        PrintCalibration expected;
    };
    const Case cases[] = {
        {"landed where drawn", kCross1, kCross2, {0, 0, 1, 1}},
        // The printer moved everything 1.2 mm right and 0.8 mm up: the page goes back.
        {"shifted", {21.2, 19.2}, {191.2, 276.2}, {-1.2, 0.8, 1, 1}},
        // 1 % too small about the paper's corner: s = 170 / 168.3, o = 20 - s * 19.8.
        {"shrunk by a percent", {19.8, 19.8}, {188.1, 274.23}, {0, 0, 1.0101, 1.0101}},
        // s = (r2 - r1) / (m2 - m1), o = r1 - s * m1, per axis.
        {"scaled and shifted, each axis its own",
         {22, 18.5},
         {190.3, 274.1},
         {20 - 1.0101 * 22, 20 - 1.0055 * 18.5, 1.0101, 1.0055}},
    };
    for (const Case& c : cases) {
        const auto found = calibrationFromCrosshairs(kCross1, kCross2, c.measured1, c.measured2);
        ASSERT_TRUE(found) << c.what << ": " << found.error().message.toStdString();
        // The tight tolerance holds because the scale comes back rounded to four decimals: 170 /
        // 168.3 = 1.010101... is expected as exactly 1.0101.
        EXPECT_NEAR(found->scaleX, c.expected.scaleX, 1e-9) << c.what;
        EXPECT_NEAR(found->scaleY, c.expected.scaleY, 1e-9) << c.what;
        // Offsets may differ by half a hundredth of a millimetre, which leaves room for rounding
        // to two decimals: 20 - 1.0101 * 22 = -2.2222 passes as -2.22.
        EXPECT_NEAR(found->offsetXMm, c.expected.offsetXMm, 0.005 + 1e-9) << c.what;
        EXPECT_NEAR(found->offsetYMm, c.expected.offsetYMm, 0.005 + 1e-9) << c.what;
        // Printed through the correction, the misplacing printer puts each crosshair back:
        // the printer maps p to m1 + (p - r1) * (m2 - m1) / (r2 - r1).
        const QTransform corrected = calibrationTransform(*found);
        for (const auto& [reference, measured] :
             {std::pair{kCross1, c.measured1}, std::pair{kCross2, c.measured2}}) {
            // The correction is the inverse of the printer's error, so it must take a measured
            // point to its reference; the printer then moves that reference back to the measured
            // place.
            const QPointF sent = corrected.map(measured);
            // The slack covers both roundings at the far cross: up to 0.00005 * 277 = 0.014 mm
            // from the scale plus 0.005 mm from the offset.
            EXPECT_NEAR(sent.x(), reference.x(), 0.02) << c.what;
            EXPECT_NEAR(sent.y(), reference.y(), 0.02) << c.what;
        }
    }
}

TEST(CalibrationFromCrosshairs, RefusesCorrectionsPastTheLimitsAndPointsTypedTwice)
{
    struct Case {
        const char* what;
        QPointF measured1, measured2;
        const char* error; // null: accepted
    };
    // The limits apply to the rounded scale: 170 / 178.95 = 0.949986 counts as 0.95 and 170 /
    // 161.9 = 1.05003 as 1.05, both accepted. One axis too close is enough for the same-point
    // error, however far apart the other is. NaN must get that error too, though it compares false
    // with every number.
    const Case cases[] = {
        {"offset of exactly 15 mm", {5, 20}, {175, 277}, nullptr},
        {"offset past 15 mm", {4.9, 20}, {174.9, 277}, kCalibrationOutOfRange},
        {"offset of -15 mm", {35, 20}, {205, 277}, nullptr},
        {"scale of 0.95", {21.05, 20}, {200, 277}, nullptr},
        {"scale under 0.95", {20, 20}, {199, 277}, kCalibrationOutOfRange},
        {"scale of 1.05 (r spans 170, m 161.9)", {20, 20}, {181.9, 277}, nullptr},
        {"scale over 1.05", {20, 20}, {180, 277}, kCalibrationOutOfRange},
        {"the same crosshair typed twice", {20, 20}, {20, 20}, kCalibrationSamePoint},
        {"crosshairs a millimetre apart across", {20, 20}, {20.5, 277}, kCalibrationSamePoint},
        {"nothing typed in one box",
         {20, std::numeric_limits<double>::quiet_NaN()},
         {190, 277},
         kCalibrationSamePoint},
    };
    for (const Case& c : cases) {
        const auto found = calibrationFromCrosshairs(kCross1, kCross2, c.measured1, c.measured2);
        if (!c.error) {
            EXPECT_TRUE(found) << c.what << ": " << found.error().message.toStdString();
            // EXPECT_TRUE does not stop the test, so the result is checked again before it is
            // dereferenced.
            if (found) {
                EXPECT_TRUE(isWithinLimits(*found)) << c.what;
            }
        } else {
            // A fatal check, because the next line may ask for the error only when there is one.
            ASSERT_FALSE(found) << c.what;
            EXPECT_EQ(found.error().key, QString::fromLatin1(c.error)) << c.what;
        }
    }
}

TEST(PrintCalibrationLimits, AreFiniteOffsetsOfAtMost15MmAndScalesFrom095To105)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        PrintCalibration calibration;
        bool within;
    };
    // The limits themselves are inside, at both ends; NaN and infinity must fail like any value
    // out of range.
    const Case cases[] = {
        {{0, 0, 1, 1}, true},       {{15, -15, 0.95, 1.05}, true}, {{15.01, 0, 1, 1}, false},
        {{0, -15.01, 1, 1}, false}, {{0, 0, 0.9499, 1}, false},    {{0, 0, 1, 1.0501}, false},
        {{nan, 0, 1, 1}, false},    {{0, 0, inf, 1}, false},       {{0, 0, 1, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWithinLimits(c.calibration), c.within)
            << c.calibration.offsetXMm << " " << c.calibration.offsetYMm << " " << c.calibration.scaleX << " "
            << c.calibration.scaleY;
    }
    EXPECT_TRUE(isIdentity({}));
    EXPECT_FALSE(isIdentity({0, 0, 1.0001, 1}));
    // Scale first, then offset: 100 * 1.01 + 1.5 = 102.5 and 200 * 0.99 - 2 = 196. The other order
    // would give 102.515 and 196.02.
    EXPECT_EQ(calibrationTransform({1.5, -2, 1.01, 0.99}).map(QPointF(100, 200)), QPointF(102.5, 196));
}

} // namespace
