/*
 * Works the sidebar's design tab with mouse clicks and keys and checks what reaches the document,
 * the undo history and the tab's own widgets. The tab is opened before each test; helpers then put
 * an element or data rows into the document, and settle() lets the tab catch up before a widget is
 * looked up by its object name. Most edits are measured against an undo count taken just before
 * them, so setup steps don't count. A change can rebuild parts of the tab, so widgets are often
 * looked up again after one instead of reusing an old pointer.
 */
#include "sidebar_fixture.h"

#include "data/column_rules.h"
#include "editor/element_edits.h"
#include "editor/element_properties.h"
#include "ui/sidebar/add_elements_panel.h"
#include "ui/sidebar/property_panel.h"
#include "ui/sidebar/property_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <QToolButton>
#include <functional>

namespace tagsmith::ui::testing {
namespace {

// Adds the two starting points the tests need, a selected text element and data rows. Both end
// with settle(), so the widgets for them can be looked up straight after the call.
class DesignTabTest : public SidebarFixture {
protected:
    // GoogleTest makes a new fixture object for each test, so every test begins with this tab
    // open.
    DesignTabTest() { openTab(SidebarTab::Design); }

    // A text element bound to `field` (or static), selected.
    std::string addTextElement(const std::optional<std::string>& field = std::nullopt)
    {
        // Positions and sizes are shares of the label: w 0.5 is half its width, whatever the label
        // measures.
        Json element = {{"id", "t1"},
                        {"type", "text"},
                        {"x", 0.1},
                        {"y", 0.1},
                        {"w", 0.5},
                        {"h", 0.2},
                        {"staticText", "Hello"},
                        {"style", {{"fontSize", 12}}}};
        // A bound element takes its content from the column, so the fixed text is removed and the
        // two never stand side by side.
        if (field) {
            element["field"] = *field;
            element.erase("staticText");
        }
        // The update carries the complete list of elements, so the present ones are copied and the
        // new one goes at the end. Sending only the new element would drop the design's own.
        Json elements = document.state().design().json().at("elements");
        elements.push_back(element);
        document.updateTemplate(Json{{"elements", elements}}, EditStep::Change);
        // Without the selection the tab would show the label's panel and not the element's fields.
        session.selectElement(std::string("t1"));
        settle();
        return "t1";
    }

