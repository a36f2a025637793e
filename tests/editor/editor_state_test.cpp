/*
 * Checks the free functions that turn one EditorState into the next: design changes, undo and
 * redo, paper, spacing, layout strategy and rows. Each call returns a new state, and the tests
 * chain calls by assigning back to `s`. Undo covers the design but not the sheet. The grid is
 * recomputed when one of its inputs changes, which layoutRevision makes visible.
 */
#include "editor/editor_state.h"

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// Carries no suggested layout, so the sheet comes from the defaults or from the state the design
// is put into.
Template design(const std::string& id, double width = 66.675, double height = 25.4)
{
    return Template(
        Json{{"id", id}, {"name", id}, {"width", width}, {"height", height}, {"elements", Json::array()}});
}

// A design made for an A4 sheet of 8 x 2 labels.
Template a4Design()
{
    // The numbers fit the sheet: 2 x 100 mm plus 5 mm each side is the full 210 mm, and 8 x 30 mm
    // with 7 gaps of 2 mm and 20 mm of margins is 274 of 297 mm.
    return Template(Json::parse(R"({"id":"a4","name":"A4","width":100,"height":30,"elements":[],
        "suggestedLayout":{"paper":{"size":"A4","width":210,"height":297},
                           "layout":{"type":"manual","rows":8,"cols":2},
                           "spacing":{"marginTop":10,"marginRight":5,"marginBottom":10,"marginLeft":5,"gapX":0,"gapY":2}}})"));
}

ProductList rows(std::initializer_list<const char*> ids)
{
    ProductList list;
    for (const char* id : ids)
        list.push_back(ProductRow{Json{{"id", id}, {"name", id}}});
    return list;
}

// The title takes no part in the grid, so the undo tests can change it freely and tell the steps
// apart.
std::string title(const EditorState& s)
{
    return textOr(s.design().json(), "title");
}

} // namespace

TEST(EditorStateConstruction, SheetFromSuggestionOrDefaults)
{
    const auto plain = makeEditorState(design("plain"));
    EXPECT_EQ(plain.sheetLayout().paper.size(), "Letter");
    EXPECT_DOUBLE_EQ(plain.sheetLayout().paper.width(), 215.9);
    EXPECT_FALSE(plain.sheetLayout().layout.isManual());
    EXPECT_DOUBLE_EQ(plain.sheetLayout().spacing.marginRight(), 3.968);
    // Three across take 200.025 of 215.9 mm and ten down take 254 of 279.4 mm.
    EXPECT_EQ(plain.computedLayout().totalSlots, 30);
    EXPECT_EQ(plain.ui().viewMode, ViewMode::Single);
    EXPECT_FALSE(plain.ui().selectedProductId);
    EXPECT_FALSE(plain.canUndo());
    EXPECT_FALSE(plain.canRedo());

    // A suggested paper without spacing keeps the default spacing whole.
    const Template paperOnly(Json::parse(
        R"({"id":"p","width":60,"height":40,"suggestedLayout":{"paper":{"size":"A4","width":210,"height":297}}})"));
    const auto p = makeEditorState(paperOnly, rows({"r1", "r2"}));
    EXPECT_EQ(p.sheetLayout().paper.size(), "A4");
    EXPECT_EQ(p.sheetLayout().spacing.json, defaultSpacing().json);
    EXPECT_EQ(p.ui().selectedProductId, "r1");

    // This form keeps paper and margins in one object: the margin given moves to the spacing, the
    // others stay at their defaults, and the paper is left with size, width and height.
    const Template older(Json::parse(
        R"({"id":"o","width":60,"height":40,"suggestedPaper":{"size":"A4","width":210,"height":297,"marginTop":10}})"));
    const auto o = makeEditorState(older);
    EXPECT_EQ(o.sheetLayout().paper.json.dump(), R"({"size":"A4","width":210,"height":297})");
    EXPECT_DOUBLE_EQ(o.sheetLayout().spacing.marginTop(), 10);
    EXPECT_DOUBLE_EQ(o.sheetLayout().spacing.marginRight(), 3.968);
    EXPECT_DOUBLE_EQ(o.sheetLayout().spacing.marginBottom(), 12.7);
    EXPECT_FALSE(o.sheetLayout().layout.isManual());

    // An explicit sheet wins over the suggestion.
    SheetLayout legal;
    legal.paper = Paper{Json{{"size", "Legal"}, {"width", 215.9}, {"height", 355.6}}};
    EXPECT_EQ(makeEditorState(a4Design(), {}, legal).sheetLayout().paper.size(), "Legal");
}

