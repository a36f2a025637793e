/*
 * Drives the main window through its handling of design files: save, save as, new, open, recent
 * files, drag and drop, hand-over from a second start, and PDF export. The fixture puts a store,
 * settings, document, session and window on a temporary folder, and replaces the dialogs with
 * functions that return a prepared answer at once. Tests write JSON design files into that folder,
 * act through keys, menus or direct calls, and wait for the file actions to stop being busy. They
 * then compare the document, session, window title, toasts and files on disk. Dialog replacements
 * must be in place before the action that would show the dialog.
 */
#include "catalog/design_file.h"
#include "catalog/template_catalog.h"
#include "core/key_value_store.h"
#include "editor/remembered_work.h"
#include "host/dialogs.h"
#include "host/single_instance.h"
#include "export/pdf_probe.h"
#include "ui/common/toast_area.h"
#include "ui/shell/design_file_actions.h"
#include "ui/shell/main_window.h"
#include "ui/sidebar/sidebar.h"
#include "ui/sidebar/template_card.h"
#include "ui/sidebar/templates_tab.h"
#include "ui/ui_fixture.h"

#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tagsmith::ui::testing {
namespace {

// The function returns void because ASSERT_TRUE needs that. A failed open marks the test as failed
// but ends only this helper, so the calling test still runs on. The QFile closes as it goes out of
// scope, so the bytes are on disk when the caller continues.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives a null value when the file can't be opened and a discarded one when the text isn't valid
// JSON, because the last argument turns parse exceptions off. Calling at() on either result
// throws, which gtest reports as a failure of the test that asked.
Json readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Json::parse(file.readAll().toStdString(), nullptr, false);
}

// A design file of a 60 x 40 label printing `name` and `sku`, on an A4 grid, its rows from
// `source` (a path beside the file) when one is given.
Json shelfFile(const QString& name, const std::optional<QString>& source = {})
{
    // Several tests rely on these numbers after opening the file. The grid has 5 x 3 = 15 slots,
    // printing begins at start slot 2, and 2 copies turn three rows into six labels. Each label
    // prints two texts, the name and the sku.
    Json file{
        {"format", "tagsmith-design"},
        {"version", 1},
        {"design",
         Json{{"id", "shelf-" + name.toStdString()},
              {"name", name.toStdString()},
              {"width", 60},
              {"height", 40},
              {"elements", Json::array({Json{{"id", "n"},
                                             {"type", "text"},
                                             {"x", 0.05},
                                             {"y", 0.1},
                                             {"w", 0.9},
                                             {"h", 0.3},
                                             {"field", "name"},
                                             {"staticText", "Name"},
                                             {"style", Json{{"fontSize", 12}, {"fontFamily", "Arial"}}}},
                                        Json{{"id", "s"},
                                             {"type", "text"},
                                             {"x", 0.05},
                                             {"y", 0.5},
                                             {"w", 0.9},
                                             {"h", 0.3},
                                             {"field", "sku"},
                                             {"staticText", "SKU"},
                                             {"style", Json{{"fontSize", 10}, {"fontFamily", "Arial"}}}}})}}},
        {"sheet", Json{{"paper", Json{{"size", "A4"}, {"width", 210}, {"height", 297}}},
                       {"layout", Json{{"type", "manual"}, {"rows", 5}, {"cols", 3}}},
                       {"spacing", Json{{"marginTop", 10},
                                        {"marginRight", 5},
                                        {"marginBottom", 10},
                                        {"marginLeft", 5},
                                        {"gapX", 5},
                                        {"gapY", 5}}},
                       {"startSlot", 2},
                       {"copies", 2},
                       {"cutMarks", "full"}}}};
    // The path is stored exactly as passed. The tests pass a bare file name, so it has to be found
    // relative to the design file and not to the test's working directory.
    if (source)
        file["source"] = Json{{"path", source->toStdString()}};
    return file;
}