    void setRows(Json rows)
    {
        // The rows go in through the document, as imported data does, and the column chips follow
        // from them.
        document.setProducts(rowsFromJson(rows));
        settle();
    }
};

TEST_F(DesignTabTest, EachPanelKindIsAddedWithItsDefaultsAsOneUndoStep)
{
    struct Case {
        const char* button;
        std::string type;
        std::string format;
    };
    // Each row names a button, the element type it must add and that element's barcode format. An
    // empty format stands for an element that has none.
    const Case cases[] = {
        {"addText", "text", ""}, {"addBarcode", "barcode", "code128"}, {"addQr", "qrcode", "qrcode"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The count is taken again for each button, so that each click has to account for exactly
        // one step of its own.
        const std::size_t before = undoSteps();
        QTest::mouseClick(find<QToolButton>(c.button), Qt::LeftButton);
        settle();
        const TemplateElement added = lastElement();
        EXPECT_EQ(added.type(), c.type);
        EXPECT_EQ(added.field(), std::nullopt);
        EXPECT_EQ(added.barcodeFormat().value_or(""), c.format);
        EXPECT_EQ(added.style().verticalAlign(), "middle");
        // x is the left edge, so x plus half of w is the middle: 0.5 means centred across the
        // label whatever the element's width.
        EXPECT_NEAR(added.x() + added.w() / 2, 0.5, 1e-9);
        EXPECT_EQ(undoSteps(), before + 1);
        EXPECT_EQ(document.state().ui().selectedElementId, added.id());
        // Adding an element also brings up the view of a single label, where the new element can
        // be worked on.
        EXPECT_EQ(document.state().ui().viewMode, ViewMode::Single);
    }

    // Shapes from the button's menu.
    auto* shape = find<QToolButton>("addShape");
    QAction* ellipse = shape->menu()->findChild<QAction*>("shape_ellipse");
    ASSERT_NE(ellipse, nullptr);
    std::size_t before = undoSteps();
    // The menu's action is triggered directly, so no popup has to open and wait for a choice.
    ellipse->trigger();
    settle();
    EXPECT_EQ(lastElement().shapeKind(), "ellipse");
    EXPECT_EQ(lastElement().style().backgroundColor(), "transparent");
    // The ellipse is 16 mm wide and w is a share, so on a 100 mm label it would be 0.16.
    EXPECT_NEAR(lastElement().w(), 16 / document.state().design().width(), 1e-9);
    EXPECT_EQ(undoSteps(), before + 1);

    // A picture from the file picker: a third of the label wide, in its own proportions.
    QTemporaryDir dir;
    const QString picture = dir.filePath("logo.png");
    // Twice as wide as high, so that a picture placed as a square or with its sides swapped would
    // fail the height check below.
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    // The hook answers in place of the file dialog with the picture just written.
    host::dialogs().openFiles = [&picture](QWidget*, const host::OpenFileRequest&) {
        return QStringList{picture};
    };
    before = undoSteps();
    QTest::mouseClick(find<QToolButton>("addImage"), Qt::LeftButton);
    // Pictures are read off the UI thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return undoSteps() == before + 1; }, 10000));
    settle();
    const TemplateElement added = lastElement();
    EXPECT_EQ(added.type(), "image");
    // The picture is carried inside the design as a data URL and not as a path, so it doesn't
    // depend on the file. rfind() with position 0 tests only the beginning of the text.
    EXPECT_EQ(added.src().value_or("").rfind("data:image/png;base64,", 0), 0u);
    EXPECT_DOUBLE_EQ(added.w(), 0.3);
    const Template& design = document.state().design();
    // w and h are shares of different sides, so the proportions hold only in millimetres. On a 100
    // by 50 mm label the picture is 30 mm wide and 15 mm high, which makes both w and h 0.3.
    EXPECT_NEAR(added.h() * design.height(), 0.3 * design.width() / 2, 1e-9);
    EXPECT_EQ(undoSteps(), before + 1);

    // A file that is no picture adds nothing.
    const QString text = dir.filePath("notes.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture here");
    file.close();
    // The file is named like a picture but holds plain text, so it has to be turned down for its
    // content and not for its name.
    host::dialogs().openFiles = [&text](QWidget*, const host::OpenFileRequest&) { return QStringList{text}; };
    before = undoSteps();
    QTest::mouseClick(find<QToolButton>("addImage"), Qt::LeftButton);
    // Reading happens on another thread and no step is expected, so there is only a fixed time to
    // wait in which a wrong one would show.
    QTest::qWait(200);
    EXPECT_EQ(undoSteps(), before);
}

TEST_F(DesignTabTest, AColumnChipPlacesItsGuessedKindAndASecondClickSelectsIt)
{
    // The website column holds a web address, which is what makes a QR code the kind to expect.
    setRows(Json::array(
        {{{"id", "r1"}, {"name", "Tea"}, {"sku", "400638133393"}, {"website", "https://example.com"}}}));
    auto* chip = find<QToolButton>("chip_website");
    ASSERT_NE(chip, nullptr);
    const std::size_t count = document.state().design().elements().size();
    QTest::mouseClick(chip, Qt::LeftButton);
    settle();
    ASSERT_EQ(document.state().design().elements().size(), count + 1);
    const TemplateElement placed = lastElement();
    EXPECT_EQ(placed.type(), "qrcode");
    EXPECT_EQ(placed.field(), "website");
    EXPECT_EQ(document.state().ui().selectedElementId, placed.id());

    // The selection is cleared first; otherwise the placed element would still be selected and the
    // second click would prove nothing.
    session.selectElement(std::nullopt);
    settle();
    // The chip is looked up again because placing the element may have rebuilt the chips.
    chip = find<QToolButton>("chip_website");
    EXPECT_TRUE(chip->property("bound").toBool());
    QTest::mouseClick(chip, Qt::LeftButton);
    settle();
    // The count is still one more than at the start, so the second click found the element by its
    // column instead of placing another.
    EXPECT_EQ(document.state().design().elements().size(), count + 1);
    EXPECT_EQ(document.state().ui().selectedElementId, placed.id());
}

TEST_F(DesignTabTest, SuggestedLayoutIsDisabledOnceEveryColumnIsBound)
{
    // The three columns besides id are the ones the layout has to place.
    setRows(Json::array({{{"id", "r1"}, {"title", "Tea"}, {"price", "2.50"}, {"code", "ABC-1"}}}));
    auto* suggested = find<QPushButton>("addSuggestedLayout");
    ASSERT_NE(suggested, nullptr);
    ASSERT_TRUE(suggested->isEnabled());
    const std::size_t before = undoSteps();
    QTest::mouseClick(suggested, Qt::LeftButton);
    settle();
    // Several elements arrive with one click, yet a single undo must take the whole layout back.
    EXPECT_EQ(undoSteps(), before + 1);
    const std::vector<std::string> bound = boundFieldsOf(document.state().design());
    for (const char* column : {"title", "price", "code"})
        EXPECT_NE(std::find(bound.begin(), bound.end(), column), bound.end()) << column;
    // With every column bound there is nothing left to suggest, so a further click can't add the
    // same columns twice.
    EXPECT_FALSE(find<QPushButton>("addSuggestedLayout")->isEnabled());
}

TEST_F(DesignTabTest, TypingAFontSizeIsOneUndoStep)
{
    addTextElement();
    auto* size = find<NumberEdit>("fontSize");
    ASSERT_NE(size, nullptr);
    // The field starts with the element's own size, which is also the value the undo below must
    // bring back.
    EXPECT_EQ(size->text(), "12");
    const std::size_t before = undoSteps();
    QTest::mouseClick(size, Qt::LeftButton);
    // Selecting the old text first makes the new digits replace it; typed after it they would give
    // 1214.
    QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(size, Qt::Key_1);
    QTest::keyClick(size, Qt::Key_4);
    QTest::keyClick(size, Qt::Key_Tab);
    settle();
    EXPECT_EQ(elementById("t1")->style().fontSize(), 14);
    // The field holds 1 before it holds 14, but the typing counts as one edit. One undo therefore
    // goes back to 12 and never stops at 1.
    EXPECT_EQ(undoSteps(), before + 1);
    document.undo();
    EXPECT_EQ(elementById("t1")->style().fontSize(), 12);
}

TEST_F(DesignTabTest, PositionFieldsAreMillimetresWithTwoDecimals)
{
    addTextElement();
    // The label's width in millimetres, which turns the stored shares into what the fields show.
    const double width = document.state().design().width();
    auto* x = find<NumberEdit>("geometry_x");
    ASSERT_NE(x, nullptr);
    const std::size_t before = undoSteps();
    QTest::mouseClick(x, Qt::LeftButton);
    QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(x, "9.5");
    QTest::keyClick(x, Qt::Key_Return);
    settle();
    // 9.5 mm is stored as a share, which would be 0.095 on a 100 mm label.
    EXPECT_NEAR(elementById("t1")->x() * width, 9.5, 1e-9);
    // The field allows two decimals but doesn't pad to them, so this is 9.5 and not 9.50.
    EXPECT_EQ(x->text(), "9.5");
    EXPECT_EQ(undoSteps(), before + 1); // one stretch of typing
    // Typing a position is recorded as the kind of step that moves an element, not as a general
    // change.
    EXPECT_EQ(document.state().undoStep(), EditStep::Move);

    // A German keyboard's comma, and an entry past the label's edge held at the edge.
    auto* w = find<NumberEdit>("geometry_w");
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, "12,25");
    QTest::keyClick(w, Qt::Key_Tab);
    settle();
    // The comma is read as a decimal sign; taken as a thousands separator it would have given 1225
    // mm.
    EXPECT_NEAR(elementById("t1")->w() * width, 12.25, 1e-9);
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, "5000");
    QTest::keyClick(w, Qt::Key_Return);
    settle();
    // A share of 1.0 is the label's full width, the most a width can be.
    EXPECT_DOUBLE_EQ(elementById("t1")->w(), 1.0);
    // The field goes back from 5000 to the width that was really set, rounded to a hundredth: a
    // label 101.604 mm wide would show as 101.6.
    EXPECT_EQ(w->text(), QString::number(std::round(width * 100) / 100));
}

// Several elements: the panel shows what they share, empty what they differ in, and a value
// typed sets all of them as one undo step.
TEST_F(DesignTabTest, SeveralSelectedShowWhatTheyShareAndTakeOneValueForAll)
{
    addTextElement();
    // The second element is a copy of the first with another id, x and font size, so every other
    // value is shared by both.
    Json second = elementById("t1")->json;
    second["id"] = "t2";
    second["x"] = 0.4;
    second["style"]["fontSize"] = 20;
    Json elements = document.state().design().json().at("elements");
    elements.push_back(second);
    document.updateTemplate(Json{{"elements", elements}}, EditStep::Change);
    document.setSelectedElementIds({"t1", "t2"});
    settle();
    ASSERT_NE(find<QWidget>("elementPanel"), nullptr);
    EXPECT_EQ(find<QWidget>("contentSection"), nullptr); // not for several

    auto* size = find<NumberEdit>("fontSize");
    auto* x = find<NumberEdit>("geometry_x");
    auto* y = find<NumberEdit>("geometry_y");
    ASSERT_TRUE(size && x && y);
    EXPECT_TRUE(size->text().isEmpty()); // 12 and 20
    EXPECT_TRUE(x->text().isEmpty());
    EXPECT_FALSE(y->text().isEmpty()); // both at the same height
    const std::size_t before = undoSteps();
    // The field is empty for differing values, so there is no old text to select before typing.
    QTest::mouseClick(size, Qt::LeftButton);
    QTest::keyClicks(size, "16");
    QTest::keyClick(size, Qt::Key_Tab);
    settle();
    EXPECT_EQ(elementById("t1")->style().fontSize(), 16);
    EXPECT_EQ(elementById("t2")->style().fontSize(), 16);
    // Both elements change, but as one edit.
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(find<NumberEdit>("fontSize")->text(), "16");

    // Bold for both: on for all when some lack it.
    QTest::mouseClick(find<QToolButton>("style_bold"), Qt::LeftButton);
    settle();
    EXPECT_EQ(elementById("t1")->style().fontWeight(), "bold");
    EXPECT_EQ(elementById("t2")->style().fontWeight(), "bold");
    // The first undo takes back the bold and the second the font size. The second element returns
    // to its own 20 and not to the 12 of the first.
    document.undo();
    document.undo();
    EXPECT_EQ(elementById("t2")->style().fontSize(), 20);
}

TEST_F(DesignTabTest, TheTurnAndTheLockAreSetInThePanel)
{
    addTextElement();
    auto* rotation = find<NumberEdit>("rotation");
    ASSERT_NE(rotation, nullptr);
    const std::size_t before = undoSteps();
    QTest::mouseClick(rotation, Qt::LeftButton);
    QTest::keyClick(rotation, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(rotation, "45");
    QTest::keyClick(rotation, Qt::Key_Return);
    settle();
    EXPECT_EQ(elementById("t1")->rotation(), 45);
    EXPECT_EQ(undoSteps(), before + 1);
    // A typed turn is recorded as a rotation, apart from moves and general changes.
    EXPECT_EQ(document.state().undoStep(), EditStep::Rotate);
    QTest::mouseClick(find<QToolButton>("rotateRight"), Qt::LeftButton);
    settle();
    // The button adds a quarter turn to the present angle: 45 and 90 make 135.
    EXPECT_EQ(elementById("t1")->rotation(), 135);

    auto* lock = find<QCheckBox>("lockElement");
    ASSERT_NE(lock, nullptr);
    const QPoint box(6, lock->height() / 2); // on the check box itself
    QTest::mouseClick(lock, Qt::LeftButton, {}, box);
    settle();
    EXPECT_TRUE(elementById("t1")->locked());
    // The lock holds the element's place and protects it from being deleted, so these controls are
    // off while its content is not.
    EXPECT_FALSE(find<NumberEdit>("geometry_x")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("deleteElement")->isEnabled());
    // Its content stays editable.
    EXPECT_TRUE(find<QWidget>("textContent")->isEnabled());
    // The lock has to stay usable on a locked element, as it is the way back.
    QTest::mouseClick(find<QCheckBox>("lockElement"), Qt::LeftButton, {}, box);
    settle();
    EXPECT_FALSE(elementById("t1")->locked());
    EXPECT_TRUE(find<NumberEdit>("geometry_x")->isEnabled());
}

TEST_F(DesignTabTest, PicturesKeepTheirProportionsUnlessUnlinked)
{
    // No aspect setting is given, so the test sees what a picture does by default.
    Json picture = {{"id", "p"},
                    {"type", "image"},
                    {"x", 0.1},
                    {"y", 0.1},
                    {"w", 0.2},
                    {"h", 0.2},
                    {"src", "data:image/png;base64,AA"}};
    Json elements = document.state().design().json().at("elements");
    elements.push_back(picture);
    document.updateTemplate(Json{{"elements", elements}}, EditStep::Change);
    session.selectElement(std::string("p"));
    settle();
    const double width = document.state().design().width(), height = document.state().design().height();
    // w and h are the same share, so the box has the label's own proportions. On an 80 by 40 mm
    // label it is 16 by 8 mm, the ratio is 0.5, and typing a width of 20 must give a height of 10.
    const double ratio = (0.2 * height) / (0.2 * width); // height over width in millimetres
    auto* keep = find<QToolButton>("keepAspect");
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->isChecked());
    auto* w = find<NumberEdit>("geometry_w");
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, "20");
    QTest::keyClick(w, Qt::Key_Return);
    settle();
    EXPECT_NEAR(elementById("p")->w() * width, 20, 1e-9);
    // Only the width was typed; the height has followed it, compared in millimetres because the
    // two shares refer to different sides.
    EXPECT_NEAR(elementById("p")->h() * height, 20 * ratio, 1e-9);
    QTest::mouseClick(find<QToolButton>("keepAspect"), Qt::LeftButton);
    settle();
    // The choice is read from the element itself, so it is part of the design and not only the
    // state of a button.
    EXPECT_FALSE(keepsAspect(*elementById("p")));
}

