/*
 * Exercises the commands that act on the current selection, from nudging and aligning to pasting,
 * locking and deleting, against a real document with no window. Each command reads the selection
 * from the document's state and writes its result back there, so the tests set a selection, run a
 * command, then look at the design, the selection and the undo history. The last test covers
 * EditStretch, which joins successive edits into one undo step.
 */
#include "editor/design_commands.h"

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

Json box(const char* id, double x, double y)
{
    return Json{{"id", id}, {"type", "text"}, {"x", x}, {"y", y}, {"w", 0.1}, {"h", 0.1}, {"staticText", id}};
}

// A document on a 50 x 40 mm design with elements a, b and c, plus short readers for the state the
// tests compare.
struct Doc {
    EditorDocument document{makeEditorState(Template(
        Json{{"id", "d"},
             {"width", 50},
             {"height", 40},
             {"elements", Json::array({box("a", 0.1, 0.1), box("b", 0.3, 0.3), box("c", 0.6, 0.2)})}}))};

    const Template& design() const { return document.state().design(); }
    // The index is used without a check, so the id must be in the design.
    TemplateElement find(const std::string& id) const
    {
        return design().elements()[*elementIndex(design(), id)];
    }
    std::size_t steps() const { return document.state().history().past.size(); }
    const ElementIds& selection() const { return document.state().ui().selectedElementIds; }
};

TEST(DesignCommands, EachCommandIsOneNamedStepOnTheWholeSelection)
{
    Doc d;
    d.document.setSelectedElementIds({"a", "b"});
    nudgeSelection(d.document, 1, 0, true); // 5 mm on a 50 mm label
    // 5 mm / 50 mm = 0.1 of the width, added to both: a goes from 0.1 to 0.2 and b from 0.3 to
    // 0.4.
    EXPECT_NEAR(d.find("a").x(), 0.2, 1e-12);
    EXPECT_NEAR(d.find("b").x(), 0.4, 1e-12);
    EXPECT_EQ(d.steps(), 1u);
    EXPECT_EQ(d.document.state().undoStep(), EditStep::Move);

    alignSelection(d.document, Alignment::Left);
    EXPECT_EQ(d.document.state().undoStep(), EditStep::AlignLeft);
    rotateSelection(d.document, 90);
    EXPECT_EQ(d.find("b").rotation(), 90);
    EXPECT_EQ(d.steps(), 3u);

    d.document.undo();
    // The undone step keeps its name on the redo side, and the step before it becomes the next to
    // undo.
    EXPECT_EQ(d.document.state().redoStep(), EditStep::Rotate);
    EXPECT_EQ(d.document.state().undoStep(), EditStep::AlignLeft);
    EXPECT_EQ(d.find("b").rotation(), 0);
    d.document.redo();
    EXPECT_EQ(d.document.state().undoStep(), EditStep::Rotate);

    // A command that changes nothing leaves no step: two elements do not distribute.
    distributeSelection(d.document, Axis::Horizontal);
    EXPECT_EQ(d.steps(), 3u);
}

TEST(DesignCommands, NewElementsAreSelectedAndDeletingLeavesTheLocked)
{
    Doc d;
    d.document.setSelectedElementIds({"a", "c"});
    duplicateSelection(d.document, 7);
    // The number passed in starts the new ids: two copies from 7 become text-7 and text-8, and the
    // copies replace the originals as the selection.
    EXPECT_EQ(d.selection(), (ElementIds{"text-7", "text-8"}));
    EXPECT_EQ(d.design().elements().size(), 5u);

    const std::string copied = selectionClipboardText(d.document.state());
    ASSERT_TRUE(pasteElements(d.document, copied, 20));
    EXPECT_EQ(d.selection(), (ElementIds{"text-20", "text-21"}));
    EXPECT_EQ(d.document.state().undoStep(), EditStep::Paste);
    EXPECT_FALSE(pasteElements(d.document, "nothing", 30));

    d.document.setSelectedElementIds({"a", "b"});
    lockSelection(d.document, true);
    EXPECT_EQ(selectionFacts(d.document.state()).movable, 0);
    const std::size_t before = d.steps();
    deleteSelection(d.document);
    EXPECT_EQ(d.steps(), before); // nothing deletable
    EXPECT_EQ(d.selection(), (ElementIds{"a", "b"}));

    // Here a is still locked and c is not: only c goes, and the selection shrinks to what is left.
    d.document.setSelectedElementIds({"a", "c"});
    deleteSelection(d.document);
    EXPECT_TRUE(elementIndex(d.design(), "a"));
    EXPECT_FALSE(elementIndex(d.design(), "c"));
    EXPECT_EQ(d.selection(), ElementIds{"a"});
    EXPECT_EQ(d.document.state().undoStep(), EditStep::Delete);
}

TEST(DesignCommands, SelectionIsKeptInTheOrderChosen)
{
    Doc d;
    d.document.setSelectedElementIds({"c", "a", "c"});
    // A repeated id keeps its first place, and the last id of the resulting list is the single
    // selected element.
    EXPECT_EQ(d.selection(), (ElementIds{"c", "a"}));
    EXPECT_EQ(d.document.state().ui().selectedElementId, "a");
    // The design's order, and only what the design has.
    d.document.setSelectedElementIds({"c", "gone", "a"});
    EXPECT_EQ(selectedElementsIn(d.document.state()), (ElementIds{"a", "c"}));
    selectAllElements(d.document);
    EXPECT_EQ(selectionFacts(d.document.state()).count, 3);
    EXPECT_TRUE(selectionFacts(d.document.state()).canDistribute());
}

TEST(DesignCommands, AStretchOfEditsIsOneStepUntilAnotherStepComesBetween)
{
    Doc d;
    EditStretch stretch;
    // Each call builds on the design as it stands, so edits made in between by other commands are
    // kept.
    const auto moveTo = [&](double x) {
        stretch.apply(d.document, withBoxField(d.design(), {"a"}, BoxField::X, x), EditStep::Move);
    };
    moveTo(0.1); // no change: no step yet
    EXPECT_EQ(d.steps(), 0u);
    moveTo(0.2);
    moveTo(0.25);
    EXPECT_EQ(d.steps(), 1u);
    d.document.setSelectedElementIds({"b"});
    nudgeSelection(d.document, 0, 1, false);
    EXPECT_EQ(d.steps(), 2u);
    moveTo(0.3); // the stretch's step is no longer the last: a new one
    EXPECT_EQ(d.steps(), 3u);
    d.document.undo();
    // Undo returns to 0.25, not 0.1: the third step began where the first one ended.
    EXPECT_NEAR(d.find("a").x(), 0.25, 1e-12);
}

} // namespace
} // namespace tagsmith
