/*
 * Follows a design through its file: saved, read back, opened, edited and saved again, with real
 * files in a temporary directory. Reading and opening are separate calls: readDesignFile turns a
 * path into a DesignFile, and the session then puts that into the document and remembers the path.
 * While that link exists, saveCurrentDesign writes to the file; choosing another design, starting
 * a new one or saving to My Templates ends it. The last tests cover what is remembered between
 * runs in LocalSettings: the recent files and the sheet setup.
 */
#include "catalog/template_catalog.h"
#include "core/file_replace.h"
#include "editor/design_file_document.h"
#include "editor/editor_session.h"
#include "editor/persistence.h"
#include "editor/remembered_work.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when this returns, so the bytes are on hand for the next reader. A failed
// ASSERT leaves only this helper; the calling test is marked failed but runs on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unknown id yields the start design instead of failing, so a test using this should check the
// id or something particular to the design.
Template builtIn(const std::string& id)
{
    for (const Template& design : systemTemplates())
        if (design.id() == id)
            return design;
    return startTemplate();
}

// A window's worth of editor without the window: the document and the session over it.
struct Editor {
    // The document is declared before the session because the session works on it: it is built
    // first and destroyed last. The null pointer stands where a Persistence would go, so nothing
    // here is kept in My Templates.
    Editor() : document(makeEditorState(startTemplate())), session(document, nullptr) {}
    EditorDocument document;
    EditorSession session;
};

// Each test gets its own directory, removed with the fixture, so file names can repeat between
// tests.
class DesignFileSession : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

} // namespace

// Every built-in design, on its own sheet with print choices set, saved and opened in another
// editor comes back as the same design text and the same sheet setup; saving it again writes
// the same bytes.
TEST_F(DesignFileSession, EveryBuiltInDesignComesBackFromItsFile)
{
    // One path serves every design in the loop, so from the second round on each save also
    // replaces an existing file.
    const QString file = path("label.tagsmith");
    for (const Template& design : systemTemplates()) {
        Editor saving;
        saving.document.setTemplate(design, EditStep::Change);
        // Slot, quantity and cut marks are set to values of their own so that the comparisons
        // below would notice if the file lost them.
        saving.document.setStartSlot(3);
        saving.document.setPrintQuantity(4);
        saving.document.setCutMarks("full");
        ASSERT_TRUE(saving.session.saveDesignFile(file).ok()) << design.id();
        EXPECT_FALSE(saving.session.isDirty()) << design.id();

        // A second editor starts from the start design, so whatever matches afterwards must have
        // come through the file.
        Editor opening;
        const auto read = readDesignFile(file);
        ASSERT_TRUE(read.ok()) << design.id() << ": " << read.error().message.toStdString();
        ASSERT_TRUE(opening.session.openDesignFile(file, *read).ok()) << design.id();
        EXPECT_EQ(opening.document.state().design().json().dump(), design.json().dump()) << design.id();
        EXPECT_EQ(sheetSetupOf(opening.document).json.dump(), sheetSetupOf(saving.document).json.dump())
            << design.id();
        EXPECT_EQ(opening.document.printChoices(), saving.document.printChoices()) << design.id();
        // Opening sets the point that later changes are measured against, so a design just opened
        // counts as unchanged.
        EXPECT_FALSE(opening.session.isDirty()) << design.id();

        // Taken before the second save, which writes to the same path.
        const QByteArray first = readAll(file);
        ASSERT_TRUE(opening.session.saveDesignFile(file).ok());
        EXPECT_EQ(readAll(file), first) << design.id();
    }
}