TEST_F(DesignTabTest, TextStyleTogglesFlipTheirValues)
{
    addTextElement();
    // Each button's object name goes with the test that tells from the stored style whether it is
    // on. The order matters: underline comes before line-through, which replaces it.
    const std::pair<const char*, std::function<bool(const ElementStyle&)>> toggles[] = {
        {"style_bold", [](const ElementStyle& s) { return s.fontWeight() == "bold"; }},
        {"style_italic", [](const ElementStyle& s) { return s.fontStyle() == "italic"; }},
        {"style_underline", [](const ElementStyle& s) { return s.textDecoration() == "underline"; }},
        {"style_line-through", [](const ElementStyle& s) { return s.textDecoration() == "line-through"; }},
    };
    for (const auto& [name, isOn] : toggles) {
        SCOPED_TRACE(name);
        auto* button = find<QToolButton>(name);
        ASSERT_NE(button, nullptr);
        // Each button is pressed on top of the ones before it, so the styles add up except where
        // two share a property.
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_TRUE(isOn(elementById("t1")->style()));
        EXPECT_TRUE(find<QToolButton>(name)->isChecked());
    }
    // Line-through replaced underline.
    EXPECT_FALSE(find<QToolButton>("style_underline")->isChecked());
    // Underline and line-through are two values of one text decoration, so pressing the active one
    // again leaves none and doesn't bring the underline back.
    QTest::mouseClick(find<QToolButton>("style_line-through"), Qt::LeftButton);
    EXPECT_EQ(elementById("t1")->style().textDecoration(), "none");
}

