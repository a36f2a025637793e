/*
 * Exercises an EditorSession over a real store file: workflow steps, saving and deleting designs,
 * switching designs, the preview page and elements added from the panel. ProgramRun stands for one
 * start of the program; destroying it and building another on the same path stands for a restart.
 * The document is not linked to the autosaves here, so the tests save through the session.
 */
#include "catalog/template_catalog.h"
#include "editor/editor_session.h"
#include "editor/persistence.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// One start of the program on a store file: the document on the start design, the user's
// designs restored, the session over both.
struct ProgramRun {
    // Members are built in the order they are declared, not in the order of this list, and
    // destroyed in reverse. The session comes last because it is given the document and the
    // persistence.
    explicit ProgramRun(const QString& path)
        : store(path), settings(path), persistence(store, settings),
          document(makeEditorState(startTemplate())), session(document, &persistence)
    {
        persistence.designChanged(document.state().design());
        persistence.restore();
    }
    KeyValueStore store;
    LocalSettings settings;
    Persistence persistence;
    EditorDocument document;
    EditorSession session;
};

ProductList rows(int count)
{
    ProductList list;
    for (int i = 0; i < count; ++i)
        list.push_back(ProductRow{Json{{"id", "r" + std::to_string(i)}, {"name", "Item"}}});
    return list;
}

// GoogleTest builds a new fixture for each test, so each gets an empty directory of its own, which
// QTemporaryDir removes at the end.
class EditorSessionTest : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath("keyval-store.sqlite"); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(EditorSessionTest, FirstStartShowsTheDesignStepActiveAndTheDataStepPending)
{
    ProgramRun run(path());
    EXPECT_EQ(run.document.state().design().id(), "address-standard");
    EXPECT_FALSE(run.session.isDirty());
    EXPECT_EQ(run.session.stepState(WorkflowStep::Data), StepState::Pending);
    EXPECT_EQ(run.session.stepState(WorkflowStep::Design), StepState::Active);
    EXPECT_EQ(run.session.stepState(WorkflowStep::PrintLayout), StepState::Pending);
    EXPECT_EQ(run.session.stepState(WorkflowStep::Export), StepState::Pending);
}

TEST_F(EditorSessionTest, StepsFollowAWholeJob)
{
    ProgramRun run(path());
    run.session.openDataManager();
    EXPECT_EQ(run.session.activeStep(), WorkflowStep::Data);
    run.document.setProducts(rows(3));
    // Rows alone complete the step, even with the data manager still open.
    EXPECT_TRUE(run.session.stepCompleted(WorkflowStep::Data));
    run.session.showDesign();
    EXPECT_EQ(run.session.activeStep(), WorkflowStep::Design);
    EXPECT_FALSE(run.session.dataManagerOpen());
    run.session.showPrintLayout();
    EXPECT_EQ(run.session.activeStep(), WorkflowStep::PrintLayout);
    EXPECT_EQ(run.session.stepState(WorkflowStep::Design), StepState::Completed);
    run.session.setExporting(true);
    EXPECT_EQ(run.session.activeStep(), WorkflowStep::Export);
    // The export step is active only while exporting. Being done is set separately, and the print
    // layout is then the active step again.
    run.session.setExporting(false);
    run.session.setExportDone();
    EXPECT_EQ(run.session.stepState(WorkflowStep::Export), StepState::Completed);
    EXPECT_EQ(run.session.stepState(WorkflowStep::PrintLayout), StepState::Active);
    // The template list belongs to no step, so the optional is empty.
    run.session.showTemplates();
    EXPECT_FALSE(run.session.activeStep().has_value());
}