TEST_F(DesignFileSession, UnknownFieldsSurviveOpeningAndSaving)
{
    // There is an unfamiliar field at each level: madeBy at the top, glow in an element,
    // futureField in the design, printerProfile in the sheet and refresh in the source.
    Json record{{"format", "tagsmith-design"},
                {"version", 1},
                {"madeBy", Json{{"tool", "catalogue script"}}},
                {"design", Json{{"id", "shelf"},
                                {"name", "Shelf"},
                                {"width", 60},
                                {"height", 40},
                                {"elements", Json::array({Json{{"id", "t"},
                                                               {"type", "text"},
                                                               {"x", 0},
                                                               {"y", 0},
                                                               {"w", 1},
                                                               {"h", 1},
                                                               {"style", Json::object()},
                                                               {"glow", 3}}})},
                                {"futureField", Json::array({1, 2})}}},
                {"sheet", Json{{"paper", Json{{"size", "A4"}, {"width", 210}, {"height", 297}}},
                               {"printerProfile", "shop"}}},
                {"source", Json{{"url", "https://example.org/rows.csv"}, {"refresh", "daily"}}}};
    const QString file = path("shelf.tagsmith");
    writeAll(file, QByteArray::fromStdString(record.dump(2)));

    Editor editor;
    ASSERT_TRUE(editor.session.openDesignFile(file, readDesignFile(file).value()).ok());
    // A change to the sheet alone, so that the design in the saved file can be compared whole with
    // the original.
    editor.document.setPrintQuantity(2);
    ASSERT_TRUE(editor.session.isDirty());
    ASSERT_TRUE(editor.session.saveCurrentDesign(0).ok());
    EXPECT_FALSE(editor.session.isDirty());

    const Json saved = Json::parse(readAll(file).toStdString());
    EXPECT_EQ(saved.at("madeBy"), record.at("madeBy"));
    // Comparing the whole design covers glow and futureField, along with the fields the editor
    // knows.
    EXPECT_EQ(saved.at("design"), record.at("design"));
    EXPECT_EQ(saved.at("sheet").at("printerProfile"), "shop");
    EXPECT_EQ(saved.at("sheet").at("copies"), 2);
    EXPECT_EQ(saved.at("source").at("refresh"), "daily");
    // Rows are left out of the file unless the session is told to include them.
    EXPECT_FALSE(saved.contains("rows"));
}

TEST_F(DesignFileSession, UnsavedCoversTheSheetTheSourceAndIncludedRows)
{
    Editor editor;
    const QString file = path("a.tagsmith");
    ASSERT_TRUE(editor.session.saveDesignFile(file).ok());
    ASSERT_EQ(editor.session.designFile()->path, file);

    // Marks the state as saved after each change, so that every case starts unchanged and its
    // answer comes from its own change alone.
    const auto dirtyAfter = [&](const std::function<void()>& change) {
        change();
        const bool dirty = editor.session.isDirty();
        editor.session.markSaved();
        return dirty;
    };
    EXPECT_TRUE(dirtyAfter([&] { editor.document.setStartSlot(5); }));
    EXPECT_TRUE(dirtyAfter([&] {
        editor.document.updatePaper(Json{{"size", "A4"}, {"width", 210}, {"height", 297}});
    }));
    EXPECT_TRUE(
        dirtyAfter([&] { editor.document.setDataSource(webDataSource("https://example.org/a.csv")); }));
    // Rows count only once the file carries them.
    EXPECT_FALSE(dirtyAfter([&] { editor.document.setProducts({ProductRow{Json{{"id", "1"}}}}); }));
    // Turning this on is itself an unsaved change, since the file would now have to carry rows it
    // does not yet hold.
    editor.session.setIncludeRows(true);
    EXPECT_TRUE(editor.session.isDirty());
    editor.session.markSaved();
    EXPECT_TRUE(dirtyAfter([&] { editor.document.setProducts({ProductRow{Json{{"id", "2"}}}}); }));

    ASSERT_TRUE(editor.session.saveCurrentDesign(0).ok());
    const Json saved = Json::parse(readAll(file).toStdString());
    ASSERT_TRUE(saved.contains("rows"));
    // The rows written are those held at the time of saving: the second set, not the first.
    EXPECT_EQ(saved.at("rows").at(0).at("id"), "2");
}

TEST_F(DesignFileSession, AFailedWriteLeavesTheDesignUnsavedAndTheFileAsItWas)
{
    Editor editor;
    const QString file = path("kept.tagsmith");
    ASSERT_TRUE(editor.session.saveDesignFile(file).ok());
    const QByteArray before = readAll(file);
    editor.document.updateTemplate(Json{{"name", "Edited"}}, EditStep::Change);
    // Swapping the writer makes the save fail at the last step without needing a full disk; its
    // error must reach the caller unchanged.
    editor.session.setFileWriter(
        [](const QString&, const QByteArray&) -> Status { return Error{"No space left on device"}; });
    const Status saved = editor.session.saveCurrentDesign(0);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message, "No space left on device");
    EXPECT_TRUE(editor.session.isDirty());
    EXPECT_EQ(readAll(file), before);

    // Save As to somewhere that cannot be written keeps the old link.
    editor.session.setFileWriter(&replaceFileContents);
    // With the real writer back, the failure comes from the missing folder. The link must move
    // only after a successful write, or the next plain save would go to a path that never worked.
    EXPECT_FALSE(editor.session.saveDesignFile(path("no-such-folder/x.tagsmith")).ok());
    EXPECT_EQ(editor.session.designFile()->path, file);
    EXPECT_TRUE(editor.session.isDirty());
}

