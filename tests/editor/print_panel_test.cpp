/*
 * Drives the print panel's logic without a window: layout modes, presets, grid and margin entries,
 * copies, start slot, paper and folding. A panel function gets the panel state, the entry and a
 * snapshot of the editor's settings, and answers with a new panel state, an optional update for
 * the editor, or both. The tests pass that update through applyPrintOptions and build a fresh
 * snapshot from the resulting state before the next step. Skipping that rebuild would make the
 * next function work from the paper and design as they were before the change.
 */
#include "editor/editor_state.h"
#include "editor/print_panel.h"
#include "layout/avery_fixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// What the editor hands the print settings for a state.
PrintPanelInput inputFor(const EditorState& s, std::int64_t products = 0, std::optional<double> quantity = {},
                         int startSlot = 1)
{
    // A snapshot of the state: it does not follow later changes. No products means a sheet of one
    // design without data rows, and an empty quantity means that no number of copies has been
    // chosen.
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
    // An empty update leaves the state as it is. The choices start from their defaults and are
    // discarded, so a start slot or quantity in the update does not carry over to the next step.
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
    // The preset is looked up from the paper and the design's id among the templates of the input.
    // The result is dereferenced directly, so a missing match breaks the test here.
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
    // The preset gives the design its size but not its identity: the 66.675 x 25.4 mm address
    // label becomes 41.276 mm square and keeps its own id.
    EXPECT_EQ(s.design().id(), "address-standard");
    EXPECT_EQ(s.computedLayout().rows, 6);
    EXPECT_EQ(s.computedLayout().cols, 4);
    EXPECT_TRUE(buildPrintSettings(s.design(), s.sheetLayout(), s.computedLayout(), 1, MarginMode::Computed)
                    .isRound());
    // Resizing changed the design, which is what makes this undoable; the paper alone would not.
    EXPECT_TRUE(s.canUndo());
}

