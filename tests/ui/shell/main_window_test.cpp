/*
 * Runs the whole main window on the fixture's document, session and locale, and checks how they
 * and the user's input show up in it. Tests change the document or session directly, or click,
 * type, drop and close as a user would, then read back step states, texts, visibility and saved
 * data. Questions that would open a dialog are answered through a replaced hook, which also
 * records them. Effects that are animated, delayed or run in the background are awaited with
 * waitFor(); the others must be there as soon as the call returns.
 */
#include "ui/ui_fixture.h"

#include "core/key_value_store.h"
#include "editor/persistence.h"
#include "i18n/message_catalog.h"
#include "ui/canvas/design_canvas.h"
#include "ui/canvas/label_view.h"
#include "ui/common/toast_area.h"
#include "ui/feedback/feedback_dialog.h"
#include "ui/preview/sheet_preview.h"
#include "ui/shell/data_manager_sheet.h"
#include "ui/shell/main_window.h"
#include "ui/shell/step_bar.h"
#include "ui/shell/tour_overlay.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

// Rows differ by id alone: someRows(3) gives r0, r1 and r2. A count of 0 gives an empty list.
ProductList someRows(int count)
{
    ProductList list;
    for (int i = 0; i < count; ++i)
        list.push_back(ProductRow{Json{{"id", "r" + std::to_string(i)}, {"name", "Item"}, {"sku", "123"}}});
    return list;
}