TEST(EditorStateUndo, FiftyStepsBack)
{
    EditorState s = makeEditorState(design("t"));
    // 51 steps are one more than the history holds. The past would be the untitled design and T1
    // to T50; the oldest is dropped, so T1 is as far back as undo can go.
    for (int i = 1; i <= 51; ++i)
        s = updateTemplate(s, Json{{"title", "T" + std::to_string(i)}}, EditStep::Change);
    EXPECT_EQ(s.history().past.size(), HISTORY_LIMIT);
    for (int i = 0; i < 50; ++i)
        s = undo(s);
    EXPECT_EQ(title(s), "T1");
    EXPECT_FALSE(s.canUndo());
    // With an empty past undo changes nothing, and the 50 undone steps T2 to T51 remain to redo.
    const EditorState again = undo(s);
    EXPECT_EQ(title(again), "T1");
    EXPECT_EQ(again.history().future.size(), 50u);
    // Redo walks forward in order.
    s = redo(again);
    EXPECT_EQ(title(s), "T2");
    EXPECT_TRUE(s.canUndo());
}

TEST(EditorStateUndo, RecordedChangeClearsRedoButUnrecordedKeepsIt)
{
    EditorState s = makeEditorState(design("t"));
    s = updateTemplate(s, Json{{"title", "A"}}, EditStep::Change);
    s = updateTemplate(s, Json{{"title", "B"}}, EditStep::Change);
    s = undo(s);
    ASSERT_TRUE(s.canRedo());

    // Folding replaces the current design without adding a past step or touching the redo list.
    const EditorState dragged = updateTemplate(s, Json{{"title", "A moved"}}, kFoldIntoLastStep);
    EXPECT_TRUE(dragged.canRedo());
    EXPECT_EQ(dragged.history().past.size(), s.history().past.size());

    const EditorState edited = updateTemplate(s, Json{{"title", "C"}}, EditStep::Change);
    EXPECT_FALSE(edited.canRedo());
    // The state undo was run on is a value: it still has its redo.
    EXPECT_TRUE(s.canRedo());
}

TEST(EditorStateUndo, SwitchingDesignsKeepsTheSheet)
{
    EditorState s = makeEditorState(design("first"));
    s = setTemplate(s, a4Design(), EditStep::Change);
    EXPECT_EQ(s.sheetLayout().paper.size(), "A4");
    EXPECT_EQ(s.computedLayout().rows, 8);
    EXPECT_EQ(s.computedLayout().cols, 2);

    // This design suggests no sheet, so the A4 paper and its manual 8 x 2 grid stay: 16 slots,
    // though the labels are smaller.
    s = setTemplate(s, design("plain"), EditStep::Change);
    EXPECT_EQ(s.design().id(), "plain");
    EXPECT_EQ(s.sheetLayout().paper.size(), "A4");
    EXPECT_EQ(s.computedLayout().totalSlots, 16);

    s = undo(s);
    EXPECT_EQ(s.design().id(), "a4");
    EXPECT_EQ(s.sheetLayout().paper.size(), "A4");
    // Undo restores the design only: the sheet changed since is kept as it is.
    s = updatePaper(s, Json{{"size", "Letter"}, {"width", 215.9}, {"height", 279.4}});
    s = undo(s);
    EXPECT_EQ(s.design().id(), "first");
    EXPECT_EQ(s.sheetLayout().paper.size(), "Letter");
}