// The program's window on stores in a folder of its own, as a user's first start has it.
class DesignFilesTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not in the order of this list. The folder
    // must therefore stay declared before the store and settings, which both open the same file in
    // it, and the window must stay last because it uses all the others. Destruction runs the other
    // way, so the window is gone before the stores and the folder is removed at the end.
    DesignFilesTest()
        : store(folder.filePath("keyval-store.sqlite")), settings(folder.filePath("keyval-store.sqlite")),
          document(makeEditorState(startTemplate())), session(document, nullptr),
          locale(std::nullopt, [](const QString&) { return Status(Done{}); }),
          window(EditorServices{document, session, locale, &store, &settings, nullptr})
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Every choice question is recorded by title and answered with the current value of
        // `answer`, so a test can change the reply between two actions. The function captures this
        // fixture, which is why the destructor puts the real dialogs back before the members go.
        host::dialogs().choose = [this](QWidget*, const host::ChoiceRequest& request) {
            asked.push_back(request.title);
            return answer;
        };
    }
    ~DesignFilesTest() override { host::resetDialogs(); }

    DesignFileActions& files() { return *window.designFiles(); }
    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }
    QString write(const char* name, const Json& record)
    {
        writeFile(path(name), QByteArray::fromStdString(record.dump(2)));
        return path(name);
    }
    // Returns false if the file actions are still busy when waitFor gives up. Tests that can't go
    // on without a finished open wrap it in ASSERT_TRUE.
    bool settled()
    {
        return waitFor([this] { return !files().busy(); });
    }
    // The key goes to the window itself, with Ctrl unless told otherwise. The result of settled()
    // is dropped here, so an action that hangs shows up only in the checks that follow the call.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(&window, Qt::Key(key), modifiers);
        settled();
    }
    // Opens the File menu with the mouse and clicks `action` in it (or in its submenu `within`).
    void clickInFileMenu(QAction* action, QMenu* within = nullptr)
    {
        // Relies on File being the first entry of the menu bar. actionGeometry() is relative to
        // the bar or menu that holds the action, so each click goes to that same widget, and only
        // once it is visible.
        QMenuBar* bar = window.menuBar();
        QAction* file = bar->actions().front();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        QMenu* menu = file->menu();
        ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); }));
        // For an entry in a submenu, the click on the submenu's own entry opens it first. `menu`
        // then points at the submenu, so the final click below serves both cases.
        if (within) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(within->menuAction()).center());
            ASSERT_TRUE(waitFor([within] { return within->isVisible(); }));
            menu = within;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        settled();
    }
    std::vector<Toast> toasts() const { return window.toastArea()->visibleToasts(); }

    QTemporaryDir folder;
    KeyValueStore store;
    LocalSettings settings;
    EditorDocument document;
    EditorSession session;
    LocaleController locale;
    MainWindow window;
    std::vector<QString> asked;
    int answer = 0; // Cancel
};

