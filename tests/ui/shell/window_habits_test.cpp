// The window's desktop habits, with real mouse and key events: where it opens and what it
// remembers, the question before a design's edits would be lost, the design that comes back,
// prompts that wait, links that say when they cannot open, keys that go where the focus is,
// and the menus' shortcuts.

#include "ui/shell/stored_window_fixture.h"

#include "catalog/template_catalog.h"
#include "editor/remembered_work.h"
#include "host/host_commands.h"
#include "ui/canvas/design_canvas.h"
#include "ui/canvas/label_view.h"
#include "ui/common/toast_area.h"
#include "ui/data_manager/data_manager_panel.h"
#include "ui/data_manager/grid_view.h"
#include "ui/feedback/feedback_dialog.h"
#include "ui/shell/data_manager_sheet.h"
#include "ui/shell/design_file_actions.h"
#include "ui/shell/step_bar.h"
#include "ui/shell/window_placement.h"
#include "ui/sidebar/sidebar.h"
#include "ui/sidebar/template_card.h"
#include "ui/sidebar/templates_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace tagsmith::ui::testing {
namespace {

// The first size is 1440 by 900 and the minimum 1024 by 700, and each side is cut on its own to
// what the screen has. On 1280 by 680 the window opens at the full 1280 by 680, while its minimum
// loses height only and becomes 1024 by 680. On 800 by 560 both sides are too small, so the first
// size and the minimum are the same.
TEST(WindowPlacement, TheFirstSizeAndTheMinimumFitTheScreen)
{
    // One screen and the two sizes that must come from it. `available` is a rectangle and not a
    // size because a panel can move its origin, as in the row that starts at y 27.
    struct Case {
        QRect available;
        QSize first;
        QSize minimum;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1040}, {1440, 900}, {1024, 700}}, {{0, 0, 1440, 900}, {1440, 900}, {1024, 700}},
        {{0, 27, 1366, 741}, {1366, 741}, {1024, 700}}, // a laptop with a panel on top
        {{0, 0, 1280, 680}, {1280, 680}, {1024, 680}},  {{0, 0, 800, 560}, {800, 560}, {800, 560}},
    };
    for (const Case& c : cases) {
        // The same two checks run for every row, so the message carries the screen's size to tell
        // which row failed.
        EXPECT_EQ(firstWindowSize(c.available), c.first)
            << c.available.width() << "x" << c.available.height();
        EXPECT_EQ(minimumWindowSize(c.available), c.minimum)
            << c.available.width() << "x" << c.available.height();
    }
}

// Each test starts with a shown window whose store has been loaded. A test that needs a restart
// destroys the window and calls startOn() with the same folder, so whatever comes back must have
// come through the store file.
class WindowHabits : public StoredWindowFixture {
protected:
    // The URL opener outlives a test, and some tests put lambdas there that hold references to
    // their own locals. It is put back before the base class destroys the window and waits for the
    // thumbnails, and that base call has to stay.
    void TearDown() override
    {
        host::resetUrlOpener();
        StoredWindowFixture::TearDown();
    }
    Sidebar* sidebar() const { return window->findChild<Sidebar*>(); }
    DesignCanvas* canvas() const { return qobject_cast<DesignCanvas*>(window->canvas()); }
    QRect screenArea() const { return window->screen()->availableGeometry(); }

    // Answers the next "Unsaved Changes" questions with the button at `index`, counting them.
    void answerUnsaved(int index)
    {
        // Counting starts over with each call, so `questions` tells how often the window asked
        // since the latest answerUnsaved().
        questions = 0;
        // The hook answers in place of a dialog and stays installed until it is replaced, so later
        // steps of a test still count through it. The tests use index 0 for Cancel, 1 for Discard
        // and 2 for Save & Leave.
        host::dialogs().choose = [this, index](QWidget*, const host::ChoiceRequest&) {
            ++questions;
            return index;
        };
    }

