/*
 * Drives the sidebar with mouse clicks, triggered actions and session calls, then checks what the
 * session, the locale and the widgets show. The tests share the fixture's document, session,
 * locale and sidebar, and what one test changes is not seen by the next, since the fixture is
 * built anew for each. The German test compares two lists: the English catalog texts that have a
 * different German text, and the texts the sidebar's widgets carry in each state. The screenshot
 * test asserts nothing and only writes pictures when an environment variable names a folder.
 */
#include "sidebar_fixture.h"

#include "editor/element_edits.h"
#include "i18n/message_catalog.h"
#include "ui/sidebar/templates_tab.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

#include <set>

namespace tagsmith::ui::testing {
namespace {

using SidebarTest = SidebarFixture;

TEST_F(SidebarTest, TheRailChoosesTabsAndOpensTheOtherPieces)
{
    const SidebarTab tabs[] = {SidebarTab::Templates, SidebarTab::Design, SidebarTab::Settings,
                               SidebarTab::Guide, SidebarTab::Data};
    for (SidebarTab tab : tabs) {
        openTab(tab);
        EXPECT_EQ(session.sidebarTab(), tab);
        EXPECT_TRUE(sidebar->tabButton(tab)->isChecked());
        // The heading is compared with the button's tooltip and not with fixed words, so both must
        // come from the same caption.
        EXPECT_EQ(sidebar->findChild<QLabel*>("sidebarHeading")->text(), sidebar->tabButton(tab)->toolTip());
    }
    // The session may choose the tab too (a click on an element shows the design tab).
    session.setSidebarTab(SidebarTab::Settings);
    // The loop above ended on the Data tab, so choosing Settings through the session is a real
    // change that the rail has to follow without a click.
    EXPECT_TRUE(sidebar->tabButton(SidebarTab::Settings)->isChecked());
    EXPECT_EQ(sidebar->findChild<QLabel*>("sidebarHeading")->text(), "Print Settings");

    // A spy counts only what is emitted after it is made, so each one stands before the click or
    // trigger it watches.
    QSignalSpy history(sidebar.get(), &Sidebar::historyRequested);
    QTest::mouseClick(sidebar->historyButton(), Qt::LeftButton);
    EXPECT_EQ(history.count(), 1);

    QSignalSpy tour(sidebar.get(), &Sidebar::tourRequested);
    QSignalSpy feedback(sidebar.get(), &Sidebar::feedbackRequested);
    openTab(SidebarTab::Guide);
    QTest::mouseClick(find<QAbstractButton>("startTour"), Qt::LeftButton);
    EXPECT_EQ(tour.count(), 1);
    // Triggering the action runs it without opening the menu, which would need key presses to
    // close again.
    sidebar->helpMenu()->findChild<QAction*>("giveFeedback")->trigger();
    EXPECT_EQ(feedback.count(), 1);

    openTab(SidebarTab::Data);
    QTest::mouseClick(find<QAbstractButton>("openDataManager"), Qt::LeftButton);
    // The data manager is asked for through the session's state, not through a signal of the
    // sidebar like the history, the tour and the feedback.
    EXPECT_TRUE(session.dataManagerOpen());
}

TEST_F(SidebarTest, EveryRailButtonHasANameAndATooltip)
{
    // findChildren searches the whole subtree, so a button nested deeper in the rail is checked
    // too; the object name in the message tells which one failed.
    for (QToolButton* button : sidebar->findChild<QWidget*>("sidebarRail")->findChildren<QToolButton*>()) {
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
    }
}

TEST_F(SidebarTest, TheLanguageMenuSwitchesTheLanguageAtOnce)
{
    QMenu* languages = sidebar->languageMenu()->findChild<QMenu*>("languageSubmenu");
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->actions().size(), supportedLocales().size());
    QAction* german = languages->findChild<QAction*>("locale_de");
    ASSERT_NE(german, nullptr);
    german->trigger();
    EXPECT_EQ(locale.locale(), "de");
    EXPECT_EQ(sidebar->tabButton(SidebarTab::Templates)->toolTip(), "Vorlagen");
    // The submenu is looked up again because the switch may rebuild the menu; the pointers taken
    // before the trigger are not used after it.
    languages = sidebar->languageMenu()->findChild<QMenu*>("languageSubmenu");
    EXPECT_TRUE(languages->findChild<QAction*>("locale_de")->isChecked());
}

// The English catalog texts whose German text differs: none of them may be left on screen.
std::set<QString> englishTextsTranslatedInGerman()
{
    const Translations english = translationsFor("en").value();
    const Translations german = translationsFor("de").value();
    std::set<QString> texts;
    // Walks both catalogs side by side. The lambda takes itself as `self` because a lambda held in
    // an auto variable cannot name itself in its own body.
    const auto walk = [&](const auto& self, const Json& en, const Json* de) -> void {
        for (const auto& [key, value] : en.items()) {
            // A key the German catalog lacks gives null, and null passed down makes the whole
            // branch below it count as untranslated. Such texts stay out of the set, so a missing
            // translation is not reported as an English leftover.
            const Json* other = de && de->is_object() && de->contains(key) ? &de->at(key) : nullptr;
            if (value.is_object())
                self(self, value, other);
            else if (value.is_string() && other && other->is_string() && *other != value)
                texts.insert(QString::fromStdString(value.template get<std::string>()));
        }
    };
    // The set keeps texts, not keys: a text that differs under one key is in it even when another
    // key has the same words in both languages.
    walk(walk, english.catalog, &german.catalog);
    return texts;
}

// Gathers texts from the descendants of root, not from root itself. A text used by several
// widgets, or as both tooltip and accessible name, appears once for each use.
QStringList shownTexts(QWidget* root)
{
    QStringList texts;
    const auto add = [&texts](const QString& text) {
        if (!text.isEmpty())
            texts << text;
    };
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // isHidden() asks about the widget itself and not its ancestors, so a widget out of sight
        // only because its parent is hidden still has its texts gathered.
        if (widget->isHidden())
            continue;
        add(widget->toolTip());
        add(widget->accessibleName());
        // The casts are separate ifs, and tooltip and name are taken before them, so one widget
        // can add several texts. A combo box adds all its entries, not just the current one.
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text());
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            add(line->placeholderText());
        if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
            add(text->placeholderText());
        // Symbology names come from the barcode catalogue, in every language alike.
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->objectName() != "barcodeFormat")
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
    }
    return texts;
}