TEST_F(DesignFilesTest, SaveSaveAsNewAndOpenFromTheMenuAndTheKeys)
{
    // Not in a file: the design's name, and the unsaved marker once edited.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Standard Address Label[*] \u2014 Tagsmith"));
    // windowTitle() returns the text with its [*] placeholder whether or not there are changes,
    // since Qt swaps in the marker only for display. The modified state therefore needs its own
    // check beside each title.
    EXPECT_FALSE(window.isWindowModified());
    document.updateTemplate(Json{{"name", "Shelf"}}, EditStep::Change);
    EXPECT_TRUE(window.isWindowModified());

    // Ctrl+S the first time asks where (Save As), and the name gets its suffix.
    std::vector<host::SaveFileRequest> saveQuestions;
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest& request) -> std::optional<QString> {
        saveQuestions.push_back(request);
        return path("shelf");
    };
    press(Qt::Key_S);
    ASSERT_EQ(saveQuestions.size(), 1u);
    // The proposal is the design's name plus the suffix, so the rename to "Shelf" above shows up
    // here.
    EXPECT_EQ(saveQuestions[0].proposedName, "Shelf.tagsmith");
    EXPECT_TRUE(saveQuestions[0].filter.contains("*.tagsmith"));
    const QString saved = path("shelf.tagsmith");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(readJson(saved).at("design").at("name"), "Shelf");
    // Once the design is in a file the title follows the file's base name: "shelf" in lower case,
    // although the design inside is still called "Shelf".
    EXPECT_EQ(window.windowTitle(), QStringLiteral("shelf[*] \u2014 Tagsmith"));
    EXPECT_FALSE(window.isWindowModified());

    // A change of the sheet setup marks the file unsaved; Save from the menu writes it in place.
    document.setPrintQuantity(3);
    EXPECT_TRUE(window.isWindowModified());
    clickInFileMenu(files().saveAction());
    // Still one question: the second save knew its file and did not ask for a place again.
    EXPECT_EQ(saveQuestions.size(), 1u);
    EXPECT_EQ(readJson(saved).at("sheet").at("copies"), 3);
    EXPECT_FALSE(window.isWindowModified());

    // Save As… (Ctrl+Shift+S) with Include Data Rows ticked writes a second file with the rows.
    document.setProducts({ProductRow{Json{{"id", "r1"}, {"name", "Apples"}}}});
    // Replaces the earlier function, so from here on saveQuestions no longer grows.
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest&) -> std::optional<QString> {
        return path("with-rows.tagsmith");
    };
    // The entry is a toggle, and this click turns it on for the save that follows.
    clickInFileMenu(files().includeRowsAction());
    EXPECT_TRUE(files().includeRowsAction()->isChecked());
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(readJson(path("with-rows.tagsmith")).at("rows").at(0).at("name"), "Apples");
    // Save As moves the session to the new file. The first file keeps what the menu's Save wrote,
    // including 3 copies, and is opened again at the end of this test.
    EXPECT_EQ(session.designFile()->path, path("with-rows.tagsmith"));

    // Ctrl+N: the blank design, in no file.
    press(Qt::Key_N);
    EXPECT_EQ(document.state().design().id(), "blank");
    EXPECT_FALSE(session.designFile());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("blank[*] \u2014 Tagsmith"));

    // Open… from the menu.
    host::dialogs().openFiles = [&](QWidget*, const host::OpenFileRequest& request) {
        EXPECT_TRUE(request.filter.contains("*.tagsmith"));
        return QStringList{saved};
    };
    clickInFileMenu(files().openAction());
    EXPECT_EQ(document.state().design().name(), "Shelf");
    // The quantity makes a full round trip: set to 3, written as the sheet's "copies", left behind
    // by the blank design, and read back from the file.
    EXPECT_EQ(document.printQuantity(), 3);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("shelf[*] \u2014 Tagsmith"));
    EXPECT_FALSE(window.isWindowModified());
    // New and Open each replaced a design whose changes were already saved, so the unsaved
    // question never came up.
    EXPECT_TRUE(asked.empty());
}

TEST_F(DesignFilesTest, AFileThatCannotBeWrittenSaysWhyAndStaysUnsaved)
{
    document.updateTemplate(Json{{"name", "Unsaved"}}, EditStep::Change);
    // The chosen folder doesn't exist, so the file can't be created there whatever rights the test
    // runs with.
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest&) -> std::optional<QString> {
        return path("no-such-folder/label.tagsmith");
    };
    press(Qt::Key_S);
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back().kind, ToastKind::Error);
    EXPECT_EQ(toasts().back().title, "Could not save “label.tagsmith”");
    // Only the presence of a reason is checked, not its wording.
    EXPECT_FALSE(toasts().back().description.isEmpty());
    EXPECT_TRUE(window.isWindowModified());
    // A failed save must not tie the session to the path. Otherwise the next Ctrl+S would try the
    // same place again without asking.
    EXPECT_FALSE(session.designFile());
    EXPECT_FALSE(QFile::exists(path("no-such-folder/label.tagsmith")));
}

