#include "desktop_hooks.h"
#include "export/export_history_store.h"
#include "sheet_fixture.h"
#include "ui/export/export_history_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

class ExportHistoryDialogTest : public SheetFixture {
protected:
    ExportHistoryDialogTest() { window.show(); }

    // Records export `n` (1-based; a later one is newer) with a small file of its own.
    void recordExport(int n, const std::string& toolType = kPriceTagToolType)
    {
        // The last argument grows by 60'000 with n, so no two records tie and their order follows
        // n. The size, 1572864 bytes, is 1.5 * 1024 * 1024 and does not match the few bytes
        // stored, which shows that the row's "1.50 MB" comes from the record.
        ExportRecord record = newPriceTagExportRecord("export-" + std::to_string(n) + ".pdf", "avery-5160",
                                                      30, 2, 1572864, 1'760'000'000'000 + n * 60'000);
        record.metadata["toolType"] = toolType;
        ExportHistoryStore history(store);
        ASSERT_TRUE(history.save(record, QByteArray("%PDF-") + QByteArray::number(n)).ok());
    }

    // Records an export saved as `name` in the test's folder, its file there.
    ExportRecord recordSavedExport(const QString& name, const QByteArray& bytes, qint64 when)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        ExportRecord record =
            newPriceTagExportRecord(name.toStdString(), "avery-5160", 30, 1, bytes.size(), when);
        record.metadata["path"] = path.toStdString();
        ExportHistoryStore history(store);
        EXPECT_TRUE(history.save(record, bytes).ok());
        return record;
    }

    // Opens the dialog and waits for the list.
    void open()
    {
        // Calling open() again replaces the earlier dialog, so row pointers taken from that one
        // are dead afterwards. The list is still loading right after show() because the event loop
        // has not run yet.
        dialog = std::make_unique<ExportHistoryDialog>(services(), &window);
        dialog->show();
        EXPECT_TRUE(dialog->loading());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->loading(); }, 10000));
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (auto* row : dialog->rows())
            names << row->nameText();
        return names;
    }

    std::unique_ptr<ExportHistoryDialog> dialog;
};

