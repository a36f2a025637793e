#include "catalog/template_catalog.h"
#include "editor/editor_session.h"
#include "editor/persistence.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// One start of the program as the window runs it: stores on a file, the document linked to
// the autosaves (row writes on the writer thread), the start-up restore.
struct Start {
    explicit Start(const QString& path)
        : store(path), settings(path), persistence(store, settings),
          document(makeEditorState(startTemplate())), session(document, &persistence)
    {
        persistence.setBackgroundWrites(true);
        linkPersistence(document, persistence);
        persistence.restore();
        // The stores are read off the window's thread; the window shows meanwhile.
        QElapsedTimer clock;
        clock.start();
        while (!persistence.loadFinished() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    KeyValueStore store;
    LocalSettings settings;
    Persistence persistence;
    EditorDocument document;
    EditorSession session;
};

TEST(EditorRestart, ChangesMadeJustBeforeQuittingAreThereAtTheNextStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    {
        Start first(path);
        ASSERT_TRUE(first.session.saveCurrentDesign(1000));
        first.document.setProducts({ProductRow{Json{{"id", "a"}, {"name", "Apples"}}}});
        first.document.updateTemplate(Json{{"name", "Shelf tags"}}, EditStep::Change);
        // Quit well inside the autosave delay: the flush at quit writes both.
        EXPECT_TRUE(first.persistence.hasPendingWrites());
        first.persistence.flush();
    }
    Start second(path);
    ASSERT_EQ(second.document.state().products().size(), 1u);
    EXPECT_EQ(second.document.state().products()[0].value("name"), "Apples");
    ASSERT_EQ(second.session.userTemplates().size(), 1u);
    EXPECT_EQ(second.session.userTemplates()[0].name(), "Shelf tags");
}

TEST(EditorRestart, LeavingDecidesBySaveDiscardOrCancel)
{
    QTemporaryDir dir;
    Start start(dir.filePath("keyval-store.sqlite"));
    start.document.updateTemplate(Json{{"name", "Edited"}}, EditStep::Change);
    EXPECT_FALSE(resolveLeave(start.session, LeaveChoice::Cancel, 1)->mayLeave);
    EXPECT_TRUE(start.session.isDirty());
    EXPECT_TRUE(resolveLeave(start.session, LeaveChoice::Discard, 1)->mayLeave);
    EXPECT_FALSE(start.session.isDirty());
    EXPECT_TRUE(start.session.userTemplates().empty());
    start.document.updateTemplate(Json{{"name", "Edited again"}}, EditStep::Change);
    EXPECT_TRUE(resolveLeave(start.session, LeaveChoice::SaveAndLeave, 2)->mayLeave);
    ASSERT_EQ(start.session.userTemplates().size(), 1u);
    EXPECT_EQ(start.session.userTemplates()[0].name(), "Edited again (Copy)");
}

} // namespace
