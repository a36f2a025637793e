// The window's texts against the 19 catalogues: every key it asks for has a text in each of
// them, and a catalogue text on a button, a tab or a menu action shows its "&" as written
// instead of turning the next letter into a mnemonic ("Save _Leave").

#include "ui/ui_fixture.h"

#include "i18n/locales.h"
#include "i18n/message_catalog.h"
#include "ui/data_manager/data_manager_panel.h"
#include "ui/data_manager/import_dialogs.h"
#include "ui/feedback/feedback_dialog.h"
#include "ui/shell/data_manager_sheet.h"
#include "ui/shell/design_file_actions.h"
#include "ui/shell/main_window.h"
#include "ui/sidebar/sidebar.h"
#include "ui/sidebar/templates_tab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <mutex>
#include <set>

namespace tagsmith::ui::testing {
namespace {

// Twelve rows with ids "r1" to "r12". The names all contain "Item", which the search for "item" in
// visitEveryScreen relies on; the image is left empty.
ProductList someRows()
{
    ProductList rows;
    for (int i = 1; i <= 12; ++i)
        rows.push_back(ProductRow{Json{{"id", "r" + std::to_string(i)},
                                       {"name", "Item " + std::to_string(i)},
                                       {"sku", "SKU-" + std::to_string(i)},
                                       {"image", ""},
                                       {"quantity", "2"}}});
    return rows;
}

// A text with the window's mnemonics taken as Qt takes them: "&&" is an "&", "&x" marks x.
bool marksAMnemonic(const QString& text)
{
    // Escaped pairs are removed first, so any "&" left over would mark a letter. "Save && Leave"
    // loses its pair and gives false; "Save & Leave" keeps its single "&" and gives true.
    return QString(text).remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

// Shares one walk through the window between a test of the keys asked for and a test of the texts
// shown. The walk has to create or show a screen for its texts to be covered, so a new screen or
// dialog needs a step in visitEveryScreen.
class CatalogTexts : public UiFixture {
protected:
    // Goes through the window's screens and dialogs the way a user does, so that each asks
    // for its texts.
    void visitEveryScreen(MainWindow& window)
    {
        // A failed ASSERT in this helper ends the helper only; the calling test goes on with the
        // screens visited so far.
        auto* sidebar = window.findChild<Sidebar*>();
        ASSERT_NE(sidebar, nullptr);
        // Rows come first, so that the screens visited below have data to show.
        document.setProducts(someRows());
        for (const SidebarTab tab : {SidebarTab::Data, SidebarTab::Templates, SidebarTab::Design,
                                     SidebarTab::Settings, SidebarTab::Guide}) {
            QTest::mouseClick(sidebar->tabButton(tab), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        QTest::mouseClick(sidebar->tabButton(SidebarTab::Templates), Qt::LeftButton);
        QTest::keyClicks(sidebar->templatesTab()->searchField(), QStringLiteral("avery"));
        // The search is run directly after typing, so the list is filtered for "avery" before the
        // field is cleared and searched again.
        sidebar->templatesTab()->search();
        sidebar->templatesTab()->searchField()->clear();
        sidebar->templatesTab()->search();
        for (const char* type : {"text", "barcode", "qrcode", "image", "shape"}) {
            // The type is a C string, so it is compared through std::string; a plain == between
            // two pointers would compare addresses. Only the image is given content, a data URL
            // with nothing after its prefix.
            session.addElementFromPanel(type, type == std::string("image") ? "data:image/png;base64," : "",
                                        1'700'000'000'000);
            QCoreApplication::processEvents();
        }
        // Dropping the selection brings up what the window shows when no element is selected.
        session.selectElement(std::nullopt);
        QCoreApplication::processEvents();

        session.openDataManager();
        auto* panel = qobject_cast<DataManagerPanel*>(window.dataManagerSheet()->content());
        ASSERT_NE(panel, nullptr);
        panel->setSearch(QStringLiteral("item"));
        // First a search that matches the rows, then one that matches none, so that the texts for
        // an empty result are asked for as well.
        panel->setSearch(QStringLiteral("nothing like it"));
        panel->clearSearch();
        for (ImportDialogBase* dialog : std::initializer_list<ImportDialogBase*>{
                 panel->urlDialog(), panel->googleSheetsDialog(), panel->pasteDialog()}) {
            // show and hide return at once, so the dialogs need no timer to work them.
            dialog->show();
            dialog->hide();
        }
        QTest::keyClicks(panel->urlDialog()->input(), QStringLiteral("example.com/rows.csv"));
        QTest::keyClicks(panel->googleSheetsDialog()->input(), QStringLiteral("not a sheet"));
        panel->openExpandDialog();
        // The dialog is closed only if one is in fact open and modal; a modal dialog left behind
        // would block the clicks on the window that follow.
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
        session.setDataManagerOpen(false);

        window.openFeedback();
        QTest::mouseClick(window.feedbackDialog()->kindButton(FeedbackKind::Bug), Qt::LeftButton);
        // The success page is set directly, so its texts appear without any feedback being sent.
        window.feedbackDialog()->setMode(FeedbackMode::Success);
        window.feedbackDialog()->reject();
        window.openExportHistory();
        // Closes whatever the steps above left open, apart from the window under test. The loop
        // runs over a list returned by value, so closing windows does not disturb it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window && top->isVisible())
                top->close();
        session.setExporting(true);
        session.setExporting(false);
        QCoreApplication::processEvents();
    }

    // Guards the set below while the observer is installed, so lookups may come from more than one
    // thread.
    std::mutex mutex;
    std::set<std::string> asked;
};

TEST_F(CatalogTexts, EveryKeyTheWindowAsksForHasATextInEveryCatalog)
{
    // Installed before the window is built, because the constructor asks for texts too. A set
    // keeps each key once, however often it is looked up.
    setLookupObserver([this](const std::string& key) {
        const std::lock_guard lock(mutex);
        asked.insert(key);
    });
    {
        MainWindow window(services());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        visitEveryScreen(window);
        // A language switch asks for every text that is shown again.
        locale.setLocale(QStringLiteral("de"));
        QCoreApplication::processEvents();
    }
    // From here on the set is read without the mutex, and the loops below look up texts
    // themselves, so the observer has to be gone first.
    setLookupObserver({});
    // A walk that stopped early would leave few keys, and the check for missing texts would then
    // pass with little tested.
    ASSERT_GT(asked.size(), 300u);

    // Keys asked for only to see whether a catalogue has them: the first of a chain of
    // fallbacks, and a grid column's "<column>_placeholder" label (a column named "sku" has none).
    const Result<Translations> english = translationsFor(QStringLiteral("en"));
    ASSERT_TRUE(english);
    const auto fallbackFirst = [&english](const std::string& key) {
        // rfind with position 0 tests for a prefix, and 12 is the length of "_placeholder". So
        // "editor.product_list.sku_placeholder" counts as a probe and is skipped if English has no
        // text for it. Once English has one, the key is required of every language.
        const bool probe = key.rfind("editor.quick_edit.", 0) == 0 ||
                           (key.rfind("editor.product_list.", 0) == 0 && key.size() > 12 &&
                            key.compare(key.size() - 12, 12, "_placeholder") == 0);
        return probe && lookupText(*english, key, u"").isEmpty();
    };
    std::vector<std::string> missing;
    for (const auto& [code, name] : languageNames()) {
        const Result<Translations> translations = translationsFor(code);
        ASSERT_TRUE(translations) << code.toStdString();
        for (const std::string& key : asked) {
            if (fallbackFirst(key))
                continue;
            // The empty fallback makes a missing text come back empty, where a real fallback would
            // hide the gap.
            if (lookupText(*translations, key, u"").isEmpty())
                missing.push_back(code.toStdString() + ": " + key);
        }
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts missing, first: " << missing.front();
    // Names at most 40 of them, so that a whole missing section does not flood the log.
    for (std::size_t i = 0; i < std::min<std::size_t>(missing.size(), 40); ++i)
        ADD_FAILURE() << missing[i];
}

TEST_F(CatalogTexts, CatalogueTextsOnButtonsTabsAndActionsKeepTheirAmpersand)
{
    MainWindow window(services());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    visitEveryScreen(window);
    // The menu bar's titles carry mnemonics on purpose (&File).
    std::set<const QAction*> menuTitles;
    // Kept by pointer, so only the titles themselves are exempt; the actions inside the menus are
    // still checked.
    for (const QAction* title : window.menuBar()->actions())
        menuTitles.insert(title);
    for (const auto& [code, name] : languageNames()) {
        locale.setLocale(code);
        QCoreApplication::processEvents();
        QStringList wrong;
        // Dialogs that are hidden at this point are listed too, so the texts they hold are checked
        // as well. A dialog with a parent is reached both by itself and through that parent, so
        // one wrong text can be listed more than once.
        for (const QWidget* top : QApplication::topLevelWidgets()) {
            for (const QAbstractButton* button : top->findChildren<QAbstractButton*>())
                if (marksAMnemonic(button->text()))
                    wrong << QStringLiteral("button ") + button->text();
            for (const QAction* action : top->findChildren<QAction*>())
                if (!menuTitles.count(action) && marksAMnemonic(action->text()))
                    wrong << QStringLiteral("action ") + action->text();
            for (const QTabBar* tabs : top->findChildren<QTabBar*>())
                for (int i = 0; i < tabs->count(); ++i)
                    if (marksAMnemonic(tabs->tabText(i)))
                        wrong << QStringLiteral("tab ") + tabs->tabText(i);
            for (const QGroupBox* group : top->findChildren<QGroupBox*>())
                if (marksAMnemonic(group->title()))
                    wrong << QStringLiteral("group ") + group->title();
        }
        EXPECT_TRUE(wrong.isEmpty()) << code.toStdString() << ": " << wrong.join(QStringLiteral(" | ")).toStdString();
    }
}

// The real "Unsaved Changes" question, as the platform draws it: "Save & Leave" reads so in
// every language, and the button clicked is the answer.
TEST_F(CatalogTexts, TheUnsavedQuestionShowsSaveAndLeaveAsWritten)
{
    MainWindow window(services());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The edit leaves the design with unsaved changes, without which there would be no question to
    // ask.
    document.editDesign(document.state().design().merged(Json{{"name", "Edited"}}), EditStep::Change);
    for (const auto& [code, name] : languageNames()) {
        locale.setLocale(code);
        const QString written = lookupText(locale.translations(), "editor.actions.unsaved_dialog.save_and_leave",
                                           u"Save & Leave");
        QString shown;
        // Queued before confirmLeaving, which does not return until the box is answered; the timer
        // fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons())
                if (QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == written)
                    shown = button->text();
            // Cancel, clicked as the user does.
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == QMessageBox::RejectRole)
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_FALSE(window.designFiles()->confirmLeaving()) << code.toStdString();
        EXPECT_FALSE(shown.isEmpty()) << code.toStdString() << ": no button reads " << written.toStdString();
        EXPECT_FALSE(marksAMnemonic(shown)) << code.toStdString() << ": " << shown.toStdString();
        // Cancel has to keep the changes, and the loop depends on it: with a clean design the next
        // language would get no question.
        EXPECT_TRUE(session.isDirty());
    }
}

} // namespace
} // namespace tagsmith::ui::testing
