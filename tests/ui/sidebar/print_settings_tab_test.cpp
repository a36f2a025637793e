/*
 * These tests drive the print settings panel with real key presses and mouse clicks, then compare
 * two things: what the document now holds and what the panel shows. The path runs from a widget
 * through the panel into the document's print settings, copies, start slot or design size, and
 * back into labels, warnings and selects. Events have to be processed before the results are read,
 * so the fixture's helpers settle after their input. Most tests lean on the start state, an Avery
 * 5160 sheet with 30 positions and no rows loaded, and their expected numbers follow from it.
 */
#include "sidebar_fixture.h"

#include "ui/sidebar/print_settings_tab.h"
#include "ui/sidebar/property_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

// GoogleTest builds a new fixture for each test, so no sheet, copy count or row list carries over
// from one test to the next.
class PrintSettingsTabTest : public SidebarFixture {
protected:
    // The tab is opened in the constructor, before any test body runs, so the bodies can look up
    // its widgets straight away.
    PrintSettingsTabTest() { openTab(SidebarTab::Settings); }

    // Chooses an entry of a select from the keyboard.
    void chooseByKeys(QComboBox* combo, const QVariant& data)
    {
        // Key presses go to the select itself, so it takes the focus first, as it would for a user
        // working from the keyboard.
        combo->setFocus();
        const int target = combo->findData(data);
        // A fatal assertion in a helper leaves only the helper: the test that called it goes on
        // with the old selection, and its later expectations may fail as well.
        ASSERT_GE(target, 0) << data.toString().toStdString();
        // As many presses as there are entries: a select that will not show the entry chosen
        // fails the test instead of hanging it.
        for (int presses = 0; combo->currentIndex() != target && presses < combo->count(); ++presses)
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        // The select is read again after settling, so it has to outlive whatever the panel does in
        // answer to the choice.
        settle();
        EXPECT_EQ(combo->currentIndex(), target) << combo->objectName().toStdString();
    }

    // Replaces the whole content and commits it with Return. Ctrl+A matters: without it the digits
    // would join the old ones, and "4" typed into a field holding "10" would not give 4.
    void typeInto(QLineEdit* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }

    // Types into a field and leaves it with Tab, as a user moving on does.
    void typeAndLeave(QLineEdit* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        // Tab moves the focus on, so this takes the path of a field being left, where typeInto
        // takes that of Return.
        QTest::keyClick(field, Qt::Key_Tab);
        settle();
    }

    // Replaces the document's rows with `count` rows numbered from 0. Their number multiplies the
    // copies: 3 rows at 1 copy make 3 labels.
    void loadRows(int count)
    {
        ProductList rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(ProductRow{Json{{"id", std::to_string(i)}, {"name", "Row " + std::to_string(i)}}});
        document.setProducts(std::move(rows));
        settle();
    }
};

TEST_F(PrintSettingsTabTest, AnAveryPresetSetsTheSheetAndTheLabelSize)
{
    auto* mode = find<QComboBox>("layoutMode");
    ASSERT_NE(mode, nullptr);
    // The start sheet is the 5160 sheet on Letter.
    EXPECT_EQ(mode->currentData().toInt(), int(LayoutMode::Avery));
    auto* preset = find<QComboBox>("averyPreset");
    EXPECT_EQ(preset->currentData().toString(), "avery-5160-compatible");

    chooseByKeys(preset, QStringLiteral("avery-5193-compatible"));
    // One choice writes to two places: the grid and the round shape go into the print settings,
    // the label's width into the design.
    const PrintSettings paper = document.printSettings();
    EXPECT_TRUE(paper.isRound());
    EXPECT_EQ(paper.rows, 6);
    EXPECT_EQ(paper.cols, 4);
    EXPECT_NEAR(document.state().design().width(), 41.276, 1e-9);
    EXPECT_EQ(find<QComboBox>("averyPreset")->currentData().toString(), "avery-5193-compatible");
}