    // An edit of the design as a user makes one: the first element chosen on the canvas and
    // moved with the arrow key.
    void nudgeFirstElement()
    {
        // The id is copied out before the selection and the key change the document it was read
        // from.
        const std::string id = document.state().design().elements().front().id();
        document.setSelectedElementIds({id});
        canvas()->labelView()->setFocus();
        QTest::keyClick(canvas()->labelView(), Qt::Key_Right);
        // A failed ASSERT leaves only this helper, not the test that called it. The check makes
        // sure that what follows starts from a design with unsaved edits.
        ASSERT_TRUE(session->isDirty());
    }

    void chooseCard(const std::string& id, bool user = false)
    {
        // The card is clicked with the mouse, so its tab must be the one showing. `user` tells a
        // card under My Templates from a built-in one when it is looked up.
        QTest::mouseClick(sidebar()->tabButton(SidebarTab::Templates), Qt::LeftButton);
        TemplateCard* card = sidebar()->templatesTab()->cardFor(id, user);
        ASSERT_NE(card, nullptr) << id;
        QTest::mouseClick(card, Qt::LeftButton);
    }

    int questions = 0;
};

TEST_F(WindowHabits, TheWindowOpensOnTheScreenAndComesBackWhereItWasLeft)
{
    const QRect area = screenArea();
    // The expected sizes come from the functions that the placement test above checks with fixed
    // numbers, so this test holds on a screen of whatever size it runs on.
    EXPECT_EQ(window->size(), firstWindowSize(area));
    EXPECT_TRUE(area.contains(window->frameGeometry().topLeft()));
    EXPECT_EQ(window->minimumSize(), minimumWindowSize(area));

    // The size and place are set by hand so that a window that merely opened with its defaults
    // again would not pass.
    window->resize(1200, 760);
    window->move(area.left() + 40, area.top() + 30);
    // A window system may apply a move and a resize later, so the geometry is read only after a
    // pause.
    QTest::qWait(50);
    const QRect left = window->geometry();
    // Closing hides the window, which the fixture still owns, so its visibility can be asked
    // before it is destroyed.
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier); // Window > Close Window
    EXPECT_FALSE(window->isVisible());
    // The old window is gone before the next start, and startOn() then reopens the same store
    // file, so the geometry below can't be left over in memory.
    window.reset();
    startOn(dir.path());
    EXPECT_EQ(window->geometry().size(), left.size());
    EXPECT_EQ(window->geometry().topLeft(), left.topLeft());

    window->showMaximized();
    QTest::qWait(50);
    ASSERT_TRUE(window->isMaximized());
    // The window is closed while maximized, so the state itself has to be remembered and not only
    // a size.
    window->close();
    window.reset();
    startOn(dir.path());
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(WindowHabits, TheLabelFitsTheCanvasAgainAfterTheWindowChangesSizeUnlessZoomedByHand)
{
    window->resize(1024, 700);
    ASSERT_TRUE(waitFor([&] { return window->width() == 1024; }));
    // The pause gives the canvas time to fit the label at this width; a zoom read too early would
    // make the comparison with the wider window meaningless.
    QTest::qWait(150);
    const double narrow = canvas()->zoom();
    window->resize(1400, 880);
    EXPECT_TRUE(waitFor([&] { return canvas()->zoom() > narrow; })) << narrow;

    // A zoom of the user's own stays as it is.
    QTest::mouseClick(canvas()->findChild<QToolButton*>(QStringLiteral("zoomIn")), Qt::LeftButton);
    // The click on the zoom button makes this zoom the user's own, which from here on takes
    // precedence over fitting.
    const double chosen = canvas()->zoom();
    window->resize(1024, 700);
    // There is no event to wait for when nothing should happen, so the test waits long enough for
    // a wrong refit to show.
    QTest::qWait(200);
    EXPECT_DOUBLE_EQ(canvas()->zoom(), chosen);
}