TEST_F(DesignFilesTest, OpenRecentGreysAFileThatIsGone)
{
    const QString kept = write("kept.tagsmith", shelfFile("Kept"));
    const QString gone = write("gone.tagsmith", shelfFile("Gone"));
    // The latest remembered file comes first in the list, so "gone" ends up as entry 0 and "kept"
    // as entry 1.
    rememberRecentDesignFile(settings, kept);
    rememberRecentDesignFile(settings, gone);
    // Removed only after it was remembered, so the list still names a file that is no longer on
    // disk.
    QFile::remove(gone);

    QMenu* recent = files().recentMenu();
    QMenuBar* bar = window.menuBar();
    QAction* file = bar->actions().front();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    ASSERT_TRUE(waitFor([&] { return file->menu()->isVisible(); }));
    QTest::mouseClick(file->menu(), Qt::LeftButton, {},
                      file->menu()->actionGeometry(recent->menuAction()).center());
    ASSERT_TRUE(waitFor([&] { return recent->isVisible(); }));
    const QList<QAction*> entries = recent->actions();
    // Stops the test before the index accesses below if the menu is shorter than expected.
    ASSERT_GE(entries.size(), 4); // two files, a separator, Clear Menu
    EXPECT_TRUE(entries[0]->text().startsWith("gone.tagsmith"));
    EXPECT_TRUE(entries[0]->text().endsWith("(not found)"));
    EXPECT_FALSE(entries[0]->isEnabled());
    EXPECT_TRUE(entries[1]->text().startsWith("kept.tagsmith"));
    EXPECT_TRUE(entries[1]->isEnabled());
    EXPECT_EQ(entries[1]->toolTip(), QDir::toNativeSeparators(kept));

    // The submenu is still open from the steps above, so the entry's geometry is valid and the
    // click lands on it.
    QTest::mouseClick(recent, Qt::LeftButton, {}, recent->actionGeometry(entries[1]).center());
    settled();
    EXPECT_EQ(document.state().design().name(), "Kept");
    EXPECT_EQ(session.designFile()->path, kept);
    // The opened file moves to the front.
    EXPECT_EQ(recentDesignFiles(settings).front(), kept);
}

// Follows one edited file through each way of leaving it. The size of `asked` is the running
// count: New makes it 1, Open with nothing chosen leaves it at 1, opening b.tagsmith makes it 2,
// picking a template card 3, and closing the window 4.
TEST_F(DesignFilesTest, TheUnsavedQuestionGuardsADesignFile)
{
    files().openFile(write("a.tagsmith", shelfFile("A")));
    ASSERT_TRUE(settled());
    document.updateTemplate(Json{{"name", "A edited"}}, EditStep::Change);
    int openDialogs = 0;
    host::dialogs().openFiles = [&](QWidget*, const host::OpenFileRequest&) {
        ++openDialogs;
        // An empty list stands for a file dialog that was cancelled.
        return QStringList{};
    };

    // Cancel keeps the design for New, Open, another design and closing the window.
    answer = 0;
    press(Qt::Key_N);
    press(Qt::Key_O);
    EXPECT_EQ(asked.size(), 1u); // Open asks after its dialog only when a file was chosen
    EXPECT_EQ(openDialogs, 1);
    // Passes the path straight to openFile(), which skips the file dialog, so the question follows
    // for a file that is already chosen.
    files().openFile(write("b.tagsmith", shelfFile("B")));
    settled();
    EXPECT_EQ(asked.size(), 2u);
    // Brings the templates to the front before a card is looked up, because the card needs
    // keyboard focus to receive the Space key.
    session.showTemplates();
    auto* sidebar = qobject_cast<Sidebar*>(window.sidebar());
    ASSERT_NE(sidebar, nullptr);
    TemplateCard* card = sidebar->templatesTab()->cardFor("standard", false);
    ASSERT_NE(card, nullptr);
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Space);
    EXPECT_EQ(asked.size(), 3u);
    // close() returns false when the window refuses the close event, which is how Cancel keeps it
    // open.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked.back(), "Unsaved Changes");
    EXPECT_EQ(document.state().design().name(), "A edited");
    EXPECT_TRUE(window.isWindowModified());

    // Save & Leave writes the file, then the other design comes.
    answer = 2;
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Space);
    // The design still belongs to a.tagsmith, so the save goes there in place, and no save dialog
    // is prepared for it.
    EXPECT_EQ(readJson(path("a.tagsmith")).at("design").at("name"), "A edited");
    EXPECT_EQ(document.state().design().id(), "standard");
    // The chosen template comes from no file, so the link to a.tagsmith has to be dropped. A later
    // save would otherwise overwrite that file with a different design.
    EXPECT_FALSE(session.designFile());
}