TEST_F(SidebarTest, InGermanNoEnglishCaptionIsLeftWhereTheCatalogHasOne)
{
    const std::set<QString> english = englishTextsTranslatedInGerman();
    // With an empty set every later check would pass without testing anything, so a catalog that
    // failed to give its texts stops the test here.
    ASSERT_GT(english.size(), 100u);
    locale.setLocale("de");
    settle();
    document.setProducts(
        rowsFromJson(Json::array({{{"id", "r1"}, {"name", "Tee"}, {"sku", "4006381333931"}}})));
    QStringList left;
    // Notes each leftover with the state it was seen in, such as the tab's name or "addText", and
    // goes on, so one run lists them all.
    const auto check = [&](const char* state) {
        settle();
        for (const QString& text : shownTexts(sidebar.get()))
            if (english.count(text))
                left << QString::fromLatin1(state) + QStringLiteral(": ") + text;
    };
    for (SidebarTab tab : {SidebarTab::Data, SidebarTab::Templates, SidebarTab::Design, SidebarTab::Settings,
                           SidebarTab::Guide}) {
        openTab(tab);
        // The temporary string behind c_str() lives until the call ends, which is long enough
        // because check copies the text it needs.
        check(sidebarTabName(tab).c_str());
    }
    openTab(SidebarTab::Design);
    for (const char* add : {"addText", "addBarcode", "addQr"}) {
        // Each click is checked before the next one, since a new element can change which controls
        // the design tab shows.
        QTest::mouseClick(find<QToolButton>(add), Qt::LeftButton);
        check(add);
    }
    // The texts of menu entries belong to actions, not widgets, so shownTexts does not find them.
    // Only the entries directly in these two menus are read, not those of a submenu.
    for (QMenu* menu : {sidebar->helpMenu(), sidebar->languageMenu()})
        for (QAction* action : menu->actions())
            if (english.count(action->text()))
                left << QStringLiteral("menu: ") + action->text();
    EXPECT_TRUE(left.isEmpty()) << left.join(QStringLiteral("\n")).toStdString();
}

// Pictures of every tab for looking at: TAGSMITH_SHOTS=<folder> writes them there.
TEST_F(SidebarTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("TAGSMITH_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set TAGSMITH_SHOTS to a folder to write the screenshots";
    QDir().mkpath(folder);
    document.setProducts(rowsFromJson(Json::array({{{"id", "r1"},
                                                    {"name", "Earl Grey"},
                                                    {"sku", "4006381333931"},
                                                    {"price", "4.20"},
                                                    {"website", "https://example.com"}}})));
    session.saveCurrentDesign(1000);
    // Each language gives ten pictures: five tabs, three added elements, the shape and the
    // selection, so forty in all, with names like "en_addText.png". The design is not reset
    // between languages, so elements added for one are still there for the next.
    for (const char* code : {"en", "de", "ja", "ru"}) {
        locale.setLocale(QString::fromLatin1(code));
        // Waiting for the thumbnails lies between two settles: the first lets the tab ask for
        // them, the second lets the finished ones reach the screen before the grab.
        const auto shoot = [&](const QString& name) {
            settle();
            ThumbnailLoader::instance().waitForIdle();
            settle();
            sidebar->grab().save(
                QDir(folder).filePath(QString::fromLatin1(code) + QLatin1Char('_') + name + ".png"));
        };
        for (SidebarTab tab : {SidebarTab::Data, SidebarTab::Templates, SidebarTab::Design,
                               SidebarTab::Settings, SidebarTab::Guide}) {
            // The previous language ended with every element selected; without clearing that, the
            // tabs would be pictured with a selection.
            session.selectElement(std::nullopt);
            openTab(tab);
            shoot(QString::fromStdString(sidebarTabName(tab)));
        }
        openTab(SidebarTab::Design);
        for (const char* add : {"addText", "addBarcode", "addQr"}) {
            QTest::mouseClick(find<QToolButton>(add), Qt::LeftButton);
            shoot(QString::fromLatin1(add));
        }
        find<QToolButton>("addShape")->menu()->findChild<QAction*>("shape_line")->trigger();
        shoot(QStringLiteral("shape"));
        // Several elements: what they share, and empty what they differ in.
        document.setSelectedElementIds(elementIdsOf(document.state().design()));
        shoot(QStringLiteral("selection"));
    }
}

} // namespace
} // namespace tagsmith::ui::testing