TEST_F(WindowHabits, ToastsStayOnTheScreenWhenTheWindowReachesPastIt)
{
    const QRect area = screenArea();
    // The corner goes 700 px left of the right edge and 500 px above the bottom. A window of 1440
    // by 900 then reaches about 740 px past the right edge and 400 px past the bottom, so a toast
    // placed by the window's corner alone would be off the screen.
    window->move(area.right() - 700, area.bottom() - 500);
    QTest::qWait(50);
    Toast toast;
    toast.title = QStringLiteral("Template saved to 'My Templates'");
    window->toastArea()->show(toast);
    // The toast area's position is relative to its parent, while `area` is in screen coordinates,
    // so it is mapped before the two are compared.
    const QRect onScreen(window->toastArea()->mapToGlobal(QPoint(0, 0)), window->toastArea()->size());
    EXPECT_TRUE(area.contains(onScreen)) << onScreen.x() << "," << onScreen.y();
}

TEST_F(WindowHabits, AnotherDesignAsksBeforeABuiltInDesignsEditsAreLost)
{
    nudgeFirstElement();
    // A copy, because the document's design is replaced further down and the nudged position is
    // still needed then.
    const Template edited = document.state().design();

    // Cancel keeps the edited design.
    answerUnsaved(0);
    // Cancel must leave the edits unsaved as well as in place, since the next step asks about the
    // same edits again.
    chooseCard("standard");
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(document.state().design().sameValueAs(edited));
    EXPECT_TRUE(session->isDirty());

    // Save & Leave keeps it under My Templates, then opens the chosen design.
    answerUnsaved(2);
    chooseCard("standard");
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(document.state().design().id(), "standard");
    ASSERT_EQ(session->userTemplates().size(), 1u);
    // The kept design has the nudged x, which shows that the edited state was stored and not the
    // built-in design as it ships.
    EXPECT_EQ(session->userTemplates().front().elements().front().x(), edited.elements().front().x());
    EXPECT_FALSE(session->isDirty());

    // Discard drops the edits of a built-in design.
    nudgeFirstElement();
    answerUnsaved(1);
    chooseCard("blank");
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(document.state().design().id(), "blank");
    // The count stays at the one design saved before, so Discard did not quietly store a second.
    EXPECT_EQ(session->userTemplates().size(), 1u);

    // A user design's edits are in its autosave: nothing is asked.
    questions = 0;
    const std::string saved = session->userTemplates().front().id();
    chooseCard(saved, true);
    EXPECT_EQ(document.state().design().id(), saved);
    nudgeFirstElement();
    // nudgeFirstElement() has just asserted that the session is dirty, so being dirty is not
    // enough to ask: for a user design the switch goes ahead. The hook from the last
    // answerUnsaved() is still in place and would count a question.
    chooseCard("standard");
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(document.state().design().id(), "standard");
}

