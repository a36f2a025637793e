/*
 * Drives the print panel's functions the way a user would and checks what they report. They take a
 * panel state, an input built from the editor state, or both, and return their result without
 * changing either. A test that wants a change to take effect passes the update to applied() and
 * builds a new input, because the old one still describes the state before it; where modes matter
 * it also keeps the returned panel. The later tests cover copy counts, start slots, grid and
 * margin entries, and refused values.
 */
#include "layout/avery_fixtures.h"
#include "editor/editor_state.h"
#include "editor/print_panel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// What the editor hands the print settings for a state.
PrintPanelInput inputFor(const EditorState& s, std::int64_t products = 0, std::optional<double> quantity = {},
                         int startSlot = 1)
{
    // An empty quantity stands for no choice, which copiesSummary counts as one copy. The four
    // templates are the pool the Avery presets are picked from.
    PrintPanelInput in;
    in.templateId = s.design().id();
    in.customTemplate = s.design();
    in.paper = buildPrintSettings(s.design(), s.sheetLayout(), s.computedLayout(), startSlot);
    in.printQuantity = quantity;
    in.templates = {addressDesign(), avery5160(), avery5193(), avery7160()};
    in.productCount = products;
    return in;
}

// Runs a reported change through the editor, as the settings would.
EditorState applied(const EditorState& s, const std::optional<PrintOptionsUpdate>& update)
{
    // No update means there is nothing to change and the state stays. The resulting choices are
    // dropped here, so start slot and quantity have to be checked on the update itself.
    return update ? applyPrintOptions(s, {}, *update).state : s;
}

std::vector<std::string> quickTexts(const CopiesSummary& c)
{
    std::vector<std::string> texts;
    for (const auto& b : c.quickButtons)
        texts.push_back(quickCopiesText(b));
    return texts;
}

} // namespace

TEST(PrintPanel, OpensInAveryModeOnTheAddressSheet)
{
    const EditorState s = makeEditorState(addressDesign());
    const auto in = inputFor(s);
    const auto panel = openPrintPanel(in.paper);
    EXPECT_EQ(panel.mode, LayoutMode::Avery);
    EXPECT_TRUE(panel.locked);
    EXPECT_EQ(selectedAveryPreset(in.paper, in.templateId, averySheetPresetsIn(in.templates))->id(),
              "avery-5160-compatible");
}

TEST(PrintPanel, RoundPresetResizesTheDesign)
{
    EditorState s = makeEditorState(addressDesign());
    auto in = inputFor(s);
    const auto change = chooseAveryPreset(openPrintPanel(in.paper), avery5193(), in);
    s = applied(s, change.update);
    EXPECT_TRUE(s.sheetLayout().paper.isRound());
    EXPECT_DOUBLE_EQ(s.design().width(), 41.276);
    EXPECT_DOUBLE_EQ(s.design().height(), 41.276);
    // Only the size follows the preset: the design keeps its own id instead of taking that of
    // avery5193.
    EXPECT_EQ(s.design().id(), "address-standard");
    EXPECT_EQ(s.computedLayout().rows, 6);
    EXPECT_EQ(s.computedLayout().cols, 4);
    EXPECT_TRUE(buildPrintSettings(s.design(), s.sheetLayout(), s.computedLayout(), 1, MarginMode::Computed)
                    .isRound());
    EXPECT_TRUE(s.canUndo());
}

