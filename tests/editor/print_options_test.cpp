/*
 * Checks how a print options update is folded into the editor state and the print choices. The
 * tests take the settings built from a state, change some fields, hand them back through
 * applyPrintOptions and read the returned state and choices. Paper changes end up in the sheet
 * layout, outside the undo history, while a changed design adds an undo step. Unusable numbers are
 * dropped field by field, so the rest of the same update still applies.
 */
#include "editor/print_options.h"
#include "layout/avery_fixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {
PrintSettings paperOf(const EditorState& s, int startSlot = 1)
{
    return buildPrintSettings(s.design(), s.sheetLayout(), s.computedLayout(), startSlot);
}
} // namespace

TEST(ApplyPrintOptions, PaperBecomesSheetLayout)
{
    EditorState s = makeEditorState(addressDesign());
    s = updatePaper(s, Json{{"shape", "round"}, {"foldable", true}});
    // Start slot 0 is below the first slot; the result must be 1, not the 9 held in the earlier
    // choices.
    PrintSettings p = paperOf(s, 0);
    p.size = "A4";
    p.width = 210;
    p.height = 297;
    // Clearing the shape has to remove "shape" from the stored paper, while "foldable", which was
    // not touched, stays.
    p.shape.reset();
    p.rows = 7;
    p.cols = 3;
    p.marginTop = 15;
    p.gapY = 1;
    PrintOptionsUpdate update;
    update.paper = p;
    update.printQuantity = 0; // not a choice
    const auto out = applyPrintOptions(s, {9, 4, {}}, update);
    EXPECT_EQ(out.choices.startSlot, 1);
    EXPECT_EQ(out.choices.printQuantity, 4);
    // Comparing the whole text also pins the key order and whole numbers written without decimals.
    EXPECT_EQ(out.state.sheetLayout().paper.json.dump(),
              R"({"size":"A4","width":210,"height":297,"foldable":true})");
    EXPECT_TRUE(out.state.sheetLayout().layout.isManual());
    EXPECT_EQ(out.state.computedLayout().totalSlots, 21);
    EXPECT_DOUBLE_EQ(out.state.sheetLayout().spacing.marginTop(), 15);
    EXPECT_DOUBLE_EQ(out.state.sheetLayout().spacing.gapY(), 1);
    // Only the design is undoable, and it did not change.
    EXPECT_FALSE(out.state.canUndo());
}

TEST(ApplyPrintOptions, ZeroGridChangesMarginsButKeepsTheGrid)
{
    const EditorState s = makeEditorState(addressDesign());
    PrintSettings p = paperOf(s);
    // A grid needs both numbers: with 0 columns the 4 rows are ignored too, and the layout stays
    // automatic.
    p.rows = 4;
    p.cols = 0;
    p.marginLeft = 20;
    PrintOptionsUpdate update;
    update.paper = p;
    const auto out = applyPrintOptions(s, {}, update);
    EXPECT_FALSE(out.state.sheetLayout().layout.isManual());
    EXPECT_DOUBLE_EQ(out.state.sheetLayout().spacing.marginLeft(), 20);
}

TEST(ApplyPrintOptions, DesignSizeIsOneUndoStepAndNeverDegenerate)
{
    const EditorState s = makeEditorState(addressDesign());
    PrintOptionsUpdate same;
    same.customTemplate = s.design();
    EXPECT_FALSE(applyPrintOptions(s, {}, same).state.canUndo());

    PrintOptionsUpdate resized;
    resized.customTemplate = s.design().merged(Json{{"width", 50}});
    const auto out = applyPrintOptions(s, {}, resized);
    EXPECT_DOUBLE_EQ(out.state.design().width(), 50);
    EXPECT_EQ(out.state.history().past.size(), 1u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Json& bad : {Json(0), Json(-3), Json(nan), Json("x")}) {
        PrintOptionsUpdate broken;
        broken.customTemplate = s.design().merged(Json{{"width", bad}, {"name", "Renamed"}});
        const auto r = applyPrintOptions(s, {}, broken);
        // The old width stays in the JSON itself, so neither a null nor the text "x" can reach it,
        // while the new name goes through.
        EXPECT_EQ(r.state.design().json()["width"], 66.675) << bad.dump();
        EXPECT_EQ(r.state.design().name(), "Renamed");
    }

    PrintSettings p = paperOf(s);
    p.width = 0;
    p.height = nan;
    p.marginTop = nan;
    PrintOptionsUpdate paper;
    paper.paper = p;
    const auto r = applyPrintOptions(s, {}, paper);
    EXPECT_DOUBLE_EQ(r.state.sheetLayout().paper.width(), 215.9);
    EXPECT_DOUBLE_EQ(r.state.sheetLayout().spacing.marginTop(), 12.7);
}