TEST_F(DesignFileSession, ChoosingAnotherDesignOrNewLeavesTheFile)
{
    Editor editor;
    ASSERT_TRUE(editor.session.saveDesignFile(path("b.tagsmith")).ok());
    int asked = 0;
    bool answer = false;
    // The guard stands in for the question put to the user: true means the current design may be
    // left. Counting its calls shows when it was asked.
    editor.session.setLeaveGuard([&] {
        ++asked;
        return answer;
    });
    // Unchanged: nothing to ask.
    EXPECT_TRUE(editor.session.mayChooseAnotherDesign());
    editor.document.updateTemplate(Json{{"name", "Edited"}}, EditStep::Change);
    EXPECT_FALSE(editor.session.mayChooseAnotherDesign());
    answer = true;
    EXPECT_TRUE(editor.session.mayChooseAnotherDesign());
    // Two calls for three questions: the first was settled without the guard because nothing had
    // changed.
    EXPECT_EQ(asked, 2);

    // The choice itself ends the link to the file; otherwise the next save would write the
    // standard design over b.tagsmith.
    editor.session.requestDesign("standard");
    EXPECT_FALSE(editor.session.designFile());
    EXPECT_EQ(editor.document.state().design().id(), "standard");

    ASSERT_TRUE(editor.session.saveDesignFile(path("c.tagsmith")).ok());
    editor.session.newDesign();
    EXPECT_FALSE(editor.session.designFile());
    EXPECT_EQ(editor.document.state().design().id(), "blank");
    // The blank design counts as unchanged, so leaving it straight away asks nothing.
    EXPECT_FALSE(editor.session.isDirty());
}

// A file whose design has the id of a design in My Templates: its edits go to the file only.
TEST_F(DesignFileSession, ADesignFromAFileIsNeverAutosavedIntoMyTemplates)
{
    const QString storePath = path("keyval-store.sqlite");
    KeyValueStore store(storePath);
    LocalSettings settings(storePath);
    // With a delay of zero and the explicit flush calls below, the test does not have to wait for
    // an autosave.
    Persistence persistence(store, settings, nullptr, std::chrono::milliseconds(0));
    EditorDocument document(makeEditorState(startTemplate()));
    EditorSession session(document, &persistence);
    // This connects document changes to the autosave. Without it the checks that My Templates
    // stayed the same would pass for the wrong reason.
    linkPersistence(document, persistence);
    persistence.restore();
    ASSERT_TRUE(session.saveToMyTemplates(1000).ok());
    // A copy taken before the edits, so its name is what My Templates should still show later.
    const Template saved = document.state().design();
    ASSERT_TRUE(session.isUserTemplate(saved.id()));

    const QString file = path("mine.tagsmith");
    ASSERT_TRUE(session.saveDesignFile(file).ok());
    document.updateTemplate(Json{{"name", "Only in the file"}}, EditStep::Change);
    persistence.flush();
    // The design has the id of the stored one, so only the link to the file keeps this edit out of
    // My Templates.
    EXPECT_EQ(persistence.userDesigns().front().name(), saved.name());
    ASSERT_TRUE(session.saveCurrentDesign(0).ok());
    EXPECT_EQ(readDesignFile(file)->design.name(), "Only in the file");
    // Checked again after the save, since saving to the file must not update the stored design
    // either.
    EXPECT_EQ(persistence.userDesigns().front().name(), saved.name());

    // Saved to My Templates, it lives there again and is autosaved.
    ASSERT_TRUE(session.saveToMyTemplates(2000).ok());
    // Saving to My Templates ends the link to the file, and that lets autosave take up the design
    // again.
    EXPECT_FALSE(session.designFile());
    document.updateTemplate(Json{{"name", "Back in My Templates"}}, EditStep::Change);
    persistence.flush();
    EXPECT_EQ(persistence.userDesigns().front().name(), "Back in My Templates");
}

