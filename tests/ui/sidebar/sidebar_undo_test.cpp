// Every change the design tab makes to the design is one undo step, and undoing it gives the
// design back as it was: each number field stepped with Up, each check box and each toggle,
// for every kind of element (a barcode's text size once could not be undone).

#include "sidebar_fixture.h"

#include "ui/sidebar/property_widgets.h"

#include <QCheckBox>
#include <QPointer>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

class SidebarUndo : public SidebarFixture {
protected:
    SidebarUndo() { openTab(SidebarTab::Design); }

    std::string designText() const { return document.state().design().json().dump(); }

    // The controls of the chosen element's panel, which edit it in place (the "Display as"
    // buttons rebuild the panel for another kind and have a test of their own; the buttons
    // that add elements are not the element's).
    template <typename T> std::vector<QPointer<T>> controls() const
    {
        std::vector<QPointer<T>> found;
        const auto* tab = find<QWidget>("designTab");
        const auto* adding = find<QWidget>("addElementsPanel");
        for (T* control : tab->template findChildren<T*>()) {
            if (control->isVisibleTo(sidebar.get()) && control->isEnabled() &&
                !adding->isAncestorOf(control) &&
                !control->objectName().startsWith(QLatin1String("displayAs_")))
                found.emplace_back(control);
        }
        return found;
    }

    // Runs `change` on the control named `what` and checks that it made one undo step (or
    // none, when the design did not change), which undo takes back.
    template <typename Change> void checkOneStep(const QString& what, Change change)
    {
        SCOPED_TRACE(what.toStdString());
        const std::string before = designText();
        const std::size_t steps = undoSteps();
        change();
        settle();
        if (designText() == before) {
            EXPECT_EQ(undoSteps(), steps) << "a step without a change";
            return;
        }
        ++changed;
        EXPECT_EQ(undoSteps(), steps + 1);
        document.undo();
        settle();
        EXPECT_TRUE(designText() == before) << "undo left the design changed";
    }

    int changed = 0;
};

TEST_F(SidebarUndo, EveryFieldCheckBoxAndToggleOfEveryElementKindIsOneUndoStep)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"text", ""}, {"barcode", ""}, {"qrcode", ""}, {"image", "data:image/png;base64,"}, {"shape", ""}};
    for (const auto& [type, picture] : kinds) {
        SCOPED_TRACE(type);
        session.addElementFromPanel(type, picture, 1'700'000'000'000);
        settle();
        changed = 0;
        for (const QPointer<NumberEdit>& field : controls<NumberEdit>()) {
            if (!field || field->isReadOnly())
                continue;
            checkOneStep(field->objectName(), [&] {
                QTest::mouseClick(field, Qt::LeftButton);
                QTest::keyClick(field, Qt::Key_Up);
                QTest::keyClick(field, Qt::Key_Tab);
            });
        }
        for (const QPointer<QCheckBox>& box : controls<QCheckBox>()) {
            if (box)
                checkOneStep(box->objectName() + QLatin1Char(' ') + box->text(),
                             [&] { QTest::mouseClick(box, Qt::LeftButton); });
        }
        for (const QPointer<QToolButton>& toggle : controls<QToolButton>()) {
            if (toggle && toggle->isCheckable())
                checkOneStep(toggle->objectName() + QLatin1Char(' ') + toggle->toolTip(),
                             [&] { QTest::mouseClick(toggle, Qt::LeftButton); });
        }
        // The panel was really edited: most of its controls changed the design.
        EXPECT_GE(changed, 3);
    }
}

} // namespace
} // namespace tagsmith::ui::testing