TEST_F(PrintSettingsTabTest, ACustomGridStartSlotAndCopies)
{
    chooseByKeys(find<QComboBox>("layoutMode"), int(LayoutMode::Standard));
    EXPECT_EQ(sidebar->printSettingsTab()->panelState().mode, LayoutMode::Standard);
    // A4 is 210 mm wide against Letter's 215.9, so the width shows that the paper really changed.
    chooseByKeys(find<QComboBox>("sheetPaper"), int(SheetPaper::A4));
    EXPECT_NEAR(document.printSettings().width, 210, 1e-9);

    typeInto(find<NumberEdit>("rows"), "4");
    EXPECT_EQ(document.printSettings().rows, 4);
    typeInto(find<NumberEdit>("cols"), "2");
    EXPECT_EQ(document.printSettings().cols, 2);

    typeInto(find<QLineEdit>("startSlot"), "3");
    EXPECT_EQ(document.startSlot(), 3);

    typeInto(find<QLineEdit>("copies"), "2");
    EXPECT_EQ(document.printQuantity(), 2);
    // With no rows loaded the copies are the total, so the summary has no multiplication in it.
    EXPECT_EQ(find<QLabel>("copiesSummary")->text(), "2 labels");
    // Without rows the quick buttons fill a page (8 slots), two pages, or make 100.
    auto* fill = find<QPushButton>("quick_8");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->text(), "Fill 1 page");
    QTest::mouseClick(fill, Qt::LeftButton);
    // Read without settling first, so the click has to reach the document at once.
    EXPECT_EQ(document.printQuantity(), 8);
}

TEST_F(PrintSettingsTabTest, ALabelWiderThanThePaperShowsTheOverflowWarning)
{
    auto* warning = find<QLabel>("overflowWarning");
    ASSERT_NE(warning, nullptr);
    // isHidden() asks about the label's own flag, whereas isVisible() would also be false if a
    // parent were not shown.
    EXPECT_TRUE(warning->isHidden());
    auto* lock = find<QToolButton>("lockDimensions");
    auto* width = find<NumberEdit>("tagWidth");
    EXPECT_FALSE(width->isEnabled());
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_FALSE(sidebar->printSettingsTab()->panelState().locked);
    ASSERT_TRUE(width->isEnabled());
    // Three columns of 80 mm labels cannot fit on Letter; the grid stays as the user set it.
    typeInto(find<NumberEdit>("cols"), "3");
    // The width is set through the document, not the field, so the warning has to follow changes
    // made outside the panel too. Three labels of 80 mm need 240 mm, and Letter is 215.9 mm wide.
    document.updateTemplate(Json{{"width", 80}}, EditStep::Change);
    settle();
    EXPECT_FALSE(find<QLabel>("overflowWarning")->isHidden());
    EXPECT_EQ(find<QLabel>("overflowWarning")->text(),
              "Layout exceeds paper size. Please reduce rows/cols or tag dimensions.");
}

TEST_F(PrintSettingsTabTest, ATopMarginBelowTheMinimumIsFlaggedAndApplied)
{
    typeInto(find<NumberEdit>("marginTop"), "5");
    // The value is kept as typed and only flagged, unlike a paper size out of range, which is
    // clamped.
    EXPECT_NEAR(document.printSettings().marginTop, 5, 1e-9);
    EXPECT_TRUE(sidebar->printSettingsTab()->panelState().topMarginError);
}

TEST_F(PrintSettingsTabTest, ThermalModeMakesASingleLabelPaper)
{
    chooseByKeys(find<QComboBox>("layoutMode"), int(LayoutMode::Thermal));
    chooseByKeys(find<QComboBox>("thermalSize"), QStringLiteral("4x6"));
    const PrintSettings paper = document.printSettings();
    EXPECT_EQ(paper.rows, 1);
    EXPECT_EQ(paper.cols, 1);
    // The size is named in inches and stored in millimetres: 4 x 25.4 = 101.6 for the paper's
    // width, 6 x 25.4 = 152.4 for the design's height.
    EXPECT_NEAR(paper.width, 101.6, 1e-9);
    EXPECT_NEAR(document.state().design().height(), 152.4, 1e-9);
    EXPECT_FALSE(find<NumberEdit>("rows")->isEnabled());
}

