/*
 * Works the sidebar's print settings with mouse clicks and key presses, then checks what reached
 * the sheets in memory, the store file, the open document and the preset list. The sheets in
 * memory and the installed template folders are state shared by the whole program, so the fixture
 * resets both before and after each test. The editor and library dialogs are modal: a test passes
 * its steps to withDialog, which runs them inside the dialog's event loop and returns once the
 * dialog has closed. openStore can be called again within a test to stand for a restart on the
 * same file.
 */
#include "ui/ui_fixture.h"

#include "catalog/design_file.h"
#include "catalog/my_sheets.h"
#include "catalog/sheet_library.h"
#include "catalog/sheet_setup.h"
#include "core/key_value_store.h"
#include "ui/sheets/sheet_editor_dialog.h"
#include "ui/sheets/sheet_library_dialog.h"
#include "ui/sidebar/sidebar.h"
#include "ui/sidebar/thumbnail_loader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace tagsmith::ui::testing {
namespace {

// The print settings over a document whose My sheets live in a real store file.
class SheetEditorTest : public UiFixture {
protected:
    SheetEditorTest()
    {
        // Both resets come before openStore, so that the sidebar is built over an empty list and
        // the fixture's own template files, whatever is installed on the machine.
        forgetMySheets();
        useInstalledTemplateFolders(QStringList{QStringLiteral(TAGSMITH_FIXTURES "/sheets")});
        openStore();
    }
    ~SheetEditorTest() override
    {
        // The sidebar goes first, so nothing asks for more thumbnails while the loader finishes
        // its work; the events that work left behind are then handled while the store and the
        // fixture still exist.
        sidebar.reset();
        ThumbnailLoader::instance().waitForIdle();
        QApplication::processEvents();
        forgetMySheets();
        useInstalledTemplateFolders(std::nullopt);
    }

