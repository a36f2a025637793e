/*
 * Checks the arithmetic between a label's place in the print list and its slot on a page. Start
 * slots are counted from 1, while page, position, row and column indexes are counted from 0.
 * slotOfPrintIndex and printIndexAt are inverses and must apply the same shift of startSlot - 1,
 * which pageCountFor also adds to the label count.
 */
#include "layout/slots.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tagsmith;

TEST(Slots, SlotsPerPageCountsMissingOrZeroFactorsAsOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(slotsPerPage(10, 3), 30);
    EXPECT_EQ(slotsPerPage(0, 3), 3);
    EXPECT_EQ(slotsPerPage(nan, 0), 1);
    // Factors are cut to whole numbers before multiplying: 2 * 3 = 6, whereas 2.9 * 3.5 would give
    // 10.
    EXPECT_EQ(slotsPerPage(2.9, 3.5), 6);
    EXPECT_EQ(slotsPerPage(-2, -3), 1);
}

TEST(Slots, ClampStartSlotOnThirtySlots)
{
    struct Case {
        Json value;
        int expected;
    };
    // Strings are read by their leading digits, so "7abc" is 7 and a number too long for an
    // integer still ends at the last slot. Values without a number give 1. Infinity also gives 1,
    // not 30, because it is not taken as a large number.
    const Case cases[] = {
        {"7abc", 7},
        {"abc", 1},
        {0, 1},
        {99, 30},
        {5.8, 5},
        {"  12", 12},
        {"-4", 1},
        {"", 1},
        {Json(), 1},
        {true, 1},
        {"99999999999999999999999", 30},
        {-3, 1},
        {"5.8", 5},
        {Json::array(), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clampStartSlot(c.value, 30), c.expected) << c.value.dump();
    EXPECT_EQ(clampStartSlot(std::numeric_limits<double>::quiet_NaN(), 30), 1);
    EXPECT_EQ(clampStartSlot(std::numeric_limits<double>::infinity(), 30), 1);
    EXPECT_EQ(clampStartSlot(5, 0), 1);
}

TEST(Slots, PageCount)
{
    struct Case {
        std::int64_t labels;
        double rows, cols, startSlot;
        std::int64_t pages;
    };
    // Pages are (startSlot - 1 + labels) / slots, rounded up and at least 1. Starting at slot 2
    // makes 30 labels take up 31 places, hence two pages.
    const Case cases[] = {
        {0, 10, 3, 1, 1},  {0, 10, 3, 7, 1},  {30, 10, 3, 1, 1}, {30, 10, 3, 2, 2},
        {40, 10, 3, 5, 2}, {-5, 10, 3, 1, 1}, {61, 10, 3, 1, 3}, {7, 0, 0, 1, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageCountFor(c.labels, c.rows, c.cols, c.startSlot), c.pages)
            << c.labels << " labels on " << c.rows << " x " << c.cols << " from slot " << c.startSlot;
}

// Avery 5160 sheet (3 x 10), start slot 5, 40 labels: label 0 in slot 5 of page 1, label 25
// in slot 30, label 26 in slot 1 of page 2; slots 1-4 of page 1 stay empty.
TEST(Slots, StartSlotFiveWithFortyLabels)
{
    struct Case {
        std::int64_t label;
        SlotPosition slot;
    };
    // The fields are page, position, column, row. Label 39 lands at 39 + 4 = 43, which is page 1,
    // position 13, column 13 % 3 = 1 and row 13 / 3 = 4.
    const Case cases[] = {
        {0, {0, 4, 1, 1}},
        {25, {0, 29, 2, 9}},
        {26, {1, 0, 0, 0}},
        {39, {1, 13, 1, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(slotOfPrintIndex({c.label, 30, 3, 5}), c.slot) << "label " << c.label;
        EXPECT_EQ(printIndexAt({c.slot.pageIndex, c.slot.positionOnPage, 30, 5}), c.label);
    }
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_LT(printIndexAt({0, slot, 30, 5}), 0);
    EXPECT_EQ(pageCountFor(40, 10, 3, 5), 2);
}

TEST(Slots, PrintIndexWithStartSlotSix)
{
    // A negative index marks a slot left empty before the start: slot 0 gives -5 and slot 4 gives
    // -1.
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(printIndexAt({0, slot, 30, 6}), slot - 5);
    EXPECT_EQ(printIndexAt({0, 5, 30, 6}), 0);
    EXPECT_EQ(printIndexAt({1, 0, 30, 6}), 25);
}

TEST(Slots, DegenerateGridsDoNotDivideByZero)
{
    // Zero slots and zero columns count as one, so each label gets its own page.
    EXPECT_EQ(slotOfPrintIndex({7, 0, 0, 1}), (SlotPosition{7, 0, 0, 0}));
    EXPECT_EQ(printIndexAt({2, 0, 0, 1}), 2);
}
