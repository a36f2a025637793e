/*
 * Types template texts into the design tab's content fields and uses the insert and function
 * menus, then compares the stored element text with what the field shows. Each test first adds an
 * element with the id "e1", which also selects it so that its panel appears, and storedText()
 * later reads the same element back from the document. A text with a syntax error stays in the
 * field but does not reach the document, so the two may differ until the error is gone. The last
 * test does the same in a whole main window and only writes pictures.
 */
#include "sidebar_fixture.h"

#include "ui/sidebar/template_tools.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

namespace tagsmith::ui::testing {
namespace {

// Opens the design tab over one row of data. The column "Retail Price" has a space in its name,
// which is why it is written in brackets inside a hole, while name needs none.
class TemplateToolsTest : public SidebarFixture {
protected:
    TemplateToolsTest()
    {
        openTab(SidebarTab::Design);
        document.setProducts(
            rowsFromJson(Json::array({{{"id", "r1"}, {"name", "Milk"}, {"Retail Price", "4.5"}}})));
        settle();
    }

    // Adds one element to those already in the design and selects it. The id is fixed, so a test
    // calls this once; a second element would share the id that storedText() looks up.
    void addElement(const std::string& type, const std::string& staticText)
    {
        // The update is handed the full list of elements, so the present ones are copied and the
        // new one is put at the end.
        Json elements = document.state().design().json().at("elements");
        elements.push_back({{"id", "e1"},
                            {"type", type},
                            {"x", 0.1},
                            {"y", 0.1},
                            {"w", 0.5},
                            {"h", 0.3},
                            {"staticText", staticText},
                            {"style", Json::object()}});
        document.updateTemplate(Json{{"elements", elements}}, EditStep::Change);
        session.selectElement(std::string("e1"));
        settle();
    }

    std::string storedText() const { return elementById("e1")->staticText(); }

