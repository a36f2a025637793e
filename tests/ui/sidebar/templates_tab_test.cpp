/*
 * Tests the templates tab from the card to the model: choosing a design, drawing thumbnails,
 * deleting a saved design and finding it again after a restart. Most tests use the shared fixture,
 * whose session has no persistence. The restart test instead builds the whole set of stores,
 * document, session and sidebar twice on one file. Questions to the user are answered by replacing
 * the confirm callback, so no native dialog opens.
 */
#include "sidebar_fixture.h"

#include "catalog/template_catalog.h"
#include "catalog/template_groups.h"
#include "core/key_value_store.h"
#include "editor/persistence.h"
#include "ui/sidebar/template_card.h"
#include "ui/sidebar/templates_tab.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

using TemplatesTabTest = SidebarFixture;

// Mouse events reach only what the window shows: scroll the card into view first.
void scrollTo(QWidget* widget)
{
    // Climbs to the nearest enclosing scroll area and stops there; without one, only the pending
    // events are processed.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent)) {
            area->ensureWidgetVisible(widget);
            break;
        }
    QApplication::processEvents();
}

TEST_F(TemplatesTabTest, ChoosingACardSwitchesTheDesignAndItsSheet)
{
    openTab(SidebarTab::Templates);
    TemplatesTab* tab = sidebar->templatesTab();
    // The second argument is false for a built-in design and true for one the user saved.
    TemplateCard* card = tab->cardFor("avery-5163-compatible", false);
    ASSERT_NE(card, nullptr);
    scrollTo(card);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(document.state().design().id(), "avery-5163-compatible");
    const PrintSettings paper = document.printSettings();
    EXPECT_EQ(paper.rows, 5);
    EXPECT_EQ(paper.cols, 2);
    // Two tags of 101.6 take 203.2 of the 215.9 width, which leaves 12.7 for margins and gaps.
    EXPECT_NEAR(paper.width, 215.9, 1e-6);
    EXPECT_NEAR(paper.tagWidth, 101.6, 1e-6);
    // Choosing a template replaces the design but does not count as an unsaved edit.
    EXPECT_FALSE(session.isDirty());
    EXPECT_TRUE(card->isCurrent());

    // From the keyboard: a round sheet makes the paper round.
    TemplateCard* round = tab->cardFor("avery-5193-compatible", false);
    round->setFocus();
    QTest::keyClick(round, Qt::Key_Space);
    EXPECT_EQ(document.state().design().id(), "avery-5193-compatible");
    EXPECT_TRUE(document.printSettings().isRound());
    EXPECT_FALSE(card->isCurrent());
}

TEST_F(TemplatesTabTest, EveryCardGetsItsThumbnailWithoutTheUiThreadDrawing)
{
    openTab(SidebarTab::Templates);
    TemplatesTab* tab = sidebar->templatesTab();
    qsizetype shown = 0;
    // Counts places in groups, not distinct designs: one that stands in two groups adds two cards.
    // Nothing is saved in this test, so the built-in groups account for every card.
    for (const TemplateGroup& group : groupSystemTemplates(systemTemplates()))
        shown += qsizetype(group.templates.size());
    EXPECT_EQ(tab->cards().size(), shown); // a design may stand in two groups
    QElapsedTimer waited;
    waited.start();
    // qWait() keeps the event loop running, so finished thumbnails can reach their cards. The
    // limit of 60 seconds turns a stuck drawing into a failure instead of an endless wait.
    while (tab->cardsWaiting() > 0 && waited.elapsed() < 60000)
        QTest::qWait(20);
    EXPECT_EQ(tab->cardsWaiting(), 0);
}

