/*
 * Edits the design tab's text fitting controls with mouse and keyboard and checks the style stored
 * in the document after each edit. The fixture adds three text elements with the same plain style;
 * one test edits a single one and undoes it all, the other selects the three together, where the
 * controls must show that the values differ. The minimum size and the group are disabled until
 * shrinking is on, so both tests switch shrinking on before they use them.
 */
#include "sidebar_fixture.h"

#include "editor/element_edits.h"
#include "ui/sidebar/property_widgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

// Appends three texts that differ only in id and text. They stay the last three elements in this
// order, which the group test relies on when it counts from the end.
class TextFitSectionTest : public SidebarFixture {
protected:
    TextFitSectionTest()
    {
        openTab(SidebarTab::Design);
        Json elements = document.state().design().json().at("elements");
        for (const char* id : {"fit-name", "fit-street", "fit-city"})
            elements.push_back({{"id", id},
                                {"type", "text"},
                                {"x", 0.1},
                                {"y", 0.1},
                                {"w", 0.5},
                                {"h", 0.2},
                                {"staticText", id},
                                {"style", {{"fontSize", 12}}}});
        document.updateTemplate(Json{{"elements", elements}}, EditStep::Change);
        settle();
    }

    // Sets the selection in the document and lets the panel follow; controls are looked up after
    // this call.
    void select(const ElementIds& ids)
    {
        document.setSelectedElementIds(ids);
        settle();
    }

    // Replaces the content of a field as a user would. Ctrl+A selects the old text first, so
    // typing "7.5" over "6" gives "7.5" and not a mix of both. The end key finishes the entry: Tab
    // leaves the field, Return suits the combo box.
    void type(QWidget* field, const QString& text, Qt::Key end = Qt::Key_Tab)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, end);
        settle();
    }

    // On its box: a check box takes clicks on its box and its text, not the row beside them.
    static void clickBox(QCheckBox* box)
    {
        // Without a point the click would go to the middle of the widget. Half the height in both
        // directions lands on the box at the left end, however wide the row is.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        settle();
    }

    ElementStyle styleOf(const std::string& id) const { return elementById(id)->style(); }
};

} // namespace

TEST_F(TextFitSectionTest, EachFieldEditsTheStyleAsOneUndoStepAndShowsItBack)
{
    select({"fit-name"});
    auto* shrink = find<QCheckBox>("shrinkToFit");
    auto* minimum = find<NumberEdit>("minFontSize");
    auto* lines = find<NumberEdit>("maxLines");
    auto* ellipsis = find<QToolButton>("ellipsis");
    auto* group = find<QComboBox>("fitGroup");
    ASSERT_TRUE(shrink && minimum && lines && ellipsis && group);
    // A text as it always was: not shrinking, its default minimum shown for when it does.
    EXPECT_FALSE(shrink->isChecked());
    EXPECT_EQ(minimum->text(), "6");
    EXPECT_FALSE(minimum->isEnabled());
    EXPECT_FALSE(group->isEnabled());
    EXPECT_EQ(lines->text(), "0");
    EXPECT_FALSE(ellipsis->isChecked());
    for (QWidget* control : std::initializer_list<QWidget*>{shrink, minimum, lines, ellipsis, group}) {
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
    }

    // The steps are counted from here, as the fixture's own change to the design may already have
    // added some.
    const std::size_t before = undoSteps();
    clickBox(shrink);
    settle();
    EXPECT_EQ(styleOf("fit-name").fit(), "shrink");
    // The controls are looked up again after each edit, so the test does not depend on the panel
    // keeping the same widgets.
    EXPECT_TRUE(find<NumberEdit>("minFontSize")->isEnabled());
    type(find<NumberEdit>("minFontSize"), "7.5");
    EXPECT_EQ(styleOf("fit-name").minFontSize(), 7.5);
    type(find<NumberEdit>("maxLines"), "2");
    EXPECT_EQ(styleOf("fit-name").maxLines(), 2);
    // From the keyboard: the "…" toggle takes Space.
    find<QToolButton>("ellipsis")->setFocus();
    QTest::keyClick(find<QToolButton>("ellipsis"), Qt::Key_Space);
    settle();
    EXPECT_EQ(styleOf("fit-name").overflow(), "ellipsis");
    type(find<QComboBox>("fitGroup")->lineEdit(), "address", Qt::Key_Return);
    EXPECT_EQ(styleOf("fit-name").fitGroup(), "address");
    // Five edits, five steps: shrink, minimum, lines, ellipsis and group. The seven letters of
    // "address" count as one step and not as seven.
    EXPECT_EQ(undoSteps(), before + 5);
    EXPECT_TRUE(find<QToolButton>("ellipsis")->isChecked());
    EXPECT_EQ(find<NumberEdit>("maxLines")->text(), "2");

    for (int i = 0; i < 5; ++i)
        document.undo();
    settle();
    const ElementStyle undone = styleOf("fit-name");
    // The whole style is compared, so undo must remove the added keys again and not just set them
    // to default values.
    EXPECT_EQ(undone.json, (Json{{"fontSize", 12}}));
    EXPECT_FALSE(find<QCheckBox>("shrinkToFit")->isChecked());
}

TEST_F(TextFitSectionTest, SeveralTextsJoinOneGroupAtOnce)
{
    Json shrinking = document.state().design().json().at("elements");
    // The three texts are the last ones, so size() - 3 is "fit-name". It alone starts out
    // shrinking and in a group, which makes the three differ.
    shrinking[shrinking.size() - 3]["style"]["fit"] = "shrink";
    shrinking[shrinking.size() - 3]["style"]["fitGroup"] = "address";
    document.updateTemplate(Json{{"elements", shrinking}}, EditStep::Change);
    select({"fit-name", "fit-street", "fit-city"});
    auto* shrink = find<QCheckBox>("shrinkToFit");
    ASSERT_NE(shrink, nullptr);
    // They differ: neither on nor off.
    EXPECT_EQ(shrink->checkState(), Qt::PartiallyChecked);
    // A click on the half-checked box turns shrinking on for all three, including the one that had
    // it already, rather than off.
    clickBox(shrink);
    settle();
    for (const char* id : {"fit-name", "fit-street", "fit-city"})
        EXPECT_EQ(styleOf(id).fit(), "shrink") << id;
    auto* group = find<QComboBox>("fitGroup");
    EXPECT_EQ(group->findText("address"), 0);    // the design's groups are offered
    // One text is in "address" and two are in no group, so the field stays empty instead of
    // showing the group of just one.
    EXPECT_TRUE(group->currentText().isEmpty()); // they differ
    group->showPopup();
    // The keys go to the open list and not to the edit field: Home moves to the first entry,
    // "address", and Return chooses it for all three texts.
    QTest::keyClick(group->view(), Qt::Key_Home);
    QTest::keyClick(group->view(), Qt::Key_Return);
    settle();
    for (const char* id : {"fit-name", "fit-street", "fit-city"})
        EXPECT_EQ(styleOf(id).fitGroup(), "address") << id;
}

} // namespace tagsmith::ui::testing
