/*
 * Checks the step from a computed layout to what is sent to print: the paper settings, the number
 * of copies per product row and the final list of labels. Copies and list share a limit of 5000
 * labels that reduces copies but does not drop rows. An empty product list stands for one blank
 * label source, so a design can be printed without data.
 */
#include "layout/print_settings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tagsmith;

namespace {
ProductList rowsWithIds(int n)
{
    ProductList rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(ProductRow{Json{{"id", "r" + std::to_string(i)}, {"name", "Item"}}});
    return rows;
}
} // namespace

TEST(PrintSettings, SpacingAndComputedModes)
{
    const Template design(Json{{"id", "a"}, {"width", 60}, {"height", 40}});
    SheetLayout sheet;
    sheet.paper.json["shape"] = "round";
    const auto layout = computeSheetLayout(design, sheet);

    const auto spacing = buildPrintSettings(design, sheet, layout, 4);
    EXPECT_EQ(spacing.size, "Letter");
    EXPECT_TRUE(spacing.isRound());
    EXPECT_FALSE(spacing.foldable.has_value());
    EXPECT_DOUBLE_EQ(spacing.tagWidth, 60);
    EXPECT_EQ(spacing.rows, 6);
    EXPECT_EQ(spacing.cols, 3);
    EXPECT_DOUBLE_EQ(spacing.marginTop, 12.7);
    EXPECT_DOUBLE_EQ(spacing.marginLeft, 3.969);
    // The right margin differs from the left by 0.001 so that 3.969 + 207.963 + 3.968 gives
    // exactly 215.9.
    EXPECT_DOUBLE_EQ(spacing.marginRight, 3.968);
    EXPECT_EQ(spacing.startSlot, 4);

    // Computed mode replaces just the top and left margins with the layout's offsets; right and
    // bottom keep the spacing values, so the four need not describe a centred grid.
    const auto computed = buildPrintSettings(design, sheet, layout, 4, MarginMode::Computed);
    EXPECT_NEAR(computed.marginTop, 19.7, 1e-9);
    EXPECT_NEAR(computed.marginLeft, 13.9815, 1e-9);
    EXPECT_DOUBLE_EQ(computed.marginRight, 3.968);
    EXPECT_DOUBLE_EQ(computed.marginBottom, 12.7);
}

TEST(PrintSettings, CopiesPerRow)
{
    struct Case {
        std::int64_t rows;
        std::optional<double> quantity;
        int copies;
        std::int64_t labels;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Without a quantity, rows get one copy each, while an empty list fills one 10 x 3 page with
    // 30. The limit divides by the rows and rounds down: 5000 / 3 = 1666 copies, or 4998 labels.
    // 6000 rows would give 0, so the result is held at one. Fractions are cut, and zero, negative
    // or NaN quantities count as one.
    const Case cases[] = {
        {3, std::nullopt, 1, 3}, {0, std::nullopt, 30, 30},
        {1000, 10, 5, 5000},     {6000, std::nullopt, 1, 6000},
        {6000, 4, 1, 6000},      {3, 2000, 1666, 4998},
        {0, 7.9, 7, 7},          {2, 0, 1, 2},
        {2, -4, 1, 2},           {2, nan, 1, 2},
        {0, 1e300, 5000, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, quantity " << c.quantity.value_or(-1));
        const int copies = copiesPerRow(c.rows, c.quantity, 10, 3);
        EXPECT_EQ(copies, c.copies);
        EXPECT_EQ((c.rows > 0 ? c.rows : 1) * copies, c.labels);
    }
}

TEST(PrintSettings, PrintListIdsAndOrder)
{
    ProductList rows = rowsWithIds(2);
    rows.push_back(ProductRow{Json{{"name", "no id"}}});
    const auto list = buildPrintList(rows, 2);
    ASSERT_EQ(list.size(), 6u);
    // Copies of a row stay together, and the copy suffix keeps their ids distinct. A row without
    // an id is named by its zero-based place in the list, here 2.
    const char* ids[] = {"r0-print-copy-0", "r0-print-copy-1",        "r1-print-copy-0",
                         "r1-print-copy-1", "product-2-print-copy-0", "product-2-print-copy-1"};
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].id(), ids[i]);
    EXPECT_EQ(*list[5].value("name"), "no id");
    // The id keeps its place among the row's fields.
    EXPECT_EQ(list[0].toJson().dump(), R"({"id":"r0-print-copy-0","name":"Item"})");

    const auto empty = buildPrintList({}, 3);
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty[2].toJson().dump(), R"({"id":"template-print-copy-2"})");
}

TEST(PrintSettings, PrintListHonoursTheLabelLimit)
{
    // The list applies the limit itself, whatever count it is handed: 5000 / 1000 allows 5 of the
    // 99 copies asked for.
    EXPECT_EQ(buildPrintList(rowsWithIds(1000), 99).size(), 5000u);
    EXPECT_EQ(buildPrintList(rowsWithIds(6000), 1).size(), 6000u);
    EXPECT_EQ(buildPrintList({}, 0).size(), 1u);
    EXPECT_EQ(buildPrintList({}, 1'000'000).size(), 5000u);
}