TEST_F(EditorSessionTest, SavingAnEditedBuiltInDesignSwitchesToItsCopyAndSurvivesARestart)
{
    std::string copyId;
    {
        ProgramRun run(path());
        run.document.updateTemplate(Json{{"name", "Edited"}}, EditStep::Change);
        EXPECT_TRUE(run.session.isDirty());
        // Counted after the edit, so the one extra step below is the switch to the copy.
        const std::size_t undoSteps = run.document.state().history().past.size();
        // The number passed in becomes the end of the new id, which makes the id predictable here.
        ASSERT_TRUE(run.session.saveCurrentDesign(1767995657016).ok());
        copyId = run.document.state().design().id();
        EXPECT_EQ(copyId, "custom-1767995657016");
        EXPECT_EQ(run.document.state().design().name(), "Edited (Copy)");
        EXPECT_EQ(run.document.state().history().past.size(), undoSteps + 1);
        EXPECT_FALSE(run.session.isDirty());
        ASSERT_EQ(run.session.userTemplates().size(), 1u);
    }
    // The first run ended with its block, so this one can know the design only from the file.
    ProgramRun again(path());
    ASSERT_EQ(again.session.userTemplates().size(), 1u);
    EXPECT_EQ(again.session.userTemplates().front().id(), copyId);
}

TEST_F(EditorSessionTest, DeletingTheCurrentSavedDesignFallsBackToTheFirstBuiltInOneAsSaved)
{
    ProgramRun run(path());
    // Even an unedited built-in design is saved as a new one, here custom-1000.
    ASSERT_TRUE(run.session.saveCurrentDesign(1000).ok());
    ASSERT_EQ(run.document.state().design().id(), "custom-1000");
    ASSERT_TRUE(run.session.deleteDesign("custom-1000").ok());
    EXPECT_EQ(run.document.state().design().id(), "address-standard");
    EXPECT_TRUE(run.session.userTemplates().empty());
    EXPECT_FALSE(run.session.isDirty());
}

TEST_F(EditorSessionTest, ADesignFromThePrintSettingsKeepsTheSheetView)
{
    ProgramRun run(path());
    run.session.showPrintLayout();
    // The second argument keeps the current view; the call without it further down goes back to
    // the single label.
    run.session.requestDesign("avery-5160-compatible", true);
    EXPECT_EQ(run.document.state().ui().viewMode, ViewMode::Sheet);
    run.session.showTemplates();
    run.session.requestDesign("standard");
    EXPECT_EQ(run.document.state().ui().viewMode, ViewMode::Single);
    EXPECT_EQ(run.document.state().design().id(), "standard");
    EXPECT_FALSE(run.session.isDirty());
}

TEST_F(EditorSessionTest, ThePreviewPageStaysBelowThePageCountWhenRowsShrink)
{
    ProgramRun run(path());
    run.document.setProducts(rows(30 * 25));
    run.session.setPreviewPage(24);
    // Pages count from 0. At 30 labels a sheet, 750 rows give 25 pages and page 24 is the last;
    // the smaller value covers a design with more slots.
    const int last = int(run.document.pageCount() - 1);
    EXPECT_EQ(run.session.previewPage(), std::min(24, last));
    // Only the document is changed here, so the session has to follow it by itself to pull the
    // page back.
    run.document.setProducts(rows(1));
    EXPECT_EQ(run.session.previewPage(), 0);
}

TEST_F(EditorSessionTest, PanelElementsGetTheirDefaultsAndOneUndoStep)
{
    ProgramRun run(path());
    const std::size_t before = run.document.state().history().past.size();
    run.session.addElementFromPanel("barcode", {}, 42);
    // Kept in a local because `added` refers into it.
    const auto elements = run.document.state().design().elements();
    const TemplateElement& added = elements.back();
    EXPECT_EQ(added.id(), "barcode-42");
    EXPECT_EQ(added.staticText(), "12345678");
    EXPECT_EQ(added.field(), std::nullopt);
    EXPECT_EQ(added.barcodeFormat(), "code128");
    EXPECT_EQ(added.style().textAlign(), "center");
    // Sizes are fractions of the label: the default barcode is 30 mm wide, and the next check puts
    // its middle at half the label's width.
    EXPECT_NEAR(added.w(), 30 / run.document.state().design().width(), 1e-9);
    EXPECT_NEAR(added.x() + added.w() / 2, 0.5, 1e-9);
    EXPECT_EQ(run.document.state().ui().selectedElementId, "barcode-42");
    EXPECT_EQ(run.document.state().history().past.size(), before + 1);
    EXPECT_EQ(run.session.sidebarTab(), SidebarTab::Design);
}
