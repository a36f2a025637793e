/*
 * Picks designs the way a card click does and checks what happens to the paper, grid and label
 * size. The helper takes the print settings of the current editor state, asks chooseTemplate for
 * an update and applies it, so a chain of picks carries the sheet from one design to the next. The
 * other tests hand paperForChosenTemplate or chooseTemplate a hand-made PrintSettings, which shows
 * the paper decision without an editor state.
 */
#include "catalog/choose_template.h"
#include "catalog/template_catalog.h"

#include "editor/editor_state.h"
#include "editor/print_options.h"

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// The editor after a card click: the design switched (when another), then the update applied.
EditorState choose(const EditorState& state, const Template& design, bool isUserTemplate)
{
    const PrintSettings current =
        buildPrintSettings(state.design(), state.sheetLayout(), state.computedLayout(), 1);
    // The settings come from the state before the switch, because the decision depends on the
    // sheet the user is leaving, such as its round shape.
    const PrintOptionsUpdate update = chooseTemplate(design, isUserTemplate, current);
    EXPECT_EQ(update.templateId, design.id());
    const EditorState switched = setTemplate(state, design, EditStep::Change);
    return applyPrintOptions(switched, {}, update).state;
}

} // namespace

TEST(ChooseTemplate, RoundSheetsStayRoundUntilADesignSuggestsARectangularSheet)
{
    // The state is reassigned after each pick, so the order of the three picks matters: the second
    // one relies on the round paper left by the first.
    EditorState state = makeEditorState(startTemplate());
    EXPECT_FALSE(state.sheetLayout().paper.isRound());

    state = choose(state, *findTemplate("avery-5193-compatible"), false);
    EXPECT_TRUE(state.sheetLayout().paper.isRound());
    EXPECT_EQ(state.sheetLayout().layout.rows(), 6);
    EXPECT_EQ(state.sheetLayout().layout.cols(), 4);

    // "standard" suggests nothing: the round Letter paper stays and gets a grid for 60 x 40.
    state = choose(state, *findTemplate("standard"), false);
    EXPECT_TRUE(state.sheetLayout().paper.isRound());
    EXPECT_EQ(state.sheetLayout().paper.size(), "Letter");
    // Letter is 215.9 x 279.4 mm: three 60 mm columns take 180 mm and a fourth would need 240, six
    // 40 mm rows take 240 mm and a seventh would need 280.
    EXPECT_EQ(state.sheetLayout().layout.cols(), 3);
    EXPECT_EQ(state.sheetLayout().layout.rows(), 6);

    // A design whose suggested sheet has no shape makes the paper rectangular again.
    state = choose(state, *findTemplate("avery-7160-compatible"), false);
    EXPECT_FALSE(state.sheetLayout().paper.isRound());
    EXPECT_EQ(state.sheetLayout().paper.size(), "A4");
    EXPECT_DOUBLE_EQ(state.sheetLayout().spacing.marginTop(), 15.487);
}

TEST(ChooseTemplate, SuggestedSheetTakesItsFoldShapeAndLabelSize)
{
    // Starts foldable and round so that the last two checks prove that neither property is carried
    // over.
    PrintSettings current;
    current.size = "Letter";
    current.width = 215.9;
    current.height = 279.4;
    current.foldable = true;
    current.shape = "round";
    const Template avery = *findTemplate("avery-7161-compatible");
    const auto paper = paperForChosenTemplate(avery, false, current);
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->size, "A4");
    EXPECT_EQ(paper->rows, 6);
    EXPECT_EQ(paper->cols, 3);
    // A negative gap is valid here: the rows stand 46.778 - 0.035 = 46.743 mm apart.
    EXPECT_DOUBLE_EQ(paper->gapY, -0.035);
    EXPECT_DOUBLE_EQ(paper->tagWidth, 63.571);
    EXPECT_DOUBLE_EQ(paper->tagHeight, 46.778);
    EXPECT_FALSE(paper->foldable);
    EXPECT_FALSE(paper->shape);
}

TEST(ChooseTemplate, UserDesignWithoutASheetLeavesThePaperAlone)
{
    PrintSettings current;
    current.size = "A4";
    current.width = 210;
    current.height = 297;
    const Template mine(Json{{"id", "custom-1"}, {"name", "Mine"}, {"width", 50}, {"height", 30}});
    const PrintOptionsUpdate update = chooseTemplate(mine, true, current);
    // No paper in the update means that the current one stays.
    EXPECT_FALSE(update.paper);
    ASSERT_TRUE(update.customTemplate);
    EXPECT_EQ(update.customTemplate->fingerprint(), mine.fingerprint());

    // The same record as a built-in design would be re-gridded on the current paper.
    const auto regridded = paperForChosenTemplate(mine, false, current);
    ASSERT_TRUE(regridded);
    EXPECT_EQ(regridded->size, "A4");
    EXPECT_DOUBLE_EQ(regridded->tagWidth, 50);
    EXPECT_GE(regridded->cols, 3);
}