TEST_F(WindowHabits, TheDesignOpenAtQuitComesBackOnItsSheet)
{
    // A built-in design, by its id, on the sheet it had.
    chooseCard("avery-5160-compatible");
    // The sheet is copied now to be compared with what the next start restores.
    const SheetLayout sheet = document.state().sheetLayout();
    // Only the window ends here. The settings and the persistence stay alive, so the block below
    // can read what was remembered.
    window->close();
    window.reset();
    {
        // A fresh document and session on the same settings and persistence play the part of the
        // next start without a second window. The document begins on the start template, so
        // another id proves that the design was reopened.
        EditorDocument next(makeEditorState(startTemplate()));
        EditorSession nextSession(next, persistence.get());
        EXPECT_EQ(reopenRememberedDesign(*settings, nextSession), std::nullopt);
        EXPECT_EQ(next.state().design().id(), "avery-5160-compatible");
        EXPECT_EQ(next.state().sheetLayout().paper.json, sheet.paper.json);
        // Reopening is not an edit: it must neither make the session dirty nor leave an undo step
        // that would lead back to the start template.
        EXPECT_FALSE(nextSession.isDirty());
        EXPECT_FALSE(next.state().canUndo());
    }

    // A user design, by its id.
    startOn(dir.path());
    ASSERT_TRUE(session->saveToMyTemplates(1'700'000'000'000));
    // After the save the document holds the stored design, so this is the id under My Templates
    // and no longer the built-in one.
    const std::string saved = document.state().design().id();
    window->close();
    window.reset();
    {
        EditorDocument next(makeEditorState(startTemplate()));
        EditorSession nextSession(next, persistence.get());
        reopenRememberedDesign(*settings, nextSession);
        EXPECT_EQ(next.state().design().id(), saved);
    }

    // A design that is gone leaves the start design.
    startOn(dir.path());
    ASSERT_TRUE(session->deleteDesign(saved));
    rememberSheetSetup(*settings, document);
    // The setting is written by hand with an id that no design has. reopenRememberedDesign() must
    // then leave `next` on the start template it was made with.
    settings->setValue(QString::fromLatin1(kLastSheetSetupSettingKey),
                       QStringLiteral(R"({"designId":"gone-design","sheet":{}})"));
    EditorDocument next(makeEditorState(startTemplate()));
    EditorSession nextSession(next, persistence.get());
    reopenRememberedDesign(*settings, nextSession);
    EXPECT_EQ(next.state().design().id(), kStartTemplateId);
}

TEST_F(WindowHabits, TheSuccessPromptWaitsForTheExportToastAndForTheUserToPause)
{
    // The prompt has two things to wait for, the 600 ms toast and 300 ms without input, and both
    // are kept short to keep the test quick.
    window->setPromptQuietTime(300);
    Toast exported;
    exported.title = QStringLiteral("File saved");
    exported.actionText = QStringLiteral("Show in Folder");
    exported.durationMs = 600;
    window->toastArea()->show(exported);
    session->setExportDone();
    // The prompt is due as soon as the export is done, but it is only noted as waiting while the
    // toast is up.
    EXPECT_EQ(window->waitingPrompt(), FeedbackMode::Success);
    EXPECT_FALSE(window->feedbackDialog()->isVisible());
    // Input while it waits puts it off again.
    QTest::qWait(400);
    // Shift counts as input, yet types nothing and starts no command, so it changes nothing else
    // in the window.
    QTest::keyClick(window.get(), Qt::Key_Shift);
    QTest::qWait(350);
    EXPECT_FALSE(window->feedbackDialog()->isVisible()) << "shown within the quiet time after a key";
    EXPECT_TRUE(waitFor([&] { return window->feedbackDialog()->isVisible(); }, 3000));
    // When the prompt finally shows, no toast may be left beside it.
    EXPECT_TRUE(window->toastArea()->visibleToasts().empty());
    EXPECT_EQ(window->feedbackDialog()->mode(), FeedbackMode::Success);
    window->feedbackDialog()->reject();
}

TEST_F(WindowHabits, NoPromptWhileADialogIsOpenOrAButtonIsHeld)
{
    // With no quiet time the open dialog is the one thing left to hold the prompt back.
    window->setPromptQuietTime(0);
    QDialog other(window.get());
    // The dialog is modal but opened with show() and not exec(), so the test keeps running while
    // it is open.
    other.setModal(true);
    other.show();
    QTest::qWait(20);
    // The delay is shortened after the dialog is up, so that the idle prompt falls due while it is
    // open.
    window->setIdleDelay(50);
    // This waits until the idle moment has really come; otherwise the check that nothing shows
    // could pass only because it ran too early.
    EXPECT_TRUE(waitFor([&] { return window->idlePromptSpent(); }));
    QTest::qWait(700);
    EXPECT_FALSE(window->feedbackDialog()->isVisible());
    // The prompt was put off and not dropped, so it appears once the other dialog closes.
    EXPECT_EQ(window->waitingPrompt(), FeedbackMode::Help);
    other.close();
    EXPECT_TRUE(waitFor([&] { return window->feedbackDialog()->isVisible(); }, 3000));
    EXPECT_EQ(window->feedbackDialog()->mode(), FeedbackMode::Help);
}

