#include "ui/canvas/canvas_fixture.h"

#include "editor/design_commands.h"
#include "render/element_geometry.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>
#include <numbers>

namespace tagsmith::ui::testing {
namespace {

// Three text elements on the 60 x 40 mm label (240 x 160 px at zoom 1): a at the top left,
// b in the middle, c at the right.
class CanvasArrange : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        document.setTemplate(Template(Json{{"id", "three"},
                                           {"width", 60},
                                           {"height", 40},
                                           {"elements", Json::array({element("a", 0.05, 0.1, 0.2, 0.2),
                                                                     element("b", 0.35, 0.4, 0.1, 0.2),
                                                                     element("c", 0.7, 0.65, 0.25, 0.1)})}}),
                             kFoldIntoLastStep);
        QTest::qWait(80);
        showAtFourPixelsPerMm();
        view->setFocus();
    }

    ElementIds selection() const { return document.state().ui().selectedElementIds; }
    ElementIds order() const { return elementIdsOf(design()); }
    FaceBox bounds(const std::string& id) const
    {
        return elementBounds(find(id), editableFaceSize(document.state()));
    }

    void clickWith(const std::string& id, Qt::KeyboardModifiers modifiers)
    {
        QTest::mouseClick(view, Qt::LeftButton, modifiers, centreOf(id));
    }
    // A drag in several steps, as a hand makes it.
    void drag(QPoint from, QPoint by, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(view, Qt::LeftButton, modifiers, from);
        for (int i = 1; i <= 6; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from + by * i / 6),
                             view->mapToGlobal(QPointF(from + by * i / 6)), Qt::NoButton, Qt::LeftButton,
                             modifiers);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, modifiers, from + by);
    }
    void selectAll() { key(Qt::Key_A, Qt::ControlModifier); }
};

TEST_F(CanvasArrange, ShiftAndCtrlClicksAddAndTakeAwayARubberBandSelectsWhatItTouches)
{
    clickWith("a", {});
    clickWith("b", Qt::ShiftModifier);
    EXPECT_EQ(selection(), (ElementIds{"a", "b"}));
    clickWith("a", Qt::ControlModifier);
    EXPECT_EQ(selection(), ElementIds{"b"});
    clickWith("c", Qt::ControlModifier);
    EXPECT_EQ(selection(), (ElementIds{"b", "c"}));

    // A band from the empty top right corner down into c's top edge and b's right edge.
    const QPoint corner = at(0.98, 0.02);
    drag(corner, at(0.42, 0.67) - corner);
    EXPECT_EQ(selection(), (ElementIds{"b", "c"}));
    EXPECT_TRUE(view->bandRect().isEmpty()); // gone on release
    // Touching is enough: a band over a's lower right corner only.
    const QPoint empty = at(0.02, 0.98);
    drag(empty, at(0.2, 0.25) - empty);
    EXPECT_EQ(selection(), ElementIds{"a"});
    // With Shift the band adds to the selection.
    drag(at(0.98, 0.98), at(0.8, 0.7) - at(0.98, 0.98), Qt::ShiftModifier);
    EXPECT_EQ(selection(), (ElementIds{"a", "c"}));

    // A click on the empty label clears it, Ctrl+A takes all, Escape clears again.
    QTest::mouseClick(view, Qt::LeftButton, {}, at(0.98, 0.02));
    EXPECT_TRUE(selection().empty());
    selectAll();
    EXPECT_EQ(selection(), (ElementIds{"a", "b", "c"}));
    key(Qt::Key_Escape);
    EXPECT_TRUE(selection().empty());
}

TEST_F(CanvasArrange, TheSelectionMovesAndNudgesTogetherOneUndoStepEach)
{
    clickWith("a", {});
    clickWith("b", Qt::ShiftModifier);
    const std::size_t before = undoSteps();
    const TemplateElement a0 = find("a"), b0 = find("b");
    // A press on a selected element drags the whole selection: 20 px is 0.0833 of the face,
    // where no edge or centre of the pair comes near a line to snap to.
    drag(centreOf("a"), QPoint(20, 0));
    EXPECT_NEAR(find("a").x(), a0.x() + 20.0 / 240, 1e-9);
    EXPECT_NEAR(find("b").x(), b0.x() + 20.0 / 240, 1e-9);
    EXPECT_NEAR(find("b").y(), b0.y(), 1e-9);
    EXPECT_NEAR(find("c").x(), 0.7, 1e-9);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(document.state().undoStep(), EditStep::Move);
    EXPECT_EQ(selection(), (ElementIds{"a", "b"}));

    // Dragged as far as it goes, the selection's bounds stop at the label's edge together.
    drag(centreOf("a"), QPoint(600, 0));
    EXPECT_NEAR(find("b").x() + find("b").w(), 1, 1e-9);
    EXPECT_NEAR(find("b").x() - find("a").x(), b0.x() - a0.x(), 1e-9);

    key(Qt::Key_Left, Qt::ShiftModifier); // 5 mm of 60
    const double aX = find("a").x(), bX = find("b").x();
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(find("a").x(), aX - 5.0 / 60, 1e-9);
    EXPECT_NEAR(find("b").x(), bX - 5.0 / 60, 1e-9);
    EXPECT_EQ(undoSteps(), before + 4);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(find("a").x(), aX, 1e-9);
    EXPECT_NEAR(find("b").x(), bX, 1e-9);

    // A click without movement on one of them selects it alone.
    clickWith("b", {});
    EXPECT_EQ(selection(), ElementIds{"b"});
}