TEST(PrintPanel, ThermalModeAndTableSizes)
{
    EditorState s = makeEditorState(Template(Json{{"id", "d"}, {"width", 60}, {"height", 40}}));
    auto in = inputFor(s);
    auto panel = openPrintPanel(in.paper);
    // Letter is no table size, so the custom-size flag is set and "custom" is selected.
    auto change = chooseLayoutMode(panel, LayoutMode::Thermal, in);
    // Panel, state and input are carried forward together: the panel from the change, the state
    // from its update and the input from the new state.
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
    EXPECT_FALSE(panel.customSize);
    EXPECT_DOUBLE_EQ(in.paper.width, 101.6);
    EXPECT_DOUBLE_EQ(in.paper.height, 152.4);
    // Choosing a size from the table changes the design along with the paper, since on a roll the
    // label is the whole page.
    EXPECT_DOUBLE_EQ(s.design().height(), 152.4);
    EXPECT_EQ(thermalSelectValue(panel, in.paper), "101.6x152.4");

    // Typing a width keeps the single label and sets the flag.
    change = labelDimensionEntered(panel, LabelDimension::Width, 70, in);
    EXPECT_TRUE(change.panel.customSize);
    // This update is read but not applied, so the mode checks below still see the 101.6 x 152.4 mm
    // label in the input.
    EXPECT_DOUBLE_EQ(change.update->paper->width, 70);
    EXPECT_EQ(customSizeOptionLabel(*change.update->paper), "Custom (70 x 152.4 mm)");

    // The mode follows the paper.
    EXPECT_EQ(modeForPaper(LayoutMode::Standard, in.paper), LayoutMode::Thermal);
    // The current mode matters too: a single label moves Standard to Thermal but leaves Avery
    // alone, and a full sheet moves Thermal to Avery.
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
    // The 60 x 40 mm label gives 6 x 3 on Letter: 180 of 215.9 mm across and 240 of 279.4 mm down,
    // where a fourth column would need 240 mm.
    EXPECT_EQ(standardPaper.rows, 6);
    EXPECT_EQ(standardPaper.cols, 3);

    change = chooseLayoutMode(panel, LayoutMode::Avery, in);
    panel = change.panel;
    // Leaving Standard is what stores the paper; the switch back below depends on it.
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
    // Set by hand, because the switch to Avery has already resized the design. With the design put
    // back to 60 x 40 in the input, label and remembered paper agree again, so the paper returns
    // field for field and no design change is reported.
    remembered.rememberedPaper = standardPaper;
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
    // The copies are capped so that a run stays within 5000 labels: 5000 / 3 gives 1666 copies,
    // 4998 labels and 167 pages of 30. For 6000 rows the division gives 0, but one copy per row is
    // the minimum, hence 200 pages. Quick buttons above the cap are left out, so 1000 rows, capped
    // at 5, lose "10x". Skipped slots count towards the pages: 30 labels from slot 2 reach slot 31
    // and need a second sheet.
    const Case cases[] = {
        {3, 2000, 1, 1666, "3 x 1666 = ", 167, {"1x", "2x", "5x", "10x"}},
        // Without rows and without a choice the export prints one full sheet, and says so.
        {0, std::nullopt, 1, 30, "", 1, {"Fill 1 page", "60", "100"}},
        {0, std::nullopt, 2, 30, "", 2, {"Fill 1 page", "60", "100"}},
        {0, 7, 1, 7, "", 1, {"Fill 1 page", "60", "100"}},
        {1000, 10, 1, 5, "1000 x 5 = ", 167, {"1x", "2x", "5x"}},
        {6000, 3, 1, 1, "6000 x 1 = ", 200, {"1x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.products << " rows, start " << c.startSlot);
        const auto in = inputFor(s, c.products, c.quantity, c.startSlot);
        const auto summary = copiesSummary(in);
        EXPECT_EQ(summary.copies, c.copies);
        EXPECT_EQ(copiesSummaryText(summary, c.products), c.summary);
        EXPECT_EQ(summary.pages, c.pages);
        // The same count as the export's print list.
        EXPECT_EQ(summary.copies, copiesPerRow(c.products, c.quantity, in.paper.rows, in.paper.cols));
        EXPECT_EQ(quickTexts(summary), c.quick);
        EXPECT_EQ(summary.perLabel, c.products > 0);
    }

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto three = inputFor(s, 3);
    // Entries are brought into range rather than rejected: 2000 drops to the cap for three rows,
    // zero, negative and NaN rise to 1, and 4.9 loses its fraction.
    EXPECT_EQ(copiesEntered(2000, three).printQuantity, 1666);
    EXPECT_EQ(copiesEntered(0, three).printQuantity, 1);
    EXPECT_EQ(copiesEntered(nan, three).printQuantity, 1);
    EXPECT_EQ(copiesEntered(-7, three).printQuantity, 1);
    EXPECT_EQ(copiesEntered(4.9, three).printQuantity, 4);
}

TEST(PrintPanel, TypedEntriesComeToAWholeNumberInRange)
{
    const EditorState s = makeEditorState(addressDesign()); // 30 slots
    struct Case {
        const char* text;
        int copies;
        EntryProblem copiesProblem;
        int slot;
        EntryProblem slotProblem;
    };
    using P = EntryProblem;
    // An entry gives a usable value even when it is flagged, with the problem saying why it
    // differs from what was typed. The same text can be fine for one field and not for the other:
    // 99 copies are allowed, but the sheet ends at slot 30. Text with no leading number falls back
    // to 1, and a decimal comma is read like a point.
    const Case cases[] = {
        {"12", 12, P::None, 12, P::None},
        {" 7 ", 7, P::None, 7, P::None},
        {"2000", 1666, P::AboveMaximum, 30, P::AboveMaximum},
        {"99", 99, P::None, 30, P::AboveMaximum},
        {"abc", 1, P::NotAWholeNumber, 1, P::NotAWholeNumber},
        {"", 1, P::NotAWholeNumber, 1, P::NotAWholeNumber},
        {"0", 1, P::BelowMinimum, 1, P::BelowMinimum},
        {"-4", 1, P::BelowMinimum, 1, P::BelowMinimum},
        {"4.9", 4, P::NotAWholeNumber, 4, P::NotAWholeNumber},
        {"4,9", 4, P::NotAWholeNumber, 4, P::NotAWholeNumber},
        // A start slot reads the number it begins with; copies are a number or nothing.
        {"7abc", 1, P::NotAWholeNumber, 7, P::NotAWholeNumber},
    };
    // Three products set the copies maximum of 1666 checked below; the slot maximum of 30 comes
    // from the sheet instead.
    const auto in = inputFor(s, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const WholeEntry copies = copiesEntry(c.text, in);
        EXPECT_EQ(copies.value, c.copies);
        EXPECT_EQ(copies.problem, c.copiesProblem);
        EXPECT_EQ(copies.maximum, 1666);
        const WholeEntry slot = startSlotEntry(c.text, in);
        EXPECT_EQ(slot.value, c.slot);
        EXPECT_EQ(slot.problem, c.slotProblem);
        EXPECT_EQ(slot.maximum, 30);
        // Feeding the corrected value back must not change it again, so that the number shown and
        // the slot applied are the same.
        EXPECT_EQ(startSlotEntered(Json(slot.value), in).paper->startSlot, c.slot);
    }
}

TEST(PrintPanel, StartSlotEntries)
{
    const EditorState s = makeEditorState(addressDesign());
    const auto in = inputFor(s, 0, std::nullopt, 99);
    // A stored slot beyond the sheet is shown as the last one, 30, instead of 99.
    EXPECT_EQ(shownStartSlot(in), 30);
    EXPECT_TRUE(startSlotShown(openPrintPanel(in.paper), in));
    // The entry may arrive as text or as a number; text is read up to its first character that is
    // not part of the number.
    EXPECT_EQ(startSlotEntered("7abc", in).paper->startSlot, 7);
    EXPECT_EQ(startSlotEntered(0, in).paper->startSlot, 1);
}

TEST(PrintPanel, LockedElevenRowsKeepTheLabelAndFloorTheTopMargin)
{
    EditorState s = makeEditorState(addressDesign());
    s = applied(s, chooseAveryPreset(openPrintPanel(inputFor(s).paper), avery5160(), inputFor(s)).update);
    const auto in = inputFor(s);
    // The margins expected below hold for a start from ten rows, so the test stops here if the
    // preset gives another grid.
    ASSERT_EQ(in.paper.rows, 10);
    const auto update = gridValueEntered(openPrintPanel(in.paper), GridField::Rows, 11, in);
    ASSERT_TRUE(update);
    const auto& p = *update->paper;
    EXPECT_EQ(p.rows, 11);
    EXPECT_DOUBLE_EQ(p.tagHeight, 25.4);
    // Eleven labels of 25.4 mm take up exactly the 279.4 mm of Letter. While locked, the label
    // must not shrink to make room, so the top margin goes down to its floor of 6.7 mm and the
    // bottom one stays. A twelfth row would need 304.8 mm, which is what layoutExceedsPaper
    // reports.
    EXPECT_DOUBLE_EQ(p.marginTop, 6.7);
    EXPECT_DOUBLE_EQ(p.marginBottom, 12.7);
    EXPECT_FALSE(update->customTemplate);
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
    // Unlocked, a new grid count changes the label size to fit, where a locked panel keeps the
    // label and gives up margin.
    panel.locked = false;
    PrintSettings noGaps = in.paper;
    noGaps.gapX = 0;
    PrintPanelInput flat = in;
    flat.paper = noGaps;
    const auto update = gridValueEntered(panel, GridField::Cols, 3, flat);
    // Without gaps, three columns share the page between two margins of 4.9 mm: (215.9 - 9.8) / 3
    // = 68.7. Paper and design must get the same width.
    EXPECT_NEAR(update->paper->tagWidth, 68.7, 1e-9);
    EXPECT_NEAR(update->paper->marginLeft, 4.9, 1e-9);
    EXPECT_NEAR(update->customTemplate->width(), 68.7, 1e-9);

    const auto gap = gridValueEntered(panel, GridField::GapX, 10, in);
    // A gap entry keeps the label and gives up columns instead: three labels with two gaps of 10
    // mm need 220.025 mm, more than the 215.9 available.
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
    // Counts must be finite and at least 1, and 21 is already too many. A refused entry gives no
    // update at all, so the previous grid stays.
    for (double bad : {0.0, -1.0, 0.5, 21.0, nan, inf}) {
        EXPECT_FALSE(gridValueEntered(unlocked, GridField::Rows, bad, in)) << bad;
        EXPECT_FALSE(gridValueEntered(unlocked, GridField::Cols, bad, in)) << bad;
    }
    for (double bad : {-0.5, 51.0, nan})
        EXPECT_FALSE(gridValueEntered(unlocked, GridField::GapY, bad, in)) << bad;
    for (double bad : {0.0, -10.0, nan, -inf}) {
        EXPECT_FALSE(labelDimensionEntered(unlocked, LabelDimension::Width, bad, in).update) << bad;
        PrintPanelState thermal = unlocked;
        // The thermal mode has its own way of applying a label size, so the same bad values are
        // tried there as well.
        thermal.mode = LayoutMode::Thermal;
        EXPECT_FALSE(labelDimensionEntered(thermal, LabelDimension::Height, bad, in).update) << bad;
    }
    // Locked, the label size fields are read-only outside the thermal mode.
    EXPECT_FALSE(labelDimensionEntered(openPrintPanel(in.paper), LabelDimension::Width, 50, in).update);

    const auto wider = labelDimensionEntered(unlocked, LabelDimension::Width, 100, in);
    ASSERT_TRUE(wider.update);
    // Two labels of 100 mm fit across 215.9 mm and three do not, so the column count follows the
    // wider label.
    EXPECT_EQ(wider.update->paper->cols, 2);
    EXPECT_DOUBLE_EQ(wider.update->customTemplate->width(), 100);
}

TEST(PrintPanel, MarginBelowMinimumIsFlaggedAndApplied)
{
    EditorState s = makeEditorState(addressDesign());
    const auto in = inputFor(s);
    auto change = marginEntered(openPrintPanel(in.paper), MarginSide::Top, 5, in);
    // A margin below the minimum raises a flag for its own side only and is still applied; the
    // user is warned, not stopped.
    EXPECT_TRUE(change.panel.topMarginError);
    EXPECT_FALSE(change.panel.leftMarginError);
    const double before = s.computedLayout().offsetY;
    s = applied(s, change.update);
    EXPECT_DOUBLE_EQ(s.sheetLayout().spacing.marginTop(), 5);
    EXPECT_LT(s.computedLayout().offsetY, before);
    // Starts from the panel that already carries the error, so this also checks that a sufficient
    // margin clears it.
    EXPECT_FALSE(marginEntered(change.panel, MarginSide::Top, 8, in).panel.topMarginError);
}

TEST(PrintPanel, TheAverySheetKeepsItsThreeColumnsOnAStandardSheet)
{
    EditorState s = makeEditorState(addressDesign());
    s = applied(s, chooseAveryPreset(openPrintPanel(inputFor(s).paper), avery5160(), inputFor(s)).update);
    ASSERT_EQ(inputFor(s).paper.cols, 3);
    // The Avery margin of 3.969 mm is narrower than the standard sheet's minimum, yet the switch
    // must not cost a column: the labels take 200.025 of 215.9 mm, and the gaps and margins have
    // to share the remaining 15.875.
    const auto change =
        chooseLayoutMode(openPrintPanel(inputFor(s).paper), LayoutMode::Standard, inputFor(s));
    s = applied(s, change.update);
    const auto in = inputFor(s);
    EXPECT_EQ(in.paper.size, "Letter");
    EXPECT_EQ(in.paper.cols, 3);
    EXPECT_EQ(in.paper.rows, 10);
    EXPECT_GE(in.paper.marginLeft, MIN_MARGIN_HORIZONTAL);
    EXPECT_FALSE(layoutExceedsPaper(in.paper));
}

TEST(PrintPanel, EveryPaperAndItsOrientation)
{
    EditorState s = makeEditorState(Template(Json{{"id", "d"}, {"width", 60}, {"height", 40}}));
    PrintPanelState panel = openPrintPanel(inputFor(s).paper);
    s = applied(s, chooseLayoutMode(panel, LayoutMode::Standard, inputFor(s)).update);
    // The panel returned by the mode switch is not kept, so the mode is set by hand for the calls
    // that follow.
    panel.mode = LayoutMode::Standard;

    struct Case {
        SheetPaper paper;
        const char* size;
        double width, height;
        int rows, cols;
    };
    // Letter comes last because the landscape checks after the loop start from the paper it leaves
    // behind. The rows follow the height: eight labels of 40 mm fit on Legal, six on A4 and
    // Letter.
    for (const Case& c :
         {Case{SheetPaper::Legal, "Legal", 215.9, 355.6, 8, 3}, Case{SheetPaper::A4, "A4", 210, 297, 6, 3},
          Case{SheetPaper::Letter, "Letter", 215.9, 279.4, 6, 3}}) {
        SCOPED_TRACE(c.size);
        s = applied(s, chooseSheetPaper(panel, c.paper, inputFor(s)).update);
        const auto in = inputFor(s);
        EXPECT_EQ(in.paper.size, c.size);
        EXPECT_DOUBLE_EQ(in.paper.width, c.width);
        EXPECT_DOUBLE_EQ(in.paper.height, c.height);
        EXPECT_EQ(shownSheetPaper(in.paper), c.paper);
        EXPECT_EQ(in.paper.rows, c.rows);
        EXPECT_EQ(in.paper.cols, c.cols);
    }

    // Landscape turns the paper and re-grids the label on it; a named paper keeps the turn.
    s = applied(s, choosePaperOrientation(panel, true, inputFor(s)).update);
    EXPECT_TRUE(isLandscape(inputFor(s).paper));
    EXPECT_DOUBLE_EQ(inputFor(s).paper.width, 279.4);
    EXPECT_EQ(shownSheetPaper(inputFor(s).paper), SheetPaper::Letter);
    // Turned, the page is 279.4 mm wide and takes four labels of 60 mm, 240 mm in all; a fifth
    // would need 300.
    EXPECT_EQ(inputFor(s).paper.cols, 4);
    // The sheet is already in landscape, so choosing it again must report no change rather than
    // turn the paper back.
    EXPECT_FALSE(choosePaperOrientation(panel, true, inputFor(s)).update);
    s = applied(s, chooseSheetPaper(panel, SheetPaper::A4, inputFor(s)).update);
    EXPECT_DOUBLE_EQ(inputFor(s).paper.width, 297);

    // A custom paper: 25 to 1000 mm a side, anything else is left out.
    s = applied(s, chooseSheetPaper(panel, SheetPaper::Custom, inputFor(s)).update);
    EXPECT_EQ(inputFor(s).paper.size, "Custom");
    s = applied(s, customPaperEntered(panel, PaperSide::Width, 120, inputFor(s)).update);
    // Takes an input rebuilt after the width was applied; an older one would bring the previous
    // width back.
    s = applied(s, customPaperEntered(panel, PaperSide::Height, 500, inputFor(s)).update);
    auto in = inputFor(s);
    EXPECT_DOUBLE_EQ(in.paper.width, 120);
    EXPECT_DOUBLE_EQ(in.paper.height, 500);
    EXPECT_EQ(shownSheetPaper(in.paper), SheetPaper::Custom);
    // Two labels of 60 mm would fill the 120 mm completely and leave nothing for margins, so one
    // column remains. It is still a sheet, not a single label, because its size was chosen as
    // paper.
    EXPECT_EQ(in.paper.cols, 1);
    EXPECT_FALSE(isSingleCustomLabel(in.paper));
    for (const double bad : {24.9, 1000.5, 0.0, -3.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(customPaperEntered(panel, PaperSide::Width, bad, in).update) << bad;
}

TEST(PrintPanel, CutMarksAndFoldAreChosenForTheSheet)
{
    EditorState s = makeEditorState(addressDesign());
    PrintChoices choices;
    const auto in = inputFor(s);
    EXPECT_FALSE(shownFold(in));
    // The fold is stored with the paper, so an ordinary address design folds as a tent card
    // without being changed itself.
    auto folded = applyPrintOptions(s, choices, foldChosen(true, in));
    EXPECT_TRUE(foldsAsTentCard(folded.state.design(), folded.state.sheetLayout().paper));
    // Builds on both the state and the choices of the previous result, because cut marks belong to
    // the choices and not to the sheet.
    const auto marked = applyPrintOptions(folded.state, folded.choices, cutMarksChosen("full"));
    EXPECT_EQ(marked.choices.cutMarks, "full");

    // A tent-card design folds by itself, and can be printed flat.
    const EditorState tent =
        makeEditorState(Template(Json{{"id", "t"}, {"width", 90}, {"height", 100}, {"layoutType", "tent"}}));
    EXPECT_TRUE(shownFold(inputFor(tent)));
    // Choosing flat has to be stored as an explicit no: merely dropping the setting would let the
    // design's own tent layout fold it again.
    const auto flat = applyPrintOptions(tent, choices, foldChosen(false, inputFor(tent)));
    EXPECT_FALSE(foldsAsTentCard(flat.state.design(), flat.state.sheetLayout().paper));
    EXPECT_FALSE(shownFold(inputFor(flat.state)));
}