TEST_F(ExportHistoryDialogTest, EmptyHistorySaysSo)
{
    open();
    EXPECT_TRUE(dialog->rows().empty());
    EXPECT_EQ(dialog->emptyText(), QStringLiteral("No export records found."));
    EXPECT_EQ(dialog->emptyHint(),
              QStringLiteral("The PDFs you export are kept here, on this computer only."));
    EXPECT_EQ(dialog->usageText(), QStringLiteral("0 exports, 0.00 MB"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export History"));
}

TEST_F(ExportHistoryDialogTest, ListsNewestFirstAndTheTwentyFirstEvictsTheOldest)
{
    for (int n = 1; n <= 21; ++n)
        recordExport(n);
    recordExport(22, "other-tool"); // counts towards the limit, not listed
    open();
    QStringList expected;
    for (int n = 21; n >= 3; --n)
        expected << QStringLiteral("export-%1.pdf").arg(n);
    EXPECT_EQ(shownNames(), expected);
    ASSERT_FALSE(dialog->rows().empty());
    EXPECT_TRUE(dialog->rows()[0]->detailText().endsWith(QStringLiteral("1.50 MB \u2022 2 pages")))
        << dialog->rows()[0]->detailText().toStdString();
    ExportHistoryStore history(store);
    EXPECT_EQ(history.getAll().size(), 20u);
    // 19 of 1.5 MB: 28.5 MB.
    EXPECT_EQ(dialog->usageText(), QStringLiteral("19 exports, 29 MB"));
}

// Two exports of one minute tell apart by their seconds.
TEST_F(ExportHistoryDialogTest, TimesShowSeconds)
{
    recordSavedExport(QStringLiteral("a.pdf"), "%PDF-a", 1'760'000'000'000);
    recordSavedExport(QStringLiteral("b.pdf"), "%PDF-b", 1'760'000'017'000);
    open();
    ASSERT_EQ(dialog->rows().size(), 2u);
    const QRegularExpression time(QStringLiteral("^\\w+ \\d+, (\\d\\d:\\d\\d:\\d\\d) "));
    const auto match = [&](int i) { return time.match(dialog->rows()[size_t(i)]->detailText()).captured(1); };
    ASSERT_FALSE(match(0).isEmpty()) << dialog->rows()[0]->detailText().toStdString();
    EXPECT_NE(match(0), match(1));
    EXPECT_EQ(match(0).right(2).toInt() - match(1).right(2).toInt(), 17);
}

// Open hands the saved file to the PDF viewer; once it is gone from where it was saved, a
// copy from the history, and Show in Folder is off with the reason in its tooltip.
TEST_F(ExportHistoryDialogTest, OpenShowsTheSavedFileElseACopyFromTheHistory)
{
    const ExportRecord saved =
        recordSavedExport(QStringLiteral("shelf.pdf"), "%PDF-shelf", 1'760'000'000'000);
    OpenedUrls opened;
    open();
    ASSERT_EQ(dialog->rows().size(), 1u);
    ExportHistoryRow* row = dialog->rows()[0];
    EXPECT_EQ(dialog->usageText(), QStringLiteral("1 export, 0.00 MB"));
    EXPECT_TRUE(row->revealButton()->isEnabled());
    EXPECT_EQ(row->revealButton()->toolTip(), QStringLiteral("Show in Folder"));
    EXPECT_EQ(row->openButton()->accessibleName(), QStringLiteral("Open shelf.pdf"));
    QTest::mouseClick(row->openButton(), Qt::LeftButton);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(folder.filePath(QStringLiteral("shelf.pdf")))});

    // Moved away (or replaced by another file of that name).
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("shelf.pdf"))));
    opened.urls.clear();
    open();
    row = dialog->rows()[0];
    EXPECT_FALSE(row->revealButton()->isEnabled());
    EXPECT_TRUE(
        row->revealButton()->toolTip().startsWith(QStringLiteral("The file is not where it was saved")));
    // Copying from the history happens off the interface thread; the list says when it is done.
    const auto openCopy = [&](QPushButton* button, bool byKeyboard) {
        QSignalSpy changed(dialog.get(), &ExportHistoryDialog::listChanged);
        if (byKeyboard) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return changed.wait(10000);
    };
    ASSERT_TRUE(openCopy(row->openButton(), true));
    ASSERT_EQ(opened.urls.size(), 1);
    const QString copy = opened.urls[0].toLocalFile();
    EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("shelf.pdf"));
    EXPECT_TRUE(copy.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)))
        << copy.toStdString();
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("%PDF-shelf"));
    file.close();
    QDir(QFileInfo(copy).absolutePath()).removeRecursively();

    // The copy of a record gone from the history goes with the next one made, and an id that
    // another program wrote cannot lead the copy out of the program's folder.
    const QString copies = QFileInfo(QFileInfo(copy).absolutePath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(copies + QStringLiteral("/gone-record")));
    ExportRecord odd = newPriceTagExportRecord("..", "avery-5160", 1, 1, 3, 1'760'000'100'000);
    odd.id = "../../odd";
    {
        ExportHistoryStore history(store);
        ASSERT_TRUE(history.save(odd, "%PD").ok());
    }
    open();
    ASSERT_EQ(dialog->rows().size(), 2u);
    opened.urls.clear();
    ASSERT_TRUE(openCopy(dialog->rows()[0]->openButton(), false));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), copies + QStringLiteral("/odd/export.pdf"));
    EXPECT_FALSE(QFileInfo::exists(copies + QStringLiteral("/gone-record")));
    QDir(copies).removeRecursively();
    row = dialog->rows()[1];
    opened.urls.clear();
    ASSERT_TRUE(store.remove("pdf_file_" + saved.id).ok());
    ASSERT_TRUE(openCopy(row->openButton(), false));
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_EQ(toastTitles().last(), QStringLiteral("File not found in local storage."));
}

#ifdef TAGSMITH_HAVE_DBUS
// Show in Folder asks the file manager over D-Bus to select the file, without waiting for
// its answer (the file manager lives on this thread here: a call that waited would find no
// one to answer and open the bare folder); with no file manager on the bus, the folder opens.
TEST_F(ExportHistoryDialogTest, ShowInFolderAsksTheFileManagerElseOpensTheFolder)
{
    PrivateSessionBus bus;
    if (!bus.problem().isEmpty())
        GTEST_SKIP() << bus.problem().toStdString();
    recordSavedExport(QStringLiteral("shelf.pdf"), "%PDF-shelf", 1'760'000'000'000);
    const QUrl file = QUrl::fromLocalFile(folder.filePath(QStringLiteral("shelf.pdf")));
    OpenedUrls opened;
    open();
    QTest::mouseClick(dialog->rows()[0]->revealButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 10000));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath())});

    FakeFileManager manager;
    ASSERT_TRUE(bus.serveFileManager(manager));
    opened.urls.clear();
    QTest::mouseClick(dialog->rows()[0]->revealButton(), Qt::LeftButton);
    EXPECT_TRUE(manager.shown.isEmpty()) << "answered before the click returned";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.shown.isEmpty(); }, 10000));
    EXPECT_EQ(manager.shown, QStringList{file.toString()});
    QTest::qWait(200); // the answer arrives
    EXPECT_TRUE(opened.urls.isEmpty());
}
#endif