TEST_F(PrintSettingsTabTest, CutMarksAreChosenBesideTheSheetAndFollowItsDefault)
{
    auto* marks = find<QComboBox>("cutMarks");
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->accessibleName(), "Cut marks");
    // The Avery 5160 sheet comes cut: no marks unless asked for.
    EXPECT_EQ(marks->currentData().toString(), "none");
    EXPECT_EQ(document.cutLineStyle(), CutLineStyle::None);

    // A plain paper grid is cut by hand: corner marks.
    chooseByKeys(find<QComboBox>("layoutMode"), int(LayoutMode::Standard));
    typeInto(find<NumberEdit>("gapX"), "2");
    EXPECT_EQ(find<QComboBox>("cutMarks")->currentData().toString(), "corner");
    EXPECT_EQ(document.cutLineStyle(), CutLineStyle::Corner);
    // The corner style is derived from the sheet while the stored choice stays empty. If the
    // default were stored as a choice, it would stick when the sheet changes.
    EXPECT_FALSE(document.printChoices().cutMarks);

    // A choice is the user's from then on, whatever sheet follows.
    chooseByKeys(find<QComboBox>("cutMarks"), QStringLiteral("full"));
    EXPECT_EQ(document.printChoices().cutMarks, "full");
    chooseByKeys(find<QComboBox>("layoutMode"), int(LayoutMode::Avery));
    // This sheet's own default is "none", as checked at the start, so "full" can only come from
    // the stored choice.
    EXPECT_EQ(find<QComboBox>("cutMarks")->currentData().toString(), "full");
    EXPECT_EQ(document.cutLineStyle(), CutLineStyle::Full);
}

TEST_F(PrintSettingsTabTest, FoldAsTentCardFoldsAnyDesignAndTheTentSheetFoldsItself)
{
    auto* fold = find<QCheckBox>("foldAsTentCard");
    ASSERT_NE(fold, nullptr);
    EXPECT_EQ(fold->text(), "Fold as tent card");
    EXPECT_FALSE(fold->isChecked());
    // On the box, as a user clicks it (the switch is as wide as the panel).
    QTest::mouseClick(fold, Qt::LeftButton, {}, QPoint(8, fold->height() / 2));
    settle();
    EXPECT_TRUE(document.foldsAsTentCards());
    // The same switch is turned off from the keyboard, so both ways of working it are covered.
    fold->setFocus();
    QTest::keyClick(fold, Qt::Key_Space);
    settle();
    EXPECT_FALSE(document.foldsAsTentCards());

    chooseByKeys(find<QComboBox>("averyPreset"), QStringLiteral("avery-5302-compatible"));
    // Nobody ticked the box this time: the fold comes from the sheet, and the box has to show it.
    EXPECT_TRUE(document.foldsAsTentCards());
    EXPECT_TRUE(find<QCheckBox>("foldAsTentCard")->isChecked());
    // Back on an address sheet the fold does not follow.
    chooseByKeys(find<QComboBox>("averyPreset"), QStringLiteral("avery-5160-compatible"));
    EXPECT_FALSE(document.foldsAsTentCards());
}

TEST_F(PrintSettingsTabTest, EveryPaperIncludingACustomSizeTurnedEitherWay)
{
    chooseByKeys(find<QComboBox>("layoutMode"), int(LayoutMode::Standard));
    auto* paper = find<QComboBox>("sheetPaper");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->count(), 4);
    chooseByKeys(paper, int(SheetPaper::Legal));
    EXPECT_EQ(document.printSettings().size, "Legal");
    EXPECT_NEAR(document.printSettings().height, 355.6, 1e-9);
    EXPECT_FALSE(find<QWidget>("paperWidth")->isVisible());

    QTest::mouseClick(find<QRadioButton>("landscape"), Qt::LeftButton);
    settle();
    // Turning the paper swaps its sides, so Legal's 355.6 mm (14 inches) moves from the height to
    // the width.
    EXPECT_NEAR(document.printSettings().width, 355.6, 1e-9);
    EXPECT_TRUE(find<QRadioButton>("landscape")->isChecked());

    chooseByKeys(find<QComboBox>("sheetPaper"), int(SheetPaper::Custom));
    auto* width = find<NumberEdit>("paperWidth");
    ASSERT_TRUE(width->isVisible());
    typeInto(width, "150");
    typeInto(find<NumberEdit>("paperHeight"), "200");
    EXPECT_EQ(document.printSettings().size, "Custom");
    EXPECT_NEAR(document.printSettings().width, 150, 1e-9);
    EXPECT_NEAR(document.printSettings().height, 200, 1e-9);
    // Out of range (25 to 1000 mm) is clamped when the field is left, never a paper of 5 mm.
    typeInto(find<NumberEdit>("paperWidth"), "5");
    EXPECT_NEAR(document.printSettings().width, 25, 1e-9);
    // The clamped size is still a custom one: the select must not jump to another paper.
    EXPECT_EQ(find<QComboBox>("sheetPaper")->currentData().toInt(), int(SheetPaper::Custom));
}