TEST_F(CanvasArrange, ALockedElementSelectsButDoesNotMoveResizeOrDelete)
{
    clickWith("b", {});
    key(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(find("b").locked());
    EXPECT_EQ(document.state().undoStep(), EditStep::Lock);
    const std::string fingerprint = design().fingerprint();
    const std::size_t before = undoSteps();
    EXPECT_TRUE(view->resizeHandleRect().isEmpty());
    EXPECT_TRUE(view->rotateHandleRect().isEmpty());
    EXPECT_TRUE(view->deleteButtonRect().isEmpty());
    drag(centreOf("b"), QPoint(40, 30));
    EXPECT_EQ(selection(), ElementIds{"b"}); // still selects
    key(Qt::Key_Right);
    key(Qt::Key_Delete);
    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(design().fingerprint(), fingerprint);
    EXPECT_EQ(undoSteps(), before);
    // Moving a selection with a locked element leaves that one where it is.
    clickWith("a", Qt::ShiftModifier);
    drag(centreOf("a"), QPoint(12, 0));
    EXPECT_NEAR(find("a").x(), 0.1, 1e-9);
    EXPECT_NEAR(find("b").x(), 0.35, 1e-9);

    clickWith("b", {});
    key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(find("b").locked());
    drag(centreOf("b"), QPoint(24, 0));
    EXPECT_NEAR(find("b").x(), 0.45, 1e-9);
}

TEST_F(CanvasArrange, TheRotateHandleTurnsInOneUndoStepAndShiftSnaps)
{
    clickWith("b", {});
    const std::size_t before = undoSteps();
    const QPointF centre = view->elementRect("b").center();
    const QPoint handle = view->rotateHandleRect().center().toPoint();
    ASSERT_FALSE(handle.isNull());
    // Round to the right of the centre: a quarter turn.
    drag(handle, (centre + QPointF(60, 0)).toPoint() - handle);
    EXPECT_NEAR(find("b").rotation(), 90, 0.5);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(document.state().undoStep(), EditStep::Rotate);
    EXPECT_EQ(canvas->action(EditCommand::Undo)->text(), QStringLiteral("Undo Rotate"));

    // The handle has gone round with it: now to the right of the centre. With Shift a pointer
    // 37 degrees past the top snaps to 30.
    const QPoint turned = view->rotateHandleRect().center().toPoint();
    EXPECT_GT(turned.x(), centre.x() + 20);
    const double a = 37 * std::numbers::pi / 180;
    const QPointF target = centre + QPointF(60 * std::sin(a), -60 * std::cos(a));
    drag(turned, target.toPoint() - turned, Qt::ShiftModifier);
    EXPECT_EQ(find("b").rotation(), 30);
    EXPECT_EQ(undoSteps(), before + 2);

    // The turned element is hit where it lies, and its outline follows it.
    const QPolygonF outline = view->elementOutline("b");
    EXPECT_NE(outline.boundingRect().width(), view->elementRect("b").width());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(find("b").rotation(), 90, 0.5);
}

TEST_F(CanvasArrange, CtrlRTurnsByQuarterTurnsOneUndoStepEach)
{
    clickWith("a", {});
    clickWith("c", Qt::ShiftModifier);
    const std::size_t before = undoSteps();
    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(find("a").rotation(), 90);
    EXPECT_EQ(find("c").rotation(), 90);
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(find("a").rotation(), 270);
    EXPECT_EQ(undoSteps(), before + 3);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(find("c").rotation(), 0);
    EXPECT_FALSE(find("c").json.contains("rotation")); // upright is as it was
}

TEST_F(CanvasArrange, EachAlignAndDistributeCommandFromItsKeys)
{
    struct Case {
        const char* name;
        Qt::Key key;
        EditStep step;
        // Where a, b and c end up: their bounds' left (across) or top (down) edges.
        bool across;
        double a, b, c;
    };
    // Bounds across: a 0.05-0.25, b 0.35-0.45, c 0.7-0.95; down: a 0.1-0.3, b 0.4-0.6, c 0.65-0.75.
    const Case cases[] = {
        {"left", Qt::Key_L, EditStep::AlignLeft, true, 0.05, 0.05, 0.05},
        {"centre", Qt::Key_C, EditStep::AlignCentre, true, 0.4, 0.45, 0.375},
        {"right", Qt::Key_R, EditStep::AlignRight, true, 0.75, 0.85, 0.7},
        {"top", Qt::Key_T, EditStep::AlignTop, false, 0.1, 0.1, 0.1},
        {"middle", Qt::Key_M, EditStep::AlignMiddle, false, 0.325, 0.325, 0.375},
        {"bottom", Qt::Key_B, EditStep::AlignBottom, false, 0.55, 0.55, 0.65},
        // Span 0.05-0.95 holding 0.55 of widths: gaps of 0.175.
        {"distribute across", Qt::Key_H, EditStep::DistributeHorizontally, true, 0.05, 0.425, 0.7},
        // Span 0.1-0.75 holding 0.5 of heights: gaps of 0.075.
        {"distribute down", Qt::Key_V, EditStep::DistributeVertically, false, 0.1, 0.375, 0.65},
    };
    const Template start = design();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.setTemplate(start, kFoldIntoLastStep);
        selectAll();
        const std::size_t before = undoSteps();
        key(c.key, Qt::AltModifier | Qt::ShiftModifier);
        const auto edge = [&](const char* id) { return c.across ? bounds(id).x : bounds(id).y; };
        EXPECT_NEAR(edge("a"), c.a, 1e-9);
        EXPECT_NEAR(edge("b"), c.b, 1e-9);
        EXPECT_NEAR(edge("c"), c.c, 1e-9);
        EXPECT_EQ(undoSteps(), before + 1);
        EXPECT_EQ(document.state().undoStep(), c.step);
    }
    // One element lines up with the label; "Center on Label" puts the selection in the middle.
    document.setTemplate(start, kFoldIntoLastStep);
    clickWith("c", {});
    key(Qt::Key_L, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_NEAR(find("c").x(), 0, 1e-9);
    key(Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_NEAR(find("c").x(), 0.375, 1e-9);
    EXPECT_NEAR(find("c").y(), 0.45, 1e-9);
    // Two elements do not distribute: the command is off.
    clickWith("a", Qt::ShiftModifier);
    EXPECT_FALSE(canvas->action(EditCommand::DistributeHorizontally)->isEnabled());
}

TEST_F(CanvasArrange, EachStackingCommandFromItsKeys)
{
    struct Case {
        const char* name;
        const char* selected;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        EditStep step;
        ElementIds expected;
    };
    const Case cases[] = {
        {"to front",
         "a",
         Qt::ControlModifier | Qt::ShiftModifier,
         Qt::Key_Up,
         EditStep::BringToFront,
         {"b", "c", "a"}},
        {"forward", "a", Qt::ControlModifier, Qt::Key_Up, EditStep::BringForward, {"b", "a", "c"}},
        {"backward", "c", Qt::ControlModifier, Qt::Key_Down, EditStep::SendBackward, {"a", "c", "b"}},
        {"to back",
         "c",
         Qt::ControlModifier | Qt::ShiftModifier,
         Qt::Key_Down,
         EditStep::SendToBack,
         {"c", "a", "b"}},
    };
    const Template start = design();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.setTemplate(start, kFoldIntoLastStep);
        clickWith(c.selected, {});
        const std::size_t before = undoSteps();
        key(c.key, c.modifiers);
        EXPECT_EQ(order(), c.expected);
        EXPECT_EQ(undoSteps(), before + 1);
        EXPECT_EQ(document.state().undoStep(), c.step);
    }
    // Nothing lies behind the lowest element: no step.
    document.setTemplate(start, kFoldIntoLastStep);
    clickWith("a", {});
    const std::size_t before = undoSteps();
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(order(), (ElementIds{"a", "b", "c"}));
    EXPECT_EQ(undoSteps(), before);
}

TEST_F(CanvasArrange, TheRightClickMenuSelectsAndOffersTheEditAndArrangeCommands)
{
    const QPoint pos = centreOf("b");
    QTest::mousePress(view, Qt::RightButton, {}, pos);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, pos, view->mapToGlobal(pos));
    QApplication::sendEvent(view, &rightClick);
    QTest::mouseRelease(view, Qt::RightButton, {}, pos);
    EXPECT_EQ(selection(), ElementIds{"b"});
    auto* menu = view->findChild<QMenu*>(QStringLiteral("canvasContextMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    for (const char* expected : {"Cut", "Copy", "Paste", "Duplicate", "Delete", "Arrange"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    auto* arrange = menu->findChild<QMenu*>(QStringLiteral("arrangeMenu"));
    ASSERT_NE(arrange, nullptr);
    QStringList arranged;
    for (QAction* action : arrange->actions())
        arranged << action->text();
    for (const char* expected :
         {"Align Left", "Distribute Horizontally", "Bring to Front", "Send to Back", "Lock"})
        EXPECT_TRUE(arranged.contains(QString::fromLatin1(expected))) << expected;
    // Its Duplicate copies what the click selected.
    QAction* duplicate = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("Duplicate"))
            duplicate = action;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(duplicate).center());
    EXPECT_EQ(design().elements().size(), 4u);
    EXPECT_EQ(document.state().undoStep(), EditStep::Duplicate);
}

} // namespace
} // namespace tagsmith::ui::testing