TEST(EditorStateUndo, SuggestionReplacesOnlyWhatItHas)
{
    EditorState s = makeEditorState(a4Design());
    // Here the parts a suggestion leaves out come from the sheet in use, not from the defaults as
    // at construction.
    const Template paperOnly(Json::parse(
        R"({"id":"p","width":60,"height":40,"suggestedLayout":{"paper":{"size":"Legal","width":215.9,"height":355.6}}})"));
    s = setTemplate(s, paperOnly, EditStep::Change);
    EXPECT_EQ(s.sheetLayout().paper.size(), "Legal");
    EXPECT_TRUE(s.sheetLayout().layout.isManual());
    EXPECT_DOUBLE_EQ(s.sheetLayout().spacing.gapY(), 2);
}

TEST(EditorStateRows, SetProductsSelectsTheFirstRow)
{
    EditorState s = makeEditorState(design("t"), rows({"a", "b"}));
    // The second row is selected first, so that a selection merely left alone would show.
    s = setSelectedProductId(s, std::string("b"));
    s = setProducts(s, rows({"c", "d"}));
    EXPECT_EQ(s.ui().selectedProductId, "c");
    s = setProducts(s, {});
    EXPECT_FALSE(s.ui().selectedProductId);
    EXPECT_TRUE(s.products().empty());
}

TEST(EditorStateLayout, RecomputedOnlyWhenAnInputChanges)
{
    EditorState s = makeEditorState(design("t"));
    const auto start = s.layoutRevision();

    // Nothing the grid depends on.
    s = setProducts(s, rows({"a"}));
    s = setViewMode(s, ViewMode::Sheet);
    s = setSelectedElementId(s, std::string("e1"));
    s = updateTemplate(s, Json{{"elements", Json::array({Json{{"id", "e1"}, {"type", "text"}}})}},
                       EditStep::Change);
    // Writing the width the paper already has is no change.
    s = updatePaper(s, Json{{"width", 215.9}});
    // Takes back the elements edit, which the grid does not depend on.
    s = undo(s);
    EXPECT_EQ(s.layoutRevision(), start);

    struct Step {
        const char* what;
        EditorState (*apply)(const EditorState&);
    };
    // The steps run one after another on the same state, so their order counts: the undo at the
    // end takes back the height, the last recorded design edit, from 40 to 25.4 mm.
    const Step steps[] = {
        {"width",
         [](const EditorState& x) {
             return updateTemplate(x, Json{{"width", 60}}, EditStep::Change);
         }},
        {"height",
         [](const EditorState& x) {
             return updateTemplate(x, Json{{"height", 40}}, EditStep::Change);
         }},
        {"paper",
         [](const EditorState& x) {
             return updatePaper(x, Json{{"shape", "round"}});
         }},
        {"spacing",
         [](const EditorState& x) {
             return updateSpacing(x, Json{{"gapX", 0}});
         }},
        {"strategy", [](const EditorState& x) { return setLayoutStrategy(x, LayoutStrategy::manual(2, 2)); }},
        {"undo of a size", [](const EditorState& x) { return undo(x); }},
    };
    for (const auto& step : steps) {
        // Exactly one more is expected: a change neither skips the recompute nor causes it twice.
        const auto before = s.layoutRevision();
        s = step.apply(s);
        EXPECT_EQ(s.layoutRevision(), before + 1) << step.what;
    }
    EXPECT_EQ(s.computedLayout().totalSlots, 4);
}

TEST(EditorStatePaper, NullRemovesAField)
{
    EditorState s = makeEditorState(design("t"));
    s = updatePaper(s, Json{{"shape", "round"}});
    EXPECT_TRUE(s.sheetLayout().paper.isRound());
    // A null deletes the key rather than storing it; the text compared below would show a
    // leftover.
    s = updatePaper(s, Json{{"shape", nullptr}});
    EXPECT_EQ(s.sheetLayout().paper.json.dump(), R"({"size":"Letter","width":215.9,"height":279.4})");
}