    // Chooses a menu entry the way a user does: the button opens the menu, the keys walk it.
    void choose(QToolButton* button, const QList<Qt::Key>& keys)
    {
        // The timer is set before the click because the open menu may hold the click in its own
        // event loop; the keys then have to come from inside that loop.
        QTimer::singleShot(50, [keys] {
            for (const Qt::Key key : keys) {
                // The popup is asked for anew before each key: once Right has opened a submenu,
                // that submenu is the active popup and must get the next key.
                QWidget* menu = QApplication::activePopupWidget();
                ASSERT_NE(menu, nullptr);
                QTest::keyClick(menu, key);
                QApplication::processEvents();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
};

TEST_F(TemplateToolsTest, ASyntaxErrorIsShownAndTheDesignKeepsTheLastSoundText)
{
    addElement("text", "Hi ");
    auto* field = find<QPlainTextEdit>("textContent");
    auto* problem = find<QLabel>("templateProblem");
    ASSERT_TRUE(field && problem);
    field->setFocus();
    // Ctrl+End puts the cursor behind the existing text, so the typed keys are appended to "Hi ".
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(field, "{name");
    // The keys arrive one by one, and from "{" to "{name" none of the texts is whole, so the
    // document keeps "Hi ".
    EXPECT_EQ(storedText(), "Hi ");
    EXPECT_TRUE(problem->isVisible());
    // Characters are counted from 1: "H", "i" and the space come first, so the brace is character
    // 4.
    EXPECT_EQ(problem->text(), QStringLiteral("The hole opened at character 4 is never closed."));
    ASSERT_EQ(field->extraSelections().size(), 1);
    // The mark runs from the open brace to the end of the text, not just over the brace.
    EXPECT_EQ(field->extraSelections()[0].cursor.selectedText(), QStringLiteral("{name"));
    EXPECT_EQ(field->accessibleDescription(), problem->text());
    QTest::keyClicks(field, "}");
    EXPECT_EQ(storedText(), "Hi {name}");
    EXPECT_FALSE(problem->isVisible());
    EXPECT_TRUE(field->extraSelections().isEmpty());
}

TEST_F(TemplateToolsTest, InsertFieldAndFunctionsPutTheirTextAtTheCursor)
{
    addElement("text", "Price: ");
    auto* field = find<QPlainTextEdit>("textContent");
    auto* tools = find<TemplateTools>("templateTools");
    ASSERT_TRUE(field && tools);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    // The columns in the data's order: name, then Retail Price.
    choose(tools->insertFieldButton(), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(storedText(), "Price: {[Retail Price]}");
    // "Price: " has 7 characters and "{[Retail Price]}" 16, so 23 is the place right behind the
    // closing brace.
    EXPECT_EQ(field->textCursor().position(), 23);
    // Formatting is the third group; money its second entry. Inside a hole it goes in as it is.
    QTest::keyClick(field, Qt::Key_Left);
    // One step left of 23 is before the brace, so these keys and the function chosen next land
    // inside the hole.
    QTest::keyClicks(field, " & ");
    choose(tools->functionsButton(),
           {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(storedText(), "Price: {[Retail Price] & money(x, \"EUR\")}");
    EXPECT_TRUE(tools->isEnabled());
}

TEST_F(TemplateToolsTest, ACodeValueIsCheckedToo)
{
    addElement("barcode", "SKU");
    auto* field = find<QLineEdit>("codeContent");
    auto* problem = find<QLabel>("templateProblem");
    ASSERT_TRUE(field && problem);
    field->setFocus();
    field->end(false);
    QTest::keyClicks(field, "-{upper(name}");
    // "SKU-" is whole after the hyphen; each key from "{" on leaves an open hole or an open
    // parenthesis, so nothing later is stored.
    EXPECT_EQ(storedText(), "SKU-"); // the last sound text typed
    EXPECT_TRUE(problem->isVisible());
    // In "SKU-{upper(name}" the brace that comes too early is character 16, the place where the
    // parenthesis was expected.
    EXPECT_EQ(problem->text(), QStringLiteral("A closing parenthesis is missing at character 16."));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, ")}");
    EXPECT_EQ(storedText(), "SKU-{upper(name)}");
    EXPECT_FALSE(problem->isVisible());
}

TEST_F(TemplateToolsTest, NoDataMeansNoColumnsToInsert)
{
    document.setProducts({});
    document.updateTemplate(Json{{"elements", Json::array()}}, EditStep::Change); // no bound columns either
    addElement("text", "x");
    auto* tools = find<TemplateTools>("templateTools");
    ASSERT_TRUE(tools);
    QMenu* menu = tools->insertFieldButton()->menu();
    // Emitting the signal by hand runs what is connected to it, as opening the menu would, but
    // shows no popup that the test would have to close.
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("No data columns yet"));
    EXPECT_FALSE(tools->insertFieldButton()->accessibleName().isEmpty());
    EXPECT_FALSE(tools->functionsButton()->toolTip().isEmpty());
}

} // namespace
} // namespace tagsmith::ui::testing

#include "ui/shell/main_window.h"

#include <QDir>

namespace tagsmith::ui::testing {
namespace {

// Pictures for looking at: TAGSMITH_SHOTS=/tmp/shots ui_tests --gtest_filter='*TemplateToolsShots*'
TEST_F(TemplateToolsTest, TemplateToolsShots)
{
    const QString folder = qEnvironmentVariable("TAGSMITH_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set TAGSMITH_SHOTS to a folder to write the screenshots";
    QDir().mkpath(folder);
    // The fixture's sidebar is dropped before the window is built over the same document, session
    // and locale. From here on widgets are looked up in the window.
    sidebar.reset();
    MainWindow window(services());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    addElement("text", "{name} – {money([Retail Price], \"EUR\")}");
    // Three widths and four languages make twelve rounds of three pictures each: the window, the
    // functions menu and one of its submenus.
    for (const int width : {1024, 1366, 1440}) {
        window.resize(width, 768);
        for (const char* code : {"en", "de", "ja", "ru"}) {
            locale.setLocale(QString::fromLatin1(code));
            settle();
            auto* field = window.findChild<QPlainTextEdit*>(QStringLiteral("textContent"));
            ASSERT_NE(field, nullptr);
            field->setFocus();
            // The text lacks its closing parenthesis and brace, so the picture shows the field
            // with a syntax error.
            field->setPlainText(QStringLiteral("{name} – {money([Retail Price], \"EUR\""));
            QTest::qWait(100);
            const QString name =
                QStringLiteral("%1/template-%2-%3").arg(folder).arg(width).arg(QLatin1String(code));
            window.grab().save(name + ".png");
            auto* tools = window.findChild<TemplateTools*>(QStringLiteral("templateTools"));
            QMenu* menu = tools->functionsButton()->menu();
            // popup() returns at once, unlike exec(), so the test can go on to open the submenu
            // and grab both while they are on screen.
            menu->popup(tools->functionsButton()->mapToGlobal(QPoint(0, tools->functionsButton()->height())));
            QTest::qWait(100);
            QMenu* dates = menu->actions()[3]->menu();
            dates->popup(menu->mapToGlobal(QPoint(menu->width(), 0)));
            QTest::qWait(100);
            menu->grab().save(name + "-functions.png");
            dates->grab().save(name + "-dates.png");
            dates->hide();
            menu->hide();
            // Puts the whole text back, then clears and renews the selection, so that the next
            // round does not start from the broken text.
            field->setPlainText(QStringLiteral("{name} – {money([Retail Price], \"EUR\")}"));
            session.selectElement(std::nullopt);
            settle();
            session.selectElement(std::string("e1"));
            settle();
        }
    }
}

} // namespace
} // namespace tagsmith::ui::testing