TEST(PrintPanel, ThermalModeAndTableSizes)
{
    EditorState s = makeEditorState(Template(Json{{"id", "d"}, {"width", 60}, {"height", 40}}));
    auto in = inputFor(s);
    auto panel = openPrintPanel(in.paper);
    // Letter is no table size, so the custom-size flag is set and "custom" is selected.
    auto change = chooseLayoutMode(panel, LayoutMode::Thermal, in);
    panel = change.panel;
    s = applied(s, change.update);
    in = inputFor(s);
    EXPECT_EQ(panel.mode, LayoutMode::Thermal);
    EXPECT_TRUE(isSingleCustomLabel(in.paper));
    EXPECT_EQ(s.computedLayout().totalSlots, 1);
    EXPECT_EQ(thermalSelectValue(panel, in.paper), "custom");
    EXPECT_EQ(customSizeOptionLabel(in.paper), "Custom size");
    EXPECT_FALSE(startSlotShown(panel, in));

    change = chooseThermalSize(panel, thermalLabelSizes()[0], in); // 4 x 6 in Shipping
    panel = change.panel;
    s = applied(s, change.update);
    in = inputFor(s);
    // A size from the table clears the flag and resizes paper and design alike; the selected value
    // is then spelled from both sides.
    EXPECT_FALSE(panel.customSize);
    EXPECT_DOUBLE_EQ(in.paper.width, 101.6);
    EXPECT_DOUBLE_EQ(in.paper.height, 152.4);
    EXPECT_DOUBLE_EQ(s.design().height(), 152.4);
    EXPECT_EQ(thermalSelectValue(panel, in.paper), "101.6x152.4");

    // Typing a width keeps the single label and sets the flag.
    change = labelDimensionEntered(panel, LabelDimension::Width, 70, in);
    // This change is not applied, so in.paper is still 101.6 x 152.4 for the mode checks that
    // follow.
    EXPECT_TRUE(change.panel.customSize);
    EXPECT_DOUBLE_EQ(change.update->paper->width, 70);
    EXPECT_EQ(customSizeOptionLabel(*change.update->paper), "Custom (70 x 152.4 mm)");

    // The mode follows the paper.
    EXPECT_EQ(modeForPaper(LayoutMode::Standard, in.paper), LayoutMode::Thermal);
    // The same single-label paper leaves Avery mode alone, whereas it moves Standard to Thermal.
    // In the last case the sheet holds 30 labels, so Thermal cannot stay and becomes Avery.
    EXPECT_EQ(modeForPaper(LayoutMode::Avery, in.paper), LayoutMode::Avery);
    EXPECT_EQ(modeForPaper(LayoutMode::Thermal, inputFor(makeEditorState(addressDesign())).paper),
              LayoutMode::Avery);
}

TEST(PrintPanel, StandardModeRemembersItsPaper)
{
    EditorState s = makeEditorState(Template(Json{{"id", "d"}, {"width", 60}, {"height", 40}}));
    auto in = inputFor(s);
    PrintPanelState panel = openPrintPanel(in.paper);
    auto change = chooseLayoutMode(panel, LayoutMode::Standard, in);
    panel = change.panel;
    s = applied(s, change.update);
    in = inputFor(s);
    const PrintSettings standardPaper = in.paper;
    // Labels of 60 x 40 on Letter, 215.9 x 279.4: 3 x 60 = 180 fits across but 240 does not, and 6
    // x 40 = 240 fits down but 280 does not.
    EXPECT_EQ(standardPaper.rows, 6);
    EXPECT_EQ(standardPaper.cols, 3);

    change = chooseLayoutMode(panel, LayoutMode::Avery, in);
    panel = change.panel;
    ASSERT_TRUE(panel.rememberedPaper);
    EXPECT_EQ(change.update->paper->size, "Letter"); // avery-5160, the Letter default
    s = applied(s, change.update);
    in = inputFor(s);
    // The Avery sheet resized the design, so the remembered paper's label no longer matches:
    // the standard sheet is rebuilt for the current label size.
    change = chooseLayoutMode(panel, LayoutMode::Standard, in);
    EXPECT_DOUBLE_EQ(change.update->paper->tagWidth, 66.675);

    // Unchanged label size: the remembered paper comes back as it was.
    PrintPanelState remembered = panel;
    remembered.rememberedPaper = standardPaper;
    // Puts the 60 x 40 design back in the input alone, so that it matches the remembered paper
    // again.
    in.customTemplate = Template(Json{{"id", "d"}, {"width", 60}, {"height", 40}});
    change = chooseLayoutMode(remembered, LayoutMode::Standard, in);
    EXPECT_EQ(*change.update->paper, standardPaper);
    EXPECT_FALSE(change.update->customTemplate);
}