class MainWindowTest : public UiFixture {
protected:
    MainWindowTest() : window(services())
    {
        window.show();
        // EXPECT rather than ASSERT, because the ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    StepState state(WorkflowStep step) { return window.stepBar()->stepButton(step)->state(); }
    void click(WorkflowStep step) { QTest::mouseClick(window.stepBar()->stepButton(step), Qt::LeftButton); }

    // Answers the next "Unsaved Changes" question with the button at `index`.
    void answerUnsaved(int index)
    {
        // The hook stays in place for later questions until it is replaced, and `asked` keeps
        // growing, so a test that counts questions has to clear it in between. The index is the
        // position in request.buttons: 0 Cancel, 1 Discard Changes, 2 Save & Leave.
        host::dialogs().choose = [this, index](QWidget*, const host::ChoiceRequest& request) {
            asked.push_back(request);
            return index;
        };
    }

    MainWindow window;
    std::vector<host::ChoiceRequest> asked;
};

TEST_F(MainWindowTest, FirstStartShowsTheWindowAndTheDesignStep)
{
    // Qt shows its mark for unsaved changes in place of [*]; windowTitle() returns the placeholder
    // as it was set.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Standard Address Label[*] \u2014 Tagsmith"));
    // On the tests' 1920 × 1080 screen.
    EXPECT_EQ(window.size(), QSize(1440, 900));
    EXPECT_EQ(window.minimumSize(), QSize(1024, 700));
    EXPECT_EQ(state(WorkflowStep::Data), StepState::Pending);
    EXPECT_EQ(state(WorkflowStep::Design), StepState::Active);
    EXPECT_EQ(state(WorkflowStep::PrintLayout), StepState::Pending);
    EXPECT_EQ(state(WorkflowStep::Export), StepState::Pending);
    EXPECT_EQ(window.stepBar()->stepButton(WorkflowStep::Data)->toolTip(), "Import your label data");
    EXPECT_EQ(qobject_cast<QStackedWidget*>(window.mainArea())->currentWidget(), window.canvas());
    // The sidebar takes 40 % of the width.
    EXPECT_EQ(window.sidebar()->width(), 576);
}

TEST_F(MainWindowTest, StepsFollowAWholeJob)
{
    document.setProducts(someRows(3));
    EXPECT_EQ(state(WorkflowStep::Data), StepState::Completed);
    EXPECT_EQ(window.stepBar()->stepButton(WorkflowStep::Data)->toolTip(), "3 items ready");

    click(WorkflowStep::Data);
    EXPECT_EQ(state(WorkflowStep::Data), StepState::Active);
    DataManagerSheet* sheet = window.dataManagerSheet();
    EXPECT_TRUE(sheet->isVisible());
    // The sheet rises to 85 % of the height, standing on the bottom edge.
    EXPECT_TRUE(waitFor([&] { return sheet->geometry().bottom() == window.centralWidget()->height() - 1; }));
    // The cast drops the fraction: a central widget 855 high would give 726.75 and so 726.
    EXPECT_EQ(sheet->height(), int(window.centralWidget()->height() * 0.85));
    // The main area is mapped into the central widget's coordinates, the ones the sheet's x() is
    // compared in.
    EXPECT_EQ(sheet->x(), window.mainArea()->mapTo(window.centralWidget(), QPoint(0, 0)).x());
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(session.dataManagerOpen());

    click(WorkflowStep::Design);
    EXPECT_EQ(state(WorkflowStep::Design), StepState::Active);
    EXPECT_EQ(state(WorkflowStep::Data), StepState::Completed);

    click(WorkflowStep::PrintLayout);
    EXPECT_EQ(state(WorkflowStep::PrintLayout), StepState::Active);
    EXPECT_EQ(state(WorkflowStep::Design), StepState::Completed);
    EXPECT_EQ(qobject_cast<QStackedWidget*>(window.mainArea())->currentWidget(), window.preview());

    StepButton* exportStep = window.stepBar()->stepButton(WorkflowStep::Export);
    session.setExporting(true);
    session.setExportProgress(40);
    EXPECT_EQ(state(WorkflowStep::Export), StepState::Active);
    EXPECT_EQ(exportStep->text(), "Generating 40%...");
    EXPECT_EQ(exportStep->toolTip(), "Generating 40%...");
    EXPECT_FALSE(exportStep->isEnabled());
    // Done is reported before exporting is switched off. Afterwards the button can be used again
    // and its step counts as Completed, while Print Layout stays Active because it is still the
    // view on screen.
    session.setExportDone();
    session.setExporting(false);
    EXPECT_EQ(exportStep->text(), "Export PDF");
    EXPECT_TRUE(exportStep->isEnabled());
    EXPECT_EQ(state(WorkflowStep::Export), StepState::Completed);
    EXPECT_EQ(state(WorkflowStep::PrintLayout), StepState::Active);
}

TEST_F(MainWindowTest, ADataFileDroppedOnTheWindowIsImported)
{
    QTemporaryDir folder;
    QFile csv(folder.filePath(QStringLiteral("dropped.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("Product Name,Price\nDesk,120\nLamp,35\n");
    // Closing writes out the buffered text; the import has to find both rows on disk.
    csv.close();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(csv.fileName())});
    QMimeData text;
    // notes.txt is never created, so the refusal cannot come from anything read out of it.
    text.setUrls({QUrl::fromLocalFile(folder.filePath(QStringLiteral("notes.txt")))});

    // Dropped over the design area, which takes no files itself: the window takes it.
    const QPoint at = window.mainArea()->mapTo(&window, window.mainArea()->rect().center());
    EXPECT_FALSE(dropOn(&window, at, text));
    ASSERT_TRUE(dropOn(&window, at, mime));

    EXPECT_TRUE(session.dataManagerOpen());
    // The import finishes later than the drop. The header line is not counted as a product, and
    // its "Product Name" column ends up in the field "name".
    ASSERT_TRUE(waitFor([&] { return document.state().products().size() == 2; }));
    EXPECT_EQ(document.state().products().front().value("name"), "Desk");
}

TEST_F(MainWindowTest, CancelOnUnsavedChangesKeepsTheWindowAndTheEdit)
{
    document.updateTemplate(Json{{"name", "Edited"}}, EditStep::Change);
    ASSERT_TRUE(session.isDirty());
    answerUnsaved(0);
    // close() returns false when the window refuses the close event.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Unsaved Changes");
    EXPECT_EQ(asked[0].buttons, (QStringList{"Cancel", "Discard Changes", "Save & Leave"}));
    EXPECT_EQ(document.state().design().name(), "Edited");
    EXPECT_TRUE(session.isDirty());

    // Nothing to ask once the design is saved.
    answerUnsaved(1);
    // Discard Changes clears the dirty mark but does not roll the document back: the name is still
    // "Edited". That is why the next close has nothing to ask.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(session.isDirty());
    EXPECT_EQ(document.state().design().name(), "Edited");
    window.show();
    // Two questions have been recorded by now; without clearing them the check for an empty list
    // would fail.
    asked.clear();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(asked.empty());
}

TEST_F(MainWindowTest, SaveAndLeaveSavesABuiltInDesignAsACopy)
{
    const std::string builtInName = document.state().design().name();
    // The name is left at the built-in one and just the width changes, so the " (Copy)" in the
    // saved name must come from saving.
    document.updateTemplate(Json{{"name", builtInName}, {"width", 70}}, EditStep::Change);
    answerUnsaved(2);
    EXPECT_TRUE(window.close());
    ASSERT_EQ(session.userTemplates().size(), 1u);
    const Template& saved = session.userTemplates().front();
    EXPECT_EQ(saved.name(), builtInName + " (Copy)");
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    EXPECT_EQ(saved.id().rfind("custom-", 0), 0u);
    EXPECT_EQ(document.state().design().id(), saved.id());
    EXPECT_FALSE(session.isDirty());
}

TEST_F(MainWindowTest, ChoosingALanguageRelabelsTheWindowAtOnce)
{
    QAction* german = nullptr;
    // The entry is looked up by the language code in its data, independent of the label shown.
    for (QAction* action : window.languageMenu()->actions())
        if (action->data().toString() == "de")
            german = action;
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->text(), "Deutsch");
    // actions() also counts separators, so adding one changes this number just as a new language
    // does.
    EXPECT_EQ(window.languageMenu()->actions().size(), 19);
    german->trigger();
    EXPECT_EQ(locale.locale(), "de");
    EXPECT_TRUE(german->isChecked());
    EXPECT_EQ(window.stepBar()->stepButton(WorkflowStep::Data)->text(),
              lookupText("de", "editor.actions.edit_data", u"Edit Data"));
    // Without this, the comparison above would also pass if both sides were still English.
    EXPECT_NE(window.stepBar()->stepButton(WorkflowStep::Data)->text(), "Edit Data");
    EXPECT_EQ(window.menuBar()->actions().front()->text(), "&Datei");
    EXPECT_EQ(window.languageMenu()->title(), "Sprache");
}

TEST_F(MainWindowTest, TheTourWalksTheFiveStopsAndCloses)
{
    // Starting from the sheet view shows that the tour itself switches back to the single label.
    document.setViewMode(ViewMode::Sheet);
    window.startTour();
    EXPECT_EQ(document.state().ui().viewMode, ViewMode::Single);
    EXPECT_TRUE(waitFor([&] { return window.tour() && window.tour()->isVisible(); }));
    TourOverlay* tour = window.tour();
    EXPECT_EQ(tour->progressText(), "1 / 5");
    EXPECT_EQ(tour->currentTitle(), "Templates");
    // Relies on the order of the overlay's child buttons: the second one found must be the one
    // that moves forward.
    auto* next = tour->findChildren<QPushButton*>().at(1);
    // Four clicks, for i = 2 to 5, lead from "1 / 5" to "5 / 5".
    for (int i = 2; i <= 5; ++i)
        QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(tour->progressText(), "5 / 5");
    EXPECT_EQ(tour->currentTitle(), "Print PDF");
    QTest::keyClick(tour, Qt::Key_Left);
    EXPECT_EQ(tour->progressText(), "4 / 5");
    QTest::keyClick(tour, Qt::Key_Escape);
    // Once this holds the overlay is gone, and the local `tour` pointer must not be used again.
    EXPECT_TRUE(waitFor([&] { return !window.tour(); }));
}

TEST_F(MainWindowTest, AnExportOffersTheSuccessPromptOncePerWindow)
{
    window.setPromptQuietTime(0);
    session.setExportDone();
    EXPECT_TRUE(window.feedbackDialog()->isVisible());
    EXPECT_EQ(window.feedbackDialog()->mode(), FeedbackMode::Success);
    // The first prompt has to be closed here, or the last check would see it instead of a second
    // one.
    window.feedbackDialog()->reject();
    session.setExportDone();
    EXPECT_FALSE(window.feedbackDialog()->isVisible());
}

// Two starts of the window on one store file: the idle prompt shows after the idle delay,
// and not again in the next run within a day.
TEST(MainWindowPrompts, TheIdlePromptHonoursItsWindowAcrossARestart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    // `shown` is what the run expects: the dialog appears in the first round and stays away in the
    // second.
    for (const bool shown : {true, false}) {
        // Everything is built anew in each round, so the file alone carries over what the first
        // run remembered. The window is declared last and destroyed first, before the objects it
        // was given.
        LocalSettings settings(path);
        KeyValueStore store(path);
        LocaleController locale(std::nullopt, [](const QString&) { return Status(Done{}); });
        EditorDocument document(makeEditorState(startTemplate()));
        EditorSession session(document, nullptr);
        MainWindow window(EditorServices{document, session, locale, &store, &settings, nullptr});
        window.show();
        window.setPromptQuietTime(0);
        window.setIdleDelay(400);
        // A key press restarts the wait.
        QTest::qWait(250);
        // The two waits add up to 500, past the delay of 400. Counted from this key press at about
        // 250, the prompt is due at about 650, so it must still be unspent at the check.
        QTest::keyClick(&window, Qt::Key_Shift);
        QTest::qWait(250);
        EXPECT_FALSE(window.idlePromptSpent());
        // Turns true in both runs, even when the dialog is held back; the visibility check below
        // tells them apart.
        EXPECT_TRUE(waitFor([&] { return window.idlePromptSpent(); }));
        EXPECT_EQ(window.feedbackDialog()->isVisible(), shown);
        if (shown) {
            EXPECT_EQ(window.feedbackDialog()->mode(), FeedbackMode::Help);
        }
        window.feedbackDialog()->reject();
        EXPECT_TRUE(settings.value("last_feedback_shown_help").has_value());
    }
}

TEST_F(MainWindowTest, CtrlPlusMinusZeroAndNineZoomTheViewOnScreen)
{
    auto* canvas = qobject_cast<DesignCanvas*>(window.canvas());
    auto* preview = qobject_cast<SheetPreview*>(window.preview());
    ASSERT_TRUE(canvas && preview);
    window.activateWindow();
    // Qt reports a focus widget just for an active window, and the keys below are sent to that
    // widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    canvas->labelView()->setFocus();
    const auto keys = [&](int key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key(key),
                        Qt::ControlModifier);
    };
    keys(Qt::Key_0);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1);
    keys(Qt::Key_Plus);
    // One step is a factor of 1.2: 1 becomes 1.2, then 1.44, and one step back gives 1.2 again.
    // The equals key zooms in like plus.
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1.2);
    keys(Qt::Key_Equal);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1.44);
    keys(Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1.2);
    keys(Qt::Key_9);
    // The result depends on the space available, so the test asks just for a change from 1.2.
    EXPECT_NE(canvas->zoom(), 1.2);

    // In the Print Layout step the same keys zoom the sheet; the canvas keeps its zoom.
    click(WorkflowStep::PrintLayout);
    // Read after the step change, so that a difference at the end can come from the key presses
    // alone.
    const double canvasZoom = canvas->zoom();
    preview->setFocus();
    keys(Qt::Key_0);
    EXPECT_EQ(preview->zoomText(), QStringLiteral("100%"));
    keys(Qt::Key_Plus);
    EXPECT_EQ(preview->zoomText(), QStringLiteral("120%"));
    keys(Qt::Key_9);
    EXPECT_TRUE(preview->zoomState().fitMode);
    EXPECT_EQ(canvas->zoom(), canvasZoom);
}

} // namespace
} // namespace tagsmith::ui::testing