TEST_F(DesignTabTest, DisplayAsBarcodeKeepsTheBinding)
{
    // The element starts bound to a column, so the test can tell whether changing its type loses
    // the binding.
    addTextElement("sku");
    QTest::mouseClick(find<QToolButton>("displayAs_barcode"), Qt::LeftButton);
    settle();
    const TemplateElement element = *elementById("t1");
    EXPECT_EQ(element.type(), "barcode");
    EXPECT_EQ(element.field(), "sku");
    // A text element has no barcode format, so the change has to supply one, the same that a new
    // barcode gets from its button.
    EXPECT_EQ(element.barcodeFormat(), "code128");
    // The panel was rebuilt for the new type.
    EXPECT_NE(find<QWidget>("barcodeSection"), nullptr);
    EXPECT_EQ(find<QWidget>("textAppearanceSection"), nullptr);
}

TEST_F(DesignTabTest, ConnectedToColumnOffersABoundColumnTheDataLacks)
{
    // The data has a name column but no legacy_code, as when a design is opened with other data
    // than it was made for.
    setRows(Json::array({{{"id", "r1"}, {"name", "Tea"}}}));
    addTextElement("legacy_code");
    auto* binding = find<QComboBox>("bindingCombo");
    ASSERT_NE(binding, nullptr);
    // The list has to include the element's own column even though the data lacks it; otherwise
    // the field could not show the present binding.
    EXPECT_GE(binding->findData(QStringLiteral("legacy_code")), 0);
    EXPECT_GE(binding->findData(QStringLiteral("name")), 0);
    EXPECT_EQ(binding->currentData().toString(), "legacy_code");

    // "Fixed content" from the keyboard gives the text back.
    binding->setFocus();
    // Fixed content is the first entry, so Up is pressed until the index is 0. The number of
    // presses doesn't matter and may change with the columns listed.
    while (binding->currentIndex() > 0)
        QTest::keyClick(binding, Qt::Key_Up);
    settle();
    EXPECT_EQ(elementById("t1")->field(), std::nullopt);
    // addTextElement() removed the fixed text when it bound the column, so a default text has to
    // be supplied and not the earlier Hello.
    EXPECT_EQ(elementById("t1")->staticText(), "Text");
}