TEST_F(DesignFilesTest, ADesignFileDroppedOnTheWindowOpens)
{
    const QString dropped = write("dropped.tagsmith", shelfFile("Dropped"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dropped)});
    // The drop position must be in the window's coordinates, so the centre of the main area is
    // mapped from its own.
    const QPoint at = window.mainArea()->mapTo(&window, window.mainArea()->rect().center());
    ASSERT_TRUE(dropOn(&window, at, mime));
    // Waits for the design's name because the file may still be loading when the drop returns. The
    // sheet values checked next are the ones shelfFile() writes.
    ASSERT_TRUE(waitFor([&] { return document.state().design().name() == "Dropped"; }));
    EXPECT_EQ(document.state().sheetLayout().paper.size(), "A4");
    EXPECT_EQ(document.startSlot(), 2);
    EXPECT_EQ(document.printChoices().cutMarks, "full");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("dropped[*] \u2014 Tagsmith"));
}

TEST_F(DesignFilesTest, AFileWhoseDataSourceIsGoneOpensAndSaysWhichSource)
{
    // These rows are in the document before the file is opened. They show that a source that can't
    // be read leaves the current rows alone while the design itself is still replaced.
    document.setProducts({ProductRow{Json{{"id", "r"}, {"name", "Kept row"}}}});
    files().openFile(write("orphan.tagsmith", shelfFile("Orphan", QStringLiteral("moved-away.csv"))));
    ASSERT_TRUE(settled());
    EXPECT_EQ(document.state().design().name(), "Orphan");
    EXPECT_EQ(document.state().products().front().value("name"), "Kept row");
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back().kind, ToastKind::Error);
    EXPECT_EQ(toasts().back().title, "The data source “moved-away.csv” could not be read");
    EXPECT_TRUE(toasts().back().description.contains("Import them again from Edit Data"));

    // A file that is not a design says so and changes nothing.
    files().openFile(write("newer.tagsmith", Json{{"format", "tagsmith-design"}, {"version", 3}}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(toasts().back().title, "Could not open “newer.tagsmith”");
    EXPECT_EQ(toasts().back().description,
              "The file was saved by a newer version of Tagsmith. Update Tagsmith to open it.");
    EXPECT_EQ(document.state().design().name(), "Orphan");
}

// The program started again with a file, while this window runs on the same store: the new
// start hands the file over and ends, and the file opens here.
TEST_F(DesignFilesTest, ASecondStartOpensItsFileInTheRunningWindow)
{
    QTemporaryDir home;
    const QString runtime = QDir(home.path()).filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Leaves the folder to its owner alone, as the XDG rules require of a runtime directory.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Where the program keeps its store with XDG_DATA_HOME set: <data>/<organisation>/<application>.
    const QString storePath = QDir(home.path()).filePath("data/Tagsmith/Tagsmith/keyval-store.sqlite");
    // The instance is identified by the store path and the runtime folder. Both must match what
    // the second process works out from the environment set below, or it would find no running
    // instance and start as the first. The claim has to come before that process starts.
    host::SingleInstance running(storePath, runtime);
    ASSERT_EQ(running.claim({}), host::SingleInstance::Role::First);
    QObject::connect(&running, &host::SingleInstance::openRequested, &window,
                     &MainWindow::bringForwardAndOpen);

    const QString given = write("given.tagsmith", shelfFile("Given"));
    QProcess second;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", QDir(home.path()).filePath("data"));
    environment.insert("XDG_CONFIG_HOME", QDir(home.path()).filePath("config"));
    environment.insert("XDG_CACHE_HOME", QDir(home.path()).filePath("cache"));
    environment.insert("XDG_RUNTIME_DIR", runtime);
    second.setProcessEnvironment(environment);
    // The file is given by its bare name, and the check further down expects the full path. The
    // name must therefore be resolved against the second process's working directory, not this
    // one's.
    second.setWorkingDirectory(folder.path());
    second.start(QStringLiteral(TAGSMITH_BINARY), {QStringLiteral("given.tagsmith")});
    ASSERT_TRUE(second.waitForStarted(10000));
    // It must end by itself, having handed the file over; the window answers meanwhile.
    ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }, 30000))
        << "the second start kept running: " << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_TRUE(waitFor([&] { return document.state().design().name() == "Given"; }));
    EXPECT_EQ(session.designFile()->path, given);
    // It never opened a store of its own.
    EXPECT_FALSE(QFile::exists(storePath));
}

