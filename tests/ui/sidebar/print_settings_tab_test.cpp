#include "sidebar_fixture.h"

#include "ui/sidebar/print_settings_tab.h"
#include "ui/sidebar/property_widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

class PrintSettingsTabTest : public SidebarFixture {
protected:
    PrintSettingsTabTest() { openTab(SidebarTab::Settings); }

    // Chooses an entry of a select from the keyboard.
    void chooseByKeys(QComboBox* combo, const QVariant& data)
    {
        combo->setFocus();
        const int target = combo->findData(data);
        ASSERT_GE(target, 0) << data.toString().toStdString();
        while (combo->currentIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
        settle();
    }

    void typeInto(QLineEdit* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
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
    chooseByKeys(find<QComboBox>("paperStandard"), int(PaperStandard::A4));
    EXPECT_NEAR(document.printSettings().width, 210, 1e-9);

    typeInto(find<NumberEdit>("rows"), "4");
    EXPECT_EQ(document.printSettings().rows, 4);
    typeInto(find<NumberEdit>("cols"), "2");
    EXPECT_EQ(document.printSettings().cols, 2);

    typeInto(find<QLineEdit>("startSlot"), "3");
    EXPECT_EQ(document.startSlot(), 3);

    typeInto(find<QLineEdit>("copies"), "2");
    EXPECT_EQ(document.printQuantity(), 2);
    EXPECT_EQ(find<QLabel>("copiesSummary")->text(), "2 labels");
    // Without rows the quick buttons fill a page (8 slots), two pages, or make 100.
    auto* fill = find<QPushButton>("quick_8");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->text(), "Fill 1 page");
    QTest::mouseClick(fill, Qt::LeftButton);
    EXPECT_EQ(document.printQuantity(), 8);
}

TEST_F(PrintSettingsTabTest, ALabelWiderThanThePaperShowsTheOverflowWarning)
{
    auto* warning = find<QLabel>("overflowWarning");
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isHidden());
    auto* lock = find<QToolButton>("lockDimensions");
    auto* width = find<NumberEdit>("tagWidth");
    EXPECT_FALSE(width->isEnabled());
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_FALSE(sidebar->printSettingsTab()->panelState().locked);
    ASSERT_TRUE(width->isEnabled());
    // Three columns of 80 mm labels cannot fit on Letter; the grid stays as the user set it.
    typeInto(find<NumberEdit>("cols"), "3");
    document.updateTemplate(Json{{"width", 80}}, EditStep::Change);
    settle();
    EXPECT_FALSE(find<QLabel>("overflowWarning")->isHidden());
    EXPECT_EQ(find<QLabel>("overflowWarning")->text(),
              "Layout exceeds paper size. Please reduce rows/cols or tag dimensions.");
}

TEST_F(PrintSettingsTabTest, ATopMarginBelowTheMinimumIsFlaggedAndApplied)
{
    typeInto(find<NumberEdit>("marginTop"), "5");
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
    EXPECT_NEAR(paper.width, 101.6, 1e-9);
    EXPECT_NEAR(document.state().design().height(), 152.4, 1e-9);
    EXPECT_FALSE(find<NumberEdit>("rows")->isEnabled());
}

} // namespace
} // namespace tagsmith::ui::testing