// Apples has quantity 3 and becomes three rows. The quantities x and 0 are both invalid: with
// keepInvalid, Pears and Plums stay as one row each, giving five; without it they are dropped,
// leaving three.
TEST_F(DesignFileSession, TheSourceIsReadWithItsQuantityRule)
{
    const QString csv = path("rows.csv");
    writeAll(csv, "name,qty\nApples,3\nPears,x\nPlums,0\n");
    struct Case {
        bool keepInvalid;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{true, {"Apples", "Apples", "Apples", "Pears", "Plums"}},
                          Case{false, {"Apples", "Apples", "Apples"}}}) {
        const auto rows = readSourceRows(withQuantityRule(fileDataSource(csv), "qty", c.keepInvalid));
        ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
        std::vector<std::string> names;
        for (const ProductRow& row : *rows)
            names.push_back(row.value("name").value_or(""));
        EXPECT_EQ(names, c.names);
    }
    // With no quantity rule the rows come as they stand in the file, one for each of the three
    // products.
    EXPECT_EQ(readSourceRows(fileDataSource(csv))->size(), 3u);
    // Only an absolute path is read: "-" would be standard input.
    EXPECT_FALSE(readSourceRows(DataSource{Json{{"path", "-"}}}).ok());
    const auto missing = readSourceRows(fileDataSource(path("gone.csv")));
    ASSERT_FALSE(missing.ok());
}

TEST(RememberedWork, RecentFilesAreNewestFirstOnceAndAtMostTen)
{
    QStringList list;
    for (int i = 0; i < 12; ++i)
        list = withRecentFile(list, QStringLiteral("/d/%1.tagsmith").arg(i));
    // Twelve files go in, numbered 0 to 11. The newest is at the front, and the cap of ten pushes
    // out 0 and 1, so 2 is last.
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.front(), "/d/11.tagsmith");
    EXPECT_EQ(list.back(), "/d/2.tagsmith");
    list = withRecentFile(list, QStringLiteral("/d/x/../5.tagsmith"));
    // The path is tidied before it is compared, so /d/x/../5.tagsmith is recognised as the entry
    // already there. It moves to the front instead of being added, and the length stays at ten.
    EXPECT_EQ(list.front(), "/d/5.tagsmith");
    EXPECT_EQ(list.count(QStringLiteral("/d/5.tagsmith")), 1);
    EXPECT_EQ(list.size(), 10);

    QTemporaryDir dir;
    LocalSettings settings(dir.filePath("keyval-store.sqlite"));
    rememberRecentDesignFile(settings, "/d/a.tagsmith");
    rememberRecentDesignFile(settings, "/d/b.tagsmith");
    EXPECT_EQ(recentDesignFiles(settings), (QStringList{"/d/b.tagsmith", "/d/a.tagsmith"}));
    (void)settings.setValue(kRecentDesignFilesSettingKey, "not json");
    // A stored value that does not parse counts as an empty list, so damaged settings do not stop
    // the editor.
    EXPECT_TRUE(recentDesignFiles(settings).isEmpty());
}

TEST(RememberedWork, TheSheetSetupComesBackForTheSameDesignOnly)
{
    QTemporaryDir dir;
    const QString storePath = dir.filePath("keyval-store.sqlite");
    {
        // The inner block ends the first settings object before another opens the same path, as
        // when the editor is closed and started again.
        LocalSettings settings(storePath);
        EditorDocument document(makeEditorState(startTemplate()));
        document.updatePaper(Json{{"size", "A4"}, {"width", 210}, {"height", 297}});
        document.setLayoutStrategy(LayoutStrategy::manual(4, 2));
        document.setStartSlot(6);
        document.setCutMarks("none");
        rememberSheetSetup(settings, document);
    }
    LocalSettings settings(storePath);
    EditorDocument next(makeEditorState(startTemplate()));
    // The new document holds the same start design, and that match is what lets the setup be
    // restored.
    ASSERT_TRUE(restoreRememberedSheetSetup(settings, next));
    EXPECT_EQ(next.state().sheetLayout().paper.size(), "A4");
    EXPECT_EQ(next.state().sheetLayout().layout.rows(), 4);
    EXPECT_EQ(next.startSlot(), 6);
    EXPECT_EQ(next.printChoices().cutMarks, "none");
    // Restoring is not an edit: it leaves nothing to undo, so the user cannot step back to a setup
    // they never saw.
    EXPECT_FALSE(next.state().canUndo());

    EditorDocument other(makeEditorState(builtIn("standard")));
    EXPECT_FALSE(restoreRememberedSheetSetup(settings, other));
    // The remembered A4 sheet belongs to the start design, so the standard design keeps the Letter
    // paper it came with.
    EXPECT_EQ(other.state().sheetLayout().paper.size(), "Letter");
}