TEST_F(PrintSettingsTabTest, TheCountsAreWhatTheExportPrints)
{
    // No rows and no choice: a full sheet of the design, as the export prints it.
    EXPECT_EQ(find<QLabel>("copiesSummary")->text(), "30 labels");
    EXPECT_EQ(find<QLabel>("pageCount")->text(), "1 page");
    EXPECT_EQ(find<QLineEdit>("copies")->text(), "30");
    // The panel's number is checked against the list that gets printed, not just against another
    // label.
    EXPECT_EQ(std::int64_t(document.printList().size()), 30);

    typeInto(find<QLineEdit>("copies"), "1");
    EXPECT_EQ(find<QLabel>("copiesSummary")->text(), "1 label");
    // The single copy typed above now counts per row: 3 rows x 1 copy.
    loadRows(3);
    EXPECT_EQ(find<QLabel>("copiesSummary")->text(), "3 x 1 = 3 labels");

    // Copies beyond the export's bound become the bound when the field is left, with the reason.
    typeAndLeave(find<QLineEdit>("copies"), "2000");
    // 5000 / 3 is 1666.67, rounded down to 1666, since 1667 copies would make 5001 labels.
    EXPECT_EQ(find<QLineEdit>("copies")->text(), "1666");
    EXPECT_EQ(document.printQuantity(), 1666);
    auto* why = find<QLabel>("copiesProblem");
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->text(), "At most 1666 copies of each row: one export prints at most 5000 labels.");
    EXPECT_EQ(find<QLabel>("copiesSummary")->text(), "3 x 1666 = 4998 labels");
    // 4998 labels at 30 a sheet fill 166 pages and leave 18 over, so the last page is counted in
    // full: 167.
    EXPECT_EQ(find<QLabel>("pageCount")->text(), "167 pages");

    typeAndLeave(find<QLineEdit>("copies"), "abc");
    // Text that is no number falls back to 1, not to the 1666 held before, and the reason shown
    // changes with it.
    EXPECT_EQ(find<QLineEdit>("copies")->text(), "1");
    EXPECT_EQ(why->text(), "Copies are a whole number from 1 to 1666.");
    typeAndLeave(find<QLineEdit>("copies"), "4");
    // A valid entry takes the message away again.
    EXPECT_FALSE(why->isVisible());

    auto* start = find<QLineEdit>("startSlot");
    typeAndLeave(start, "99");
    // The bound is the sheet's slot count, so 99 becomes 30, while text that is no number becomes
    // 1.
    EXPECT_EQ(start->text(), "30");
    EXPECT_EQ(document.startSlot(), 30);
    EXPECT_EQ(find<QLabel>("startSlotProblem")->text(), "This sheet has 30 label positions.");
    typeAndLeave(start, "abc");
    EXPECT_EQ(start->text(), "1");
    EXPECT_EQ(find<QLabel>("startSlotProblem")->text(), "A label position is a whole number from 1 to 30.");
    typeAndLeave(start, "6");
    EXPECT_EQ(document.startSlot(), 6);
    EXPECT_FALSE(find<QLabel>("startSlotProblem")->isVisible());
}

TEST_F(PrintSettingsTabTest, TheNewTextsSpeakGerman)
{
    // The language changes while the panel is open, so texts already on screen have to be renewed,
    // the accessible name and the counted plurals among them.
    locale.setLocale(QStringLiteral("de"));
    settle();
    EXPECT_EQ(find<QComboBox>("cutMarks")->accessibleName(), "Schnittmarken");
    EXPECT_EQ(find<QCheckBox>("foldAsTentCard")->text(), "Als Tischaufsteller falten");
    EXPECT_EQ(find<QLabel>("copiesSummary")->text(), "30 Etiketten");
    EXPECT_EQ(find<QLabel>("pageCount")->text(), "1 Seite");
}

} // namespace
} // namespace tagsmith::ui::testing