TEST_F(DesignTabTest, ThePanelIsRebuiltOnlyForAnotherElementOrType)
{
    addTextElement();
    // A QPointer becomes null when the panel is destroyed, so the test can ask about it afterwards
    // without touching freed memory.
    QPointer<PropertyPanel> panel = sidebar->designTab()->propertyPanel();
    QTest::mouseClick(find<QToolButton>("style_bold"), Qt::LeftButton);
    settle();
    // The same panel object after a style change means that fields keep their focus and cursor
    // while someone is editing.
    EXPECT_EQ(sidebar->designTab()->propertyPanel(), panel.data());
    session.selectElement(std::nullopt);
    settle();
    // With nothing selected the element's panel is destroyed and not merely hidden, and the
    // label's panel takes its place.
    EXPECT_TRUE(panel.isNull());
    EXPECT_NE(find<QWidget>("labelPanel"), nullptr);
}

TEST_F(DesignTabTest, LabelColoursComeFromSwatchesOrTheColourDialog)
{
    // Nothing is selected in this test, so the tab shows the label's own settings.
    auto* background = find<ColorSwatches>("labelBackground");
    ASSERT_NE(background, nullptr);
    const auto swatches = background->findChildren<QToolButton*>();
    QToolButton* transparent = nullptr;
    QToolButton* custom = nullptr;
    // The swatches carry their colour in a property. The one without that property has no colour
    // of its own and is the one that opens the colour dialog.
    for (QToolButton* swatch : swatches) {
        if (swatch->property("swatchValue").toString() == "transparent")
            transparent = swatch;
        if (!swatch->property("swatchValue").isValid())
            custom = swatch;
    }
    ASSERT_NE(transparent, nullptr);
    ASSERT_NE(custom, nullptr);
    QTest::mouseClick(transparent, Qt::LeftButton);
    EXPECT_EQ(document.state().design().background().color(), "transparent");
    // The hook answers in place of the dialog, so the click returns at once with a known colour.
    colorDialogHook() = [](QWidget*, const QColor&) {
        return std::optional<QColor>(QColor(0x12, 0x34, 0x56));
    };
    QTest::mouseClick(custom, Qt::LeftButton);
    // The hook is shared by the whole program, so it is put back right after the click and before
    // the check.
    resetColorDialogHook();
    // The three parts 0x12, 0x34 and 0x56 are stored as hexadecimal text in the order red, green,
    // blue.
    EXPECT_EQ(document.state().design().background().color(), "#123456");
}

} // namespace
} // namespace tagsmith::ui::testing