// The window's export of an opened file and the command line's export of the same file.
TEST_F(DesignFilesTest, TheWindowAndTheCommandLineExportTheSamePages)
{
    // Written before the design is opened, because the rows are read from this file during the
    // open.
    writeFile(path("rows.csv"), "name,sku\nApples,A-1\nPears,P-2\nPlums,L-3\n");
    const QString design = write("export.tagsmith", shelfFile("Export", QStringLiteral("rows.csv")));
    files().openFile(design);
    ASSERT_TRUE(settled());
    // Guards the comparison: without the three rows the two exports would not be made from the
    // same data.
    ASSERT_EQ(document.state().products().size(), 3u);

    const QString fromWindow = path("window.pdf");
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest&) -> std::optional<QString> {
        return fromWindow;
    };
    window.runExport();
    // Waits both for the session to report the end and for the file to exist, so the PDF isn't
    // read too early.
    ASSERT_TRUE(waitFor([&] { return session.exportDone() && QFile::exists(fromWindow); }, 60000));

    const QString fromCommand = path("command.pdf");
    const auto run =
        test::runTool(QStringLiteral(TAGSMITH_BINARY), {"export", "--template", design, "-o", fromCommand});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

    const auto windowInfo = test::readPdfInfo(fromWindow);
    const auto commandInfo = test::readPdfInfo(fromCommand);
    // Three rows in two copies make six labels, which fit from start slot 2 on a sheet of 15
    // slots, so one page is enough.
    EXPECT_EQ(windowInfo.pages, 1);
    ASSERT_EQ(windowInfo.pages, commandInfo.pages);
    for (int page = 0; page < windowInfo.pages; ++page) {
        EXPECT_EQ(windowInfo.boxes[page].mediaBox, commandInfo.boxes[page].mediaBox);
        EXPECT_EQ(windowInfo.boxes[page].trimBox, commandInfo.boxes[page].trimBox);
    }
    const auto windowWords = test::readPdfWords(fromWindow);
    const auto commandWords = test::readPdfWords(fromCommand);
    // Must be an ASSERT, since the loop below uses one index for both lists.
    ASSERT_EQ(windowWords.size(), commandWords.size());
    EXPECT_EQ(windowWords.size(), 12u); // 3 rows x 2 copies, two words each
    for (std::size_t i = 0; i < windowWords.size(); ++i) {
        EXPECT_EQ(windowWords[i].page, commandWords[i].page);
        EXPECT_EQ(windowWords[i].text, commandWords[i].text);
        // Positions may differ by up to 0.01 mm, while the page and text of each word must match
        // exactly.
        EXPECT_NEAR(windowWords[i].boxMm.left(), commandWords[i].boxMm.left(), 0.01);
        EXPECT_NEAR(windowWords[i].boxMm.top(), commandWords[i].boxMm.top(), 0.01);
    }
    EXPECT_EQ(test::runTool("pdftotext", {fromWindow, "-"}).output,
              test::runTool("pdftotext", {fromCommand, "-"}).output);
    // The cut marks and everything else drawn: the same picture.
    const QImage windowPage = test::rasterPage(fromWindow, 1, 50);
    // Two null images compare as equal, so without this check a failure to draw both pages would
    // pass as a match.
    ASSERT_FALSE(windowPage.isNull());
    EXPECT_EQ(windowPage, test::rasterPage(fromCommand, 1, 50));
}

} // namespace
} // namespace tagsmith::ui::testing