TEST_F(TemplatesTabTest, DeletingAsksAndANoChangesNothing)
{
    // The number passed here ends up in the id: 1000 gives "custom-1000".
    session.saveCurrentDesign(1000);
    openTab(SidebarTab::Templates);
    TemplateCard* card = sidebar->templatesTab()->cardFor("custom-1000", true);
    ASSERT_NE(card, nullptr);
    int asked = 0;
    // The callback holds a reference to a local variable; the base fixture's destructor resets the
    // dialogs, so it does not stay in place for later tests.
    host::dialogs().confirm = [&asked](QWidget*, const host::ConfirmRequest& request) {
        ++asked;
        EXPECT_EQ(request.text, "Delete this template?");
        return false;
    };
    // The delete button has to be visible before it can be clicked, and giving the card focus is
    // what should bring it up.
    card->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(card->deleteButton()->isVisible());
    QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(session.userTemplates().size(), 1u);
    EXPECT_EQ(document.state().design().id(), "custom-1000");

    host::dialogs().confirm = [&asked](QWidget*, const host::ConfirmRequest&) {
        ++asked;
        return true;
    };
    card->setFocus();
    // The second way to delete is the Delete key on the card. The answer is now yes, so the card
    // pointer must not be used after this.
    QTest::keyClick(card, Qt::Key_Delete);
    settle();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(session.userTemplates().empty());
    // The deleted design was the current one, so the document falls back to the start design.
    EXPECT_EQ(document.state().design().id(), kStartTemplateId);
    EXPECT_EQ(sidebar->templatesTab()->cardFor("custom-1000", true), nullptr);
}

// One start of the program on a store file.
struct StartedProgram {
    explicit StartedProgram(const QString& path)
        : store(path), settings(path), persistence(store, settings),
          document(makeEditorState(startTemplate())), session(document, &persistence),
          locale(std::nullopt, [](const QString&) { return Status(Done{}); })
    {
        // The start design is reported before the restore, and the sidebar is built last, over the
        // restored state.
        persistence.designChanged(document.state().design());
        persistence.restore();
        sidebar = std::make_unique<Sidebar>(
            EditorServices{document, session, locale, &store, &settings, &persistence});
        sidebar->show();
        QTest::mouseClick(sidebar->tabButton(SidebarTab::Templates), Qt::LeftButton);
    }
    ~StartedProgram()
    {
        sidebar.reset();
        ThumbnailLoader::instance().waitForIdle();
        QApplication::processEvents();
    }
    // Members are built in this order and destroyed in reverse: persistence uses both stores, and
    // the session uses the document and persistence, so each must come after what it refers to.
    KeyValueStore store;
    LocalSettings settings;
    Persistence persistence;
    EditorDocument document;
    EditorSession session;
    LocaleController locale;
    std::unique_ptr<Sidebar> sidebar;
};

TEST(TemplatesTabStore, ASavedDesignIsListedUnderMyTemplatesAfterARestart)
{
    // Declared first so that the folder outlives both runs that keep their store in it.
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    std::string savedId;
    {
        // The inner scope ends the first run completely before the second one opens the same file.
        StartedProgram run(path);
        auto* save = run.sidebar->findChild<QPushButton*>("saveDesign");
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_EQ(run.session.userTemplates().size(), 1u);
        savedId = run.session.userTemplates().front().id();
        // rfind() with position 0 matches only at the start, so this is a prefix test; the rest of
        // the id is not fixed.
        EXPECT_EQ(savedId.rfind("custom-", 0), 0u);
        EXPECT_EQ(run.document.state().design().id(), savedId);
        TemplateCard* card = run.sidebar->templatesTab()->cardFor(savedId, true);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->design().name(), "Standard Address Label (Copy)");
        EXPECT_TRUE(card->isCurrent());
        // Writes out pending changes before the run ends, so the second start finds the saved
        // design in the file.
        run.persistence.flush();
    }
    StartedProgram again(path);
    // Every start opens the first built-in design; the saved one is listed.
    EXPECT_EQ(again.document.state().design().id(), kStartTemplateId);
    TemplateCard* card = again.sidebar->templatesTab()->cardFor(savedId, true);
    ASSERT_NE(card, nullptr);
    scrollTo(card);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(again.document.state().design().id(), savedId);
}

} // namespace
} // namespace tagsmith::ui::testing