    // A fresh start of the window's print settings on the same store file.
    void openStore()
    {
        // The sidebar was given a raw pointer to the store, so it has to be gone before the
        // assignment below destroys that store. The new store is constructed before the old one is
        // released, so for a moment both are open on the same file.
        sidebar.reset();
        store = std::make_unique<KeyValueStore>(folder.filePath(QStringLiteral("keyval-store.sqlite")));
        EditorServices s = services();
        s.store = store.get();
        sidebar = std::make_unique<Sidebar>(s);
        sidebar->resize(420, 900);
        sidebar->show();
        (void)QTest::qWaitForWindowExposed(sidebar.get());
        // The tests click widgets of the Settings tab, so it is brought to the front here once for
        // all of them.
        QTest::mouseClick(sidebar->tabButton(SidebarTab::Settings), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Looks a widget up by its object name, which stays the same in every language. A missing one
    // is recorded as a failure by name, but the null pointer is still returned and the test goes
    // on, so a caller that uses the result at once relies on the name being right.
    template <typename T> T* find(QWidget* in, const char* name) const
    {
        T* found = in->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Clicks `button`, and works the dialog it opens with `steps` (the dialog is modal, so
    // the steps run inside its own event loop).
    template <typename Dialog>
    void withDialog(QAbstractButton* button, const std::function<void(Dialog*)>& steps)
    {
        // Tells whether the steps were reached at all. A failed ASSERT inside the timer's lambda
        // leaves only that lambda, so without this flag the caller would carry on as if the dialog
        // had been worked.
        bool ran = false;
        // Queued before the click, because the click does not return while the dialog's event loop
        // runs. The timer fires in that loop, and waitFor allows for a dialog that is not yet the
        // active modal widget.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(
                waitFor([] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()) != nullptr; }));
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            steps(dialog);
            // Reached even when an ASSERT in the steps fails, since that returns from the steps
            // alone; the dialog is then still closed below.
            ran = true;
            // Steps that end in Save or Delete may have closed the dialog already. One left open
            // is rejected, or the click that opened it would never return.
            if (dialog->isVisible())
                dialog->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // If the click opened no dialog, the timer is still waiting and holds references to this
        // function's locals. Handling events here lets it run, and fail, while those locals exist.
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    }

    // Replaces the text as a user would: Ctrl+A selects the old text and the first character typed
    // overwrites it. An empty text types no key, so the old text stays in the field, merely
    // selected.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    // Moves to the entry holding this data with the arrow keys, so the combo box reacts as it does
    // to a user; entries passed on the way become current for a moment. findData gives -1 for data
    // that is not in the list, which the check turns into a failure before a key is pressed.
    static void chooseByKeys(QComboBox* combo, const QVariant& data)
    {
        combo->setFocus();
        const int target = combo->findData(data);
        ASSERT_GE(target, 0);
        while (combo->currentIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
    }

    // Types the supermarket's 3 x 8 sheet of 63.5 x 33.9 mm labels on A4.
    void typeShelfSheet(SheetEditorDialog* d)
    {
        // The numbers fit A4 (210 x 297 mm) with little to spare: across, 7.2 + 2 x 66 + 63.5 =
        // 202.7 mm; down, 12.9 + 7 x 33.9 + 33.9 = 284.1 mm. The tests build on this, as one more
        // row or a narrower pitch is enough to make the sheet invalid.
        typeInto(find<QLineEdit>(d, "sheetName"), "Shelf 3x8");
        typeInto(find<QLineEdit>(d, "sheetProductCode"), "SH-24");
        chooseByKeys(find<QComboBox>(d, "sheetPaper"), QStringLiteral("A4"));
        typeInto(find<QLineEdit>(d, "sheetLabelWidth"), "63.5");
        typeInto(find<QLineEdit>(d, "sheetLabelHeight"), "33,9"); // a decimal comma reads too
        typeInto(find<QLineEdit>(d, "sheetCornerRadius"), "2");
        typeInto(find<QLineEdit>(d, "sheetRows"), "8");
        typeInto(find<QLineEdit>(d, "sheetCols"), "3");
        typeInto(find<QLineEdit>(d, "sheetMarginTop"), "12.9");
        typeInto(find<QLineEdit>(d, "sheetMarginLeft"), "7.2");
        typeInto(find<QLineEdit>(d, "sheetSpacingX"), "66");
        typeInto(find<QLineEdit>(d, "sheetSpacingY"), "33.9");
    }

    // Looked up at each call and not kept, because openStore destroys the sidebar together with
    // its widgets.
    QPushButton* button(const char* name) { return find<QPushButton>(sidebar.get(), name); }
    QComboBox* presets() { return find<QComboBox>(sidebar.get(), "averyPreset"); }

    // Members are destroyed in reverse order, so the folder has to be declared first: the sidebar
    // goes before the store it points to, and the store closes its file before the folder is
    // deleted.
    QTemporaryDir folder;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Sidebar> sidebar;
};

TEST_F(SheetEditorTest, ANewSheetIsCheckedAsTypedSavedAppliedEditedAndDeleted)
{
    withDialog<SheetEditorDialog>(button("newSheet"), [&](SheetEditorDialog* d) {
        auto* save = find<QPushButton>(d, "sheetSave");
        auto* problems = find<QLabel>(d, "sheetProblems");
        typeInto(find<QLineEdit>(d, "sheetName"), "");
        EXPECT_FALSE(save->isEnabled());
        EXPECT_TRUE(problems->text().contains("Give the sheet a name.")) << problems->text().toStdString();
        typeShelfSheet(d);
        EXPECT_TRUE(save->isEnabled()) << problems->text().toStdString();

        // A pitch below the label's width: refused, with the reason, until overlap is allowed.
        typeInto(find<QLineEdit>(d, "sheetSpacingX"), "60");
        EXPECT_FALSE(save->isEnabled());
        EXPECT_EQ(problems->text(),
                  "Neighbouring labels overlap: the horizontal pitch (60 mm) is less than the "
                  "label width (63.5 mm).");
        QTest::mouseClick(find<QCheckBox>(d, "sheetAllowOverlap"), Qt::LeftButton);
        EXPECT_TRUE(save->isEnabled());
        // Overlap is forbidden again, so that the Save button enabled further down proves the gap
        // itself is valid.
        QTest::mouseClick(find<QCheckBox>(d, "sheetAllowOverlap"), Qt::LeftButton);
        // Gaps instead of the pitch: 2.5 mm between the labels is a pitch of 66 mm.
        chooseByKeys(find<QComboBox>(d, "sheetSpacingMode"), true);
        // The field now means the space between labels, so the pitch is the label width plus the
        // gap: 63.5 + 2.5 = 66 mm, the same sheet as before.
        typeInto(find<QLineEdit>(d, "sheetSpacingX"), "2.5");
        EXPECT_DOUBLE_EQ(d->sheet().pitchX, 66);
        // A ninth row runs off the paper; a letter where a number belongs says so.
        typeInto(find<QLineEdit>(d, "sheetRows"), "9");
        EXPECT_TRUE(problems->text().contains("past the bottom edge")) << problems->text().toStdString();
        typeInto(find<QLineEdit>(d, "sheetRows"), "8x");
        EXPECT_TRUE(problems->text().contains("whole numbers")) << problems->text().toStdString();
        typeInto(find<QLineEdit>(d, "sheetRows"), "8");
        ASSERT_TRUE(save->isEnabled()) << problems->text().toStdString();
        QTest::mouseClick(save, Qt::LeftButton);
    });
    const auto mine = mySheets();
    ASSERT_EQ(mine.size(), 1u);
    // The id comes from the typed name, in lower case and with a hyphen for the space.
    EXPECT_EQ(mine[0].id, "shelf-3x8");
    EXPECT_EQ(mine[0].productCode, "SH-24");
    EXPECT_DOUBLE_EQ(mine[0].labelHeight, 33.9);
    EXPECT_DOUBLE_EQ(mine[0].cornerRadius, 2);
    // Reads the store itself, so a sheet that was only kept in memory would not pass.
    EXPECT_EQ(readMySheets(*store)->size(), 1u);
    // The saved sheet is the document's sheet now, and the presets show it under My sheets.
    PrintSettings paper = document.printSettings();
    EXPECT_EQ(paper.rows, 8);
    EXPECT_EQ(paper.cols, 3);
    EXPECT_NEAR(paper.marginLeft, 7.2, 1e-9);
    // The document holds gaps where the sheet holds pitches: 66 - 63.5 = 2.5 mm.
    EXPECT_NEAR(paper.gapX, 2.5, 1e-9);
    EXPECT_NEAR(document.state().design().width(), 63.5, 1e-9);
    EXPECT_EQ(presets()->currentData().toString(), "shelf-3x8");

    // Edit: the same sheet, its id kept, applied again.
    withDialog<SheetEditorDialog>(button("editSheet"), [&](SheetEditorDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Edit Sheet");
        EXPECT_EQ(find<QLineEdit>(d, "sheetName")->text(), "Shelf 3x8");
        // Only the row count changes. The single sheet and the unchanged preset id checked below
        // show that saving replaced the sheet instead of adding a second one.
        typeInto(find<QLineEdit>(d, "sheetRows"), "7");
        QTest::mouseClick(find<QPushButton>(d, "sheetSave"), Qt::LeftButton);
    });
    ASSERT_EQ(mySheets().size(), 1u);
    EXPECT_EQ(mySheets()[0].rows, 7);
    EXPECT_EQ(document.printSettings().rows, 7);
    EXPECT_EQ(presets()->currentData().toString(), "shelf-3x8");

    // Delete, after the question.
    QStringList asked;
    // Stands in for the confirmation box, which would otherwise wait for a user. It has to be in
    // place before Delete is clicked, and it keeps each question so that the wording and the
    // number of questions can be checked.
    host::dialogs().confirm = [&](QWidget*, const host::ConfirmRequest& request) {
        asked << request.text;
        return true;
    };
    withDialog<SheetEditorDialog>(button("editSheet"), [&](SheetEditorDialog* d) {
        QTest::mouseClick(find<QPushButton>(d, "sheetDelete"), Qt::LeftButton);
    });
    EXPECT_EQ(asked, QStringList{"Delete the sheet “Shelf 3x8” from My sheets?"});
    EXPECT_TRUE(mySheets().empty());
    EXPECT_TRUE(readMySheets(*store)->empty());
    EXPECT_EQ(presets()->findData(QStringLiteral("shelf-3x8")), -1);
}

TEST_F(SheetEditorTest, MySheetsComeBackAfterARestart)
{
    withDialog<SheetEditorDialog>(button("newSheet"), [&](SheetEditorDialog* d) {
        typeShelfSheet(d);
        QTest::mouseClick(find<QPushButton>(d, "sheetSave"), Qt::LeftButton);
    });
    ASSERT_EQ(mySheets().size(), 1u);
    // Another run: nothing in memory, the same store file.
    forgetMySheets();
    // With memory emptied, the one sheet found after openStore can only have come from the file.
    setMySheets({});
    openStore();
    ASSERT_EQ(mySheets().size(), 1u);
    const int entry = presets()->findData(QStringLiteral("shelf-3x8"));
    ASSERT_GE(entry, 0);
    EXPECT_EQ(presets()->itemText(entry), "Shelf 3x8");
    // Choosing it from the list applies it.
    chooseByKeys(presets(), QStringLiteral("shelf-3x8"));
    EXPECT_EQ(document.printSettings().rows, 8);
    EXPECT_NEAR(document.state().design().height(), 33.9, 1e-9);
}

// A design file from another computer brings its sheet; it joins My sheets here.
TEST_F(SheetEditorTest, ADesignFilesSheetJoinsMySheets)
{
    LabelSheet jar;
    jar.id = "jar-lids";
    jar.name = "Jar lids";
    jar.shape = LabelShape::Round;
    // Sets both sizes and both pitches to 50, so the labels touch down the page; the later pitchX
    // of 51 leaves 1 mm between columns. The four columns end at 5 + 3 x 51 + 50 = 208 mm.
    jar.labelWidth = jar.labelHeight = jar.pitchX = jar.pitchY = 50;
    jar.rows = 5;
    jar.cols = 4;
    jar.marginTop = 20;
    jar.marginLeft = 5;
    jar.pitchX = 51;
    // presetSheet finds the sheet by its id, so it has to be among My sheets while the file is
    // being made.
    setMySheets({jar});
    const auto resolved = presetSheet("jar-lids", document.state().design());
    ASSERT_TRUE(resolved);
    DesignFile file;
    file.design = resolved->design;
    file.sheet = makeSheetSetup(resolved->design, resolved->sheet, PrintChoices{});
    const QString path = folder.filePath(QStringLiteral("jar.tagsmith"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(designFileText(file, path));
    out.close();
    // Removed again before the file is opened, so that the sheet found afterwards must have come
    // out of the file.
    setMySheets({});

    const auto read = readDesignFile(path);
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    ASSERT_TRUE(session.openDesignFile(path, *read).ok());
    ASSERT_EQ(mySheets().size(), 1u);
    EXPECT_EQ(mySheets()[0].name, "Jar lids");
    EXPECT_EQ(readMySheets(*store)->size(), 1u);
    QApplication::processEvents();
    EXPECT_EQ(presets()->currentData().toString(), "jar-lids");
    EXPECT_TRUE(document.printSettings().isRound());
}

TEST_F(SheetEditorTest, TheLibraryFindsInstalledSheetsImportsAndExports)
{
    withDialog<SheetLibraryDialog>(button("moreSheets"), [&](SheetLibraryDialog* d) {
        QTreeWidget* list = d->list();
        typeInto(find<QLineEdit>(d, "sheetSearch"), "rundum cd");
        int shown = 0;
        // Groups are the top-level items and sheets are their children, so the condition counts
        // only visible sheets. The count matters: with no match the checks inside the loop would
        // pass without having run.
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            if (!(*it)->isHidden() && (*it)->childCount() == 0 && (*it)->parent()) {
                ++shown;
                EXPECT_EQ((*it)->text(0), "Rundum CD-2");
                EXPECT_FALSE((*it)->flags() & Qt::ItemIsSelectable);
                EXPECT_TRUE((*it)->text(2).startsWith("CD and DVD labels")) << (*it)->text(2).toStdString();
            }
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(find<QPushButton>(d, "sheetUse")->isEnabled());

        typeInto(find<QLineEdit>(d, "sheetSearch"), "rundum r-40");
        // Nothing is clicked in the list: the search alone has to make the match current, so that
        // Use can follow at once.
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(0), "Rundum R-40");
        QTest::mouseClick(find<QPushButton>(d, "sheetUse"), Qt::LeftButton);
    });
    PrintSettings paper = document.printSettings();
    EXPECT_TRUE(paper.isRound());
    EXPECT_EQ(paper.rows, 6);
    EXPECT_EQ(paper.cols, 4);
    EXPECT_NEAR(document.state().design().width(), 40, 1e-9);
    // The installed sheet in use shows in the presets.
    EXPECT_EQ(presets()->currentData().toString(), "rundum-r-40");

    // Import: a gLabels file goes into My sheets, and what it cannot print is named.
    QStringList warnings;
    // The file dialogs are replaced by fixed answers before the library opens, since its Import
    // and Export buttons ask for paths while the steps are running.
    host::dialogs().openFiles = [](QWidget*, const host::OpenFileRequest&) {
        return QStringList{QStringLiteral(TAGSMITH_FIXTURES "/sheets/units.xml")};
    };
    host::dialogs().warn = [&](QWidget*, const QString&, const QString& text) { warnings << text; };
    const QString exported = folder.filePath(QStringLiteral("out.json"));
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest&) {
        return std::optional(exported);
    };
    withDialog<SheetLibraryDialog>(button("moreSheets"), [&](SheetLibraryDialog* d) {
        QTest::mouseClick(find<QPushButton>(d, "sheetImport"), Qt::LeftButton);
        EXPECT_EQ(mySheets().size(), 5u);
        // Again: nothing new.
        QTest::mouseClick(find<QPushButton>(d, "sheetImport"), Qt::LeftButton);
        EXPECT_EQ(mySheets().size(), 5u);
        QTest::mouseClick(find<QPushButton>(d, "sheetExport"), Qt::LeftButton);
    });
    // Two imports give one warning: the first adds five sheets without any, the second finds them
    // all present and says that none was added.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("No sheet was added to My sheets.")) << warnings[0].toStdString();
    EXPECT_EQ(readMySheets(*store)->size(), 5u);
    // Reading the exported file back shows that the export can be imported again with all five
    // sheets.
    const auto back = readSheetFileAt(exported);
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
    EXPECT_EQ(back->sheets.size(), 5u);
}

} // namespace
} // namespace tagsmith::ui::testing

namespace tagsmith::ui::testing {
namespace {

TEST_F(SheetEditorTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("TAGSMITH_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "set TAGSMITH_SHOTS to a folder to write the screenshots";
    QDir().mkpath(shots);
    // Prefers the system's gLabels templates for a fuller library in the pictures; without them
    // the fixture's folder set in the constructor stays in use.
    if (QDir(QStringLiteral("/usr/share/libglabels-3.0/templates")).exists())
        useInstalledTemplateFolders(QStringList{QStringLiteral("/usr/share/libglabels-3.0/templates")});
    for (const char* code : {"en", "de", "ja", "ru"}) {
        locale.setLocale(QString::fromLatin1(code));
        QApplication::processEvents();
        // Puts the language before the name, as in "de_sheet_editor.png", so the pictures of the
        // four languages share one folder without overwriting each other.
        const auto path = [&](const char* name) {
            return QDir(shots).filePath(QString::fromLatin1(code) + QLatin1Char('_') + QLatin1String(name) +
                                        ".png");
        };
        sidebar->grab().save(path("settings"));
        withDialog<SheetEditorDialog>(button("newSheet"), [&](SheetEditorDialog* d) {
            typeShelfSheet(d);
            // A pitch of 60 mm under labels 63.5 mm wide brings up the overlap message, so the
            // picture shows a problem too. Nothing is saved: withDialog rejects the dialog, and
            // the next language starts from the same state.
            typeInto(find<QLineEdit>(d, "sheetSpacingX"), "60");
            QApplication::processEvents();
            d->grab().save(path("sheet_editor"));
        });
        withDialog<SheetLibraryDialog>(button("moreSheets"), [&](SheetLibraryDialog* d) {
            typeInto(find<QLineEdit>(d, "sheetSearch"), "avery 5");
            QApplication::processEvents();
            d->grab().save(path("sheet_library"));
        });
    }
}

} // namespace
} // namespace tagsmith::ui::testing
