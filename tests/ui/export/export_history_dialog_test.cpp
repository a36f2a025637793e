#include "export/export_history_store.h"
#include "sheet_fixture.h"
#include "ui/export/export_history_dialog.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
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
        ExportRecord record = newPriceTagExportRecord("export-" + std::to_string(n) + ".pdf", "avery-5160",
                                                      30, 2, 1572864, 1'760'000'000'000 + n * 60'000);
        record.metadata["toolType"] = toolType;
        ExportHistoryStore history(store);
        ASSERT_TRUE(history.save(record, QByteArray("%PDF-") + QByteArray::number(n)).ok());
    }

    // Opens the dialog and waits for the list.
    void open()
    {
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
    EXPECT_TRUE(dialog->rows()[0]->detailText().endsWith(QStringLiteral("1.50 MB \u2022 2 Pages")))
        << dialog->rows()[0]->detailText().toStdString();
    ExportHistoryStore history(store);
    EXPECT_EQ(history.getAll().size(), 20u);
}

TEST_F(ExportHistoryDialogTest, ARowShowsTheRangeOfTheContinuingCounters)
{
    ExportRecord record = newPriceTagExportRecord("boxes.pdf", "avery-5160", 30, 1, 500, 1'760'000'000'000);
    record.metadata["counters"] = Json::array({{{"name", "box"}, {"first", "0041"}, {"last", "0070"}}});
    ExportHistoryStore history(store);
    ASSERT_TRUE(history.save(record, QByteArray("%PDF-")).ok());
    open();
    ASSERT_EQ(dialog->rows().size(), 1u);
    EXPECT_TRUE(dialog->rows()[0]->detailText().endsWith(QStringLiteral("1 Pages \u2022 box 0041–0070")))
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
    EXPECT_EQ(proposed, QStringLiteral("export-1.pdf"));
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

} // namespace
} // namespace tagsmith::ui::testing