TEST_F(WindowHabits, EnterInTheFeedbackDialogNeverOpensTheBrowser)
{
    QStringList opened;
    // Addresses are collected instead of opened, and true is returned as a browser that opened the
    // page would.
    host::urlOpener() = [&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    };
    window->openFeedback();
    FeedbackDialog* dialog = window->feedbackDialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* tutorials = dialog->findChild<QPushButton*>(QStringLiteral("tutorialsLink"));
    ASSERT_NE(tutorials, nullptr);
    // Qt makes push buttons in a dialog react to Enter when they have the focus, so the link gets
    // the focus to be put to the hardest test. Return and the keypad's Enter are different keys
    // and both are tried.
    tutorials->setFocus();
    QTest::keyClick(tutorials, Qt::Key_Return);
    QTest::keyClick(tutorials, Qt::Key_Enter);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    // Clicked, it opens.
    QTest::mouseClick(tutorials, Qt::LeftButton);
    // The whole list is compared, so the click opened the page once and the keys before it added
    // nothing.
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://tagsmith.app/docs/tutorials")});
    dialog->reject();
}

TEST_F(WindowHabits, AHelpLinkThatCannotOpenSaysSoAndOffersItsAddress)
{
    // False stands for a system on which nothing could open the address.
    host::urlOpener() = [](const QUrl&) { return false; };
    QMenu* help = window->menuBar()->actions().last()->menu();
    // Actions are found by their text, so the result is asserted: a renamed entry fails here and
    // not in a later check.
    const auto trigger = [help](const QString& text) {
        for (QAction* action : help->actions())
            if (action->text() == text) {
                action->trigger();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(trigger(QStringLiteral("Usage Guide")));
    std::vector<Toast> shown = window->toastArea()->visibleToasts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().title, QStringLiteral("No web browser opened the page"));
    EXPECT_EQ(shown.back().description, QStringLiteral("https://tagsmith.app/docs/tutorials"));
    // The toast's action is run as a click on it would, and the clipboard then shows that it
    // copies the address.
    ASSERT_TRUE(window->toastArea()->triggerNewestAction());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("https://tagsmith.app/docs/tutorials"));

    ASSERT_TRUE(trigger(QStringLiteral("Contact Support")));
    // The first toast may still be up, so only the newest, at the back, is looked at.
    shown = window->toastArea()->visibleToasts();
    EXPECT_EQ(shown.back().title, QStringLiteral("No mail program opened the message"));
    EXPECT_TRUE(shown.back().description.contains(QLatin1Char('@')))
        << shown.back().description.toStdString();
    // A person gets the bare mail address to use elsewhere, without the link's scheme.
    EXPECT_FALSE(shown.back().description.contains(QLatin1String("mailto")));
}