TEST(PrintPanel, Copies)
{
    const EditorState s = makeEditorState(addressDesign()); // 30 slots
    struct Case {
        std::int64_t products;
        std::optional<double> quantity;
        int startSlot;
        int copies;
        std::string summary;
        std::int64_t pages;
        std::vector<std::string> quick;
    };
    // Copies are per product, and the total is held to 5000. With 3 products, 2000 becomes 5000 /
    // 3 = 1666, and 4998 labels at 30 a sheet need 167 pages. Thirty labels from slot 2 leave 29
    // for the first page and one for a second. For 6000 products the floor of one copy wins over
    // the limit, giving 6000 labels on 200 pages. Multiples above the limit lose their button:
    // 1000 products stop at 5x.
    const Case cases[] = {
        {3, 2000, 1, 1666, "3 x 1666 = 4998", 167, {"1x", "2x", "5x", "10x"}},
        {0, std::nullopt, 1, 1, "1", 1, {"Fill 1 page", "60", "100"}},
        {0, 30, 2, 30, "30", 2, {"Fill 1 page", "60", "100"}},
        {1000, 10, 1, 5, "1000 x 5 = 5000", 167, {"1x", "2x", "5x"}},
        {6000, 3, 1, 1, "6000 x 1 = 6000", 200, {"1x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        const auto summary = copiesSummary(inputFor(s, c.products, c.quantity, c.startSlot));
        EXPECT_EQ(summary.copies, c.copies);
        EXPECT_EQ(copiesSummaryText(summary, c.products), c.summary);
        EXPECT_EQ(summary.pages, c.pages);
        EXPECT_EQ(quickTexts(summary), c.quick);
        EXPECT_EQ(summary.perLabel, c.products > 0);
    }

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto three = inputFor(s, 3);
    // Entries meet the same limit as the summary, and fractions are cut, not rounded: 4.9 gives 4.
    EXPECT_EQ(copiesEntered(2000, three).printQuantity, 1666);
    EXPECT_EQ(copiesEntered(0, three).printQuantity, 1);
    EXPECT_EQ(copiesEntered(nan, three).printQuantity, 1);
    EXPECT_EQ(copiesEntered(-7, three).printQuantity, 1);
    EXPECT_EQ(copiesEntered(4.9, three).printQuantity, 4);
}

TEST(PrintPanel, StartSlotEntries)
{
    const EditorState s = makeEditorState(addressDesign());
    const auto in = inputFor(s, 0, std::nullopt, 99);
    // Slot 99 lies past the 30 on the sheet, so the last one is shown. Typed text counts by its
    // leading number.
    EXPECT_EQ(shownStartSlot(in), 30);
    EXPECT_TRUE(startSlotShown(openPrintPanel(in.paper), in));
    EXPECT_EQ(startSlotEntered("7abc", in).paper->startSlot, 7);
    EXPECT_EQ(startSlotEntered(0, in).paper->startSlot, 1);
}

TEST(PrintPanel, LockedElevenRowsKeepTheLabelAndFloorTheTopMargin)
{
    EditorState s = makeEditorState(addressDesign());
    s = applied(s, chooseAveryPreset(openPrintPanel(inputFor(s).paper), avery5160(), inputFor(s)).update);
    const auto in = inputFor(s);
    ASSERT_EQ(in.paper.rows, 10);
    const auto update = gridValueEntered(openPrintPanel(in.paper), GridField::Rows, 11, in);
    ASSERT_TRUE(update);
    const auto& p = *update->paper;
    EXPECT_EQ(p.rows, 11);
    EXPECT_DOUBLE_EQ(p.tagHeight, 25.4);
    // The top margin gives way to the extra row but stops at 6.7, while the bottom one is left at
    // 12.7.
    EXPECT_DOUBLE_EQ(p.marginTop, 6.7);
    EXPECT_DOUBLE_EQ(p.marginBottom, 12.7);
    EXPECT_FALSE(update->customTemplate);
    // Eleven labels of 25.4 come to 279.4, exactly the height of Letter, and this passes although
    // the margins come on top. Twelve need 304.8.
    EXPECT_FALSE(layoutExceedsPaper(p));
    PrintSettings twelve = p;
    twelve.rows = 12;
    EXPECT_TRUE(layoutExceedsPaper(twelve));

    s = applied(s, update);
    EXPECT_EQ(s.computedLayout().rows, 11);
}

TEST(PrintPanel, UnlockedGridResizesTheLabel)
{
    const EditorState s = makeEditorState(addressDesign());
    const auto in = inputFor(s);
    PrintPanelState panel = openPrintPanel(in.paper);
    panel.locked = false;
    // Without gaps the sum is plain: 3 x 68.7 plus two margins of 4.9 is the paper width of 215.9.
    // The label grows from 66.675 to fill the space between the margins, and the design follows.
    PrintSettings noGaps = in.paper;
    noGaps.gapX = 0;
    PrintPanelInput flat = in;
    flat.paper = noGaps;
    const auto update = gridValueEntered(panel, GridField::Cols, 3, flat);
    EXPECT_NEAR(update->paper->tagWidth, 68.7, 1e-9);
    EXPECT_NEAR(update->paper->marginLeft, 4.9, 1e-9);
    EXPECT_NEAR(update->customTemplate->width(), 68.7, 1e-9);

    const auto gap = gridValueEntered(panel, GridField::GapX, 10, in);
    // Three labels with gaps of 10 would need 3 x 66.675 + 20 = 220.025, more than 215.9, so a
    // column is dropped and the label keeps its size even when unlocked.
    EXPECT_EQ(gap->paper->cols, 2);
    EXPECT_DOUBLE_EQ(gap->paper->gapX, 10);
    EXPECT_DOUBLE_EQ(gap->paper->tagWidth, 66.675);
}

// Entries the fields must keep away from the grid and the designer.
TEST(PrintPanel, DegenerateEntriesAreIgnored)
{
    const EditorState s = makeEditorState(addressDesign());
    const auto in = inputFor(s);
    PrintPanelState unlocked = openPrintPanel(in.paper);
    unlocked.locked = false;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 0.5 is refused instead of being rounded up to 1, and 21 is already too many rows or columns.
    // NaN is listed because ordered comparisons with it are false, so a plain "below minimum" test
    // would let it through.
    for (double bad : {0.0, -1.0, 0.5, 21.0, nan, inf}) {
        EXPECT_FALSE(gridValueEntered(unlocked, GridField::Rows, bad, in)) << bad;
        EXPECT_FALSE(gridValueEntered(unlocked, GridField::Cols, bad, in)) << bad;
    }
    for (double bad : {-0.5, 51.0, nan})
        EXPECT_FALSE(gridValueEntered(unlocked, GridField::GapY, bad, in)) << bad;
    for (double bad : {0.0, -10.0, nan, -inf}) {
        EXPECT_FALSE(labelDimensionEntered(unlocked, LabelDimension::Width, bad, in).update) << bad;
        PrintPanelState thermal = unlocked;
        thermal.mode = LayoutMode::Thermal;
        EXPECT_FALSE(labelDimensionEntered(thermal, LabelDimension::Height, bad, in).update) << bad;
    }
    // Locked, the label size fields are read-only outside the thermal mode.
    EXPECT_FALSE(labelDimensionEntered(openPrintPanel(in.paper), LabelDimension::Width, 50, in).update);

    const auto wider = labelDimensionEntered(unlocked, LabelDimension::Width, 100, in);
    ASSERT_TRUE(wider.update);
    // 2 x 100 fits into 215.9 but 3 x 100 does not.
    EXPECT_EQ(wider.update->paper->cols, 2);
    EXPECT_DOUBLE_EQ(wider.update->customTemplate->width(), 100);
}

TEST(PrintPanel, MarginBelowMinimumIsFlaggedAndApplied)
{
    EditorState s = makeEditorState(addressDesign());
    const auto in = inputFor(s);
    auto change = marginEntered(openPrintPanel(in.paper), MarginSide::Top, 5, in);
    EXPECT_TRUE(change.panel.topMarginError);
    EXPECT_FALSE(change.panel.leftMarginError);
    // Read before s is replaced, to show that the smaller margin really moves the labels up.
    const double before = s.computedLayout().offsetY;
    s = applied(s, change.update);
    EXPECT_DOUBLE_EQ(s.sheetLayout().spacing.marginTop(), 5);
    EXPECT_LT(s.computedLayout().offsetY, before);
    // Starts from the panel whose error is set, so 8 must clear it.
    EXPECT_FALSE(marginEntered(change.panel, MarginSide::Top, 8, in).panel.topMarginError);
}