TEST_F(ExportHistoryDialogTest, ARowShowsTheRangeOfTheContinuingCounters)
{
    ExportRecord record = newPriceTagExportRecord("boxes.pdf", "avery-5160", 30, 1, 500, 1'760'000'000'000);
    record.metadata["counters"] = Json::array({{{"name", "box"}, {"first", "0041"}, {"last", "0070"}}});
    ExportHistoryStore history(store);
    ASSERT_TRUE(history.save(record, QByteArray("%PDF-")).ok());
    open();
    ASSERT_EQ(dialog->rows().size(), 1u);
    EXPECT_TRUE(dialog->rows()[0]->detailText().endsWith(QStringLiteral("1 page \u2022 box 0041–0070")))
        << dialog->rows()[0]->detailText().toStdString();
    // The page count in the interface language, with its plural.
    locale.setLocale(QStringLiteral("de"));
    dialog->retranslate();
    EXPECT_TRUE(dialog->rows()[0]->detailText().endsWith(QStringLiteral("1 Seite \u2022 box 0041–0070")))
        << dialog->rows()[0]->detailText().toStdString();
}

TEST_F(ExportHistoryDialogTest, DeleteRemovesTheRowAndTheRecord)
{
    for (int n = 1; n <= 3; ++n)
        recordExport(n);
    open();
    ExportHistoryRow* newest = dialog->rows()[0];
    QTest::mouseMove(newest);
    QTest::mouseClick(newest->deleteButton(), Qt::LeftButton);
    // One turn of the event loop lets the deletion settle. The row pointer is not used after this
    // point.
    QTest::qWait(0);
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("export-2.pdf"), QStringLiteral("export-1.pdf")}));
    EXPECT_EQ(toastTitles(), QStringList{QStringLiteral("Record deleted")});
    ExportHistoryStore history(store);
    EXPECT_EQ(history.getAll().size(), 2u);

    // Reopening reads the store again.
    open();
    EXPECT_EQ(dialog->rows().size(), 2u);
}

TEST_F(ExportHistoryDialogTest, SaveAsWritesTheStoredFileOrReportsItMissing)
{
    recordExport(1);
    recordExport(2);
    open();
    const QString path = folder.filePath(QStringLiteral("again.pdf"));
    QString proposed;
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest& request) {
        proposed = request.proposedName;
        return std::optional<QString>(path);
    };
    QSignalSpy changed(dialog.get(), &ExportHistoryDialog::listChanged);
    ExportHistoryRow* row = dialog->rows()[1];
    QTest::mouseClick(row->saveAsButton(), Qt::LeftButton);
    EXPECT_FALSE(row->saveAsButton()->isEnabled());
    ASSERT_TRUE(changed.wait(10000));
    // In the Documents folder, or where the last export went.
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("export-1.pdf"));
    EXPECT_TRUE(QFileInfo(QFileInfo(proposed).absolutePath()).isDir()) << proposed.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("%PDF-1"));
    EXPECT_EQ(toastTitles(), QStringList{QStringLiteral("File saved successfully")});
    EXPECT_TRUE(row->saveAsButton()->isEnabled());

    // The file of the newest record is gone from the store.
    ASSERT_TRUE(store.remove("pdf_file_" + dialog->rows()[0]->record().id).ok());
    QTest::mouseClick(dialog->rows()[0]->saveAsButton(), Qt::LeftButton);
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_EQ(toastTitles().last(), QStringLiteral("File not found in local storage."));
}

// Pictures of the dialog for looking at, full and empty, in four languages:
//   xvfb-run -a ui_tests --gtest_also_run_disabled_tests --gtest_filter='*HistoryScreenshots*'
// writes PNG files to $TAGSMITH_SHOTS (default /tmp/tagsmith-history-shots).
TEST_F(ExportHistoryDialogTest, DISABLED_HistoryScreenshots)
{
    const QString shots =
        qEnvironmentVariable("TAGSMITH_SHOTS", QStringLiteral("/tmp/tagsmith-history-shots"));
    QDir().mkpath(shots);
    for (const QString& code :
         {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja"), QStringLiteral("ru")}) {
        locale.setLocale(code);
        open();
        QTest::qWait(200);
        dialog->grab().save(QStringLiteral("%1/history-empty-%2.png").arg(shots, code));
    }
    recordExport(1);
    recordSavedExport(QStringLiteral("Tagwright_avery-5160-compatible_2026-12-31.pdf"),
                      QByteArray(180000, 'x'), 1'767'200'000'000);
    recordSavedExport(QStringLiteral("shelf labels aisle 4.pdf"), QByteArray(2500000, 'x'),
                      1'767'200'017'000);
    for (const QString& code :
         {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja"), QStringLiteral("ru")}) {
        locale.setLocale(code);
        open();
        QTest::qWait(200);
        QTest::mouseMove(dialog->rows()[0]);
        QTest::qWait(100);
        dialog->grab().save(QStringLiteral("%1/history-%2.png").arg(shots, code));
    }
}

} // namespace
} // namespace tagsmith::ui::testing