TEST_F(WindowHabits, NumberFieldsStepWithUpAndDownAndTheCanvasKeysStayOnTheCanvas)
{
    QTest::mouseClick(sidebar()->tabButton(SidebarTab::Design), Qt::LeftButton);
    // A copy from before the keys, against which each step is measured.
    const TemplateElement before = document.state().design().elements().front();
    document.setSelectedElementIds({before.id()});
    QCoreApplication::processEvents();
    auto* width = window->findChild<QLineEdit*>(QStringLiteral("geometry_w"));
    ASSERT_NE(width, nullptr);
    width->setFocus();
    QTest::keyClick(width, Qt::Key_Up);
    QTest::keyClick(width, Qt::Key_Up);
    const TemplateElement stepped = document.state().design().elements().front();
    // An element's w is a share of the label's width, so the difference is multiplied by the width
    // in millimetres. On a 100 mm label one step of 0.5 mm changes w by 0.005.
    const double mm = document.state().design().width();
    // Two steps of 0.5 mm from the width as the field shows it (to a hundredth of a mm).
    EXPECT_NEAR((stepped.w() - before.w()) * mm, 1.0, 0.01);
    EXPECT_DOUBLE_EQ(stepped.y(), before.y()) << "the arrow moved the element instead";
    // One step back from two leaves 0.5 mm, so Down undoes exactly what one Up did.
    QTest::keyClick(width, Qt::Key_Down);
    EXPECT_NEAR((document.state().design().elements().front().w() - before.w()) * mm, 0.5, 0.01);

    // Delete in the data grid is the grid's; the element stays.
    document.setProducts({ProductRow{Json{{"id", "a"}, {"name", "A"}}}});
    session->openDataManager();
    auto* panel = qobject_cast<DataManagerPanel*>(window->dataManagerSheet()->content());
    ASSERT_NE(panel, nullptr);
    panel->grid()->setFocus();
    // An element was selected above, so a Delete that got through to the canvas would show as a
    // smaller count.
    const std::size_t elements = document.state().design().elements().size();
    QTest::keyClick(panel->grid(), Qt::Key_Delete);
    EXPECT_EQ(document.state().design().elements().size(), elements);
    session->setDataManagerOpen(false);

    // On the canvas the arrow moves the selection.
    canvas()->labelView()->setFocus();
    const double x = document.state().design().elements().front().x();
    QTest::keyClick(canvas()->labelView(), Qt::Key_Right);
    EXPECT_GT(document.state().design().elements().front().x(), x);
}

TEST_F(WindowHabits, DesktopShortcutsAndMenus)
{
    // F1: the guide.
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(session->sidebarTab(), SidebarTab::Guide);

    // Ctrl+E: Export PDF, which asks where to save.
    int asked = 0;
    // An empty answer is what a cancelled save dialog gives, so the test can count the question
    // without a file being written.
    host::dialogs().saveFile = [&asked](QWidget*, const host::SaveFileRequest&) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    };
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return asked == 1 || !session->exporting(); }));
    EXPECT_TRUE(waitFor([&] { return asked == 1; })) << "Ctrl+E did not start the export";

    // File > Import Data…: the data manager opens on its file chooser.
    int chooser = 0;
    host::dialogs().openFiles = [&chooser](QWidget*, const host::OpenFileRequest&) {
        ++chooser;
        return QStringList{};
    };
    QMenu* file = window->menuBar()->actions().front()->menu();
    QAction* importData = nullptr;
    for (QAction* action : file->actions())
        if (action->text() == QStringLiteral("Import Data…"))
            importData = action;
    ASSERT_NE(importData, nullptr);
    importData->trigger();
    // There is no wait before this check: the chooser has to be asked before trigger() returns. It
    // answers with no files, and the data manager must be open all the same.
    EXPECT_EQ(chooser, 1);
    EXPECT_TRUE(session->dataManagerOpen());
    session->setDataManagerOpen(false);

    // Window > Close Window is there, with Ctrl+W.
    QMenu* windowMenu = window->menuBar()->actions().at(3)->menu();
    bool closeInWindowMenu = false;
    // The text and the shortcut must belong to the same action, and one such action is enough.
    for (QAction* action : windowMenu->actions())
        closeInWindowMenu =
            closeInWindowMenu || (action->text() == QStringLiteral("Close Window") &&
                                  action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
    EXPECT_TRUE(closeInWindowMenu);

    // Edit > Select All on the canvas.
    canvas()->labelView()->setFocus();
    QTest::keyClick(canvas()->labelView(), Qt::Key_A, Qt::ControlModifier);
    // The canvas has the focus, so Ctrl+A selects elements, and equal counts mean that none was
    // left out.
    EXPECT_EQ(document.state().ui().selectedElementIds.size(), document.state().design().elements().size());
}

} // namespace
} // namespace tagsmith::ui::testing
