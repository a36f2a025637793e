#include "export/export_history_store.h"
#include "export/print_counters.h"
#include "sheet_fixture.h"
#include "ui/export/export_controller.h"

#include "small_disk.h"
#include "store_lock.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

#include <unistd.h>

namespace tagsmith::ui::testing {
namespace {

class ExportControllerTest : public SheetFixture {
protected:
    ExportControllerTest() : controller(services(), &window)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The session is back at progress 0 once an export ends, so the peak has to be gathered
        // from the change signal while it runs.
        QObject::connect(&session, &EditorSession::exportStateChanged, &window,
                         [this] { highestProgress = std::max(highestProgress, session.exportProgress()); });
    }

    // Answers the save dialog with `answer` and counts the questions.
    void answerSaveDialog(std::optional<QString> answer)
    {
        // The answer is captured by value and so outlives this call. The hook is global and writes
        // into this fixture, which is why the base destructor takes it out again.
        host::dialogs().saveFile = [this, answer](QWidget*, const host::SaveFileRequest& request) {
            ++saveQuestions;
            proposedName = request.proposedName;
            filter = request.filter;
            return answer;
        };
    }

    bool runExport()
    {
        // The spy has to exist before the trigger. The work is still under way when trigger()
        // returns, hence the disabled action, and wait() runs the event loop until it ends. A
        // failed export finishes too, so true says nothing about success.
        QSignalSpy finished(&controller, &ExportController::exportFinished);
        controller.exportAction()->trigger();
        EXPECT_FALSE(controller.exportAction()->isEnabled());
        return finished.wait(60000);
    }

    // Holds the next export's worker at its first step past 20 % until cancelHeldExport has
    // cancelled it: the cancel then lands mid-run however fast the export and however slow
    // the machine (a loaded machine let the worker finish before the window saw 20 %).
    void holdExportPastOneFifth()
    {
        held = std::make_shared<Hold>();
        controller.setWorkerProgressHook([hold = held](int percent) {
            // Qt draws widgets with the global pool's threads: a run holding one of them can
            // hold up the window's painting (on one core it froze it).
            if (QThreadPool::globalInstance()->contains(QThread::currentThread()))
                hold->onTheGlobalPool = true;
            if (percent > 20 && !hold->reached.exchange(true))
                hold->cancelled.tryAcquire(1, 60000);
        });
    }
    void cancelHeldExport(const std::function<void()>& cancel)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return held->reached.load(); }, 60000));
        EXPECT_FALSE(held->onTheGlobalPool);
        cancel();
        held->cancelled.release();
    }

    std::vector<ExportRecord> history()
    {
        ExportHistoryStore records(store);
        return records.getAll(std::string(kPriceTagToolType));
    }

    struct Hold {
        std::atomic<bool> reached = false;
        std::atomic<bool> onTheGlobalPool = false;
        QSemaphore cancelled;
    };
    std::shared_ptr<Hold> held;
    ExportController controller;
    int saveQuestions = 0;
    int highestProgress = 0;
    QString proposedName;
    QString filter;
};

TEST_F(ExportControllerTest, SavesTheFileMarksTheStepAndRecordsTheExport)
{
    const QString path = folder.filePath(QStringLiteral("labels.pdf"));
    answerSaveDialog(path);
    QSignalSpy succeeded(&controller, &ExportController::exportSucceeded);
    ASSERT_TRUE(runExport());

    EXPECT_EQ(saveQuestions, 1);
    const QString proposedFile = QFileInfo(proposedName).fileName();
    EXPECT_TRUE(proposedFile.startsWith(QStringLiteral("Tagwright_avery-5160-compatible_")));
    EXPECT_TRUE(proposedFile.endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(filter, QStringLiteral("PDF (*.pdf)"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));

    EXPECT_TRUE(session.exportDone());
    EXPECT_FALSE(session.exporting());
    EXPECT_EQ(session.exportProgress(), 0);
    EXPECT_EQ(highestProgress, 100);
    EXPECT_EQ(session.stepState(WorkflowStep::Export), StepState::Completed);
    EXPECT_EQ(succeeded.count(), 1);
    EXPECT_TRUE(controller.exportAction()->isEnabled());

    const auto shown = toasts->visibleToasts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("File saved"));
    // Viewers fit pages to the printer's margins unless told otherwise.
    EXPECT_EQ(shown[0].description, QStringLiteral("labels.pdf\nPrint at Actual size (100 %)"));
    EXPECT_EQ(shown[0].actionText, QStringLiteral("Show in Folder"));

    const auto records = history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "labels.pdf");
    EXPECT_EQ(textOr(records[0].metadata, "path"), path.toStdString());
    EXPECT_EQ(numberOr(records[0].metadata, "productCount", 0), 40);
    EXPECT_EQ(numberOr(records[0].metadata, "pageCount", 0), 2);
    EXPECT_EQ(numberOr(records[0].metadata, "fileSize", 0), bytes.size());
    ExportHistoryStore stored(store);
    EXPECT_EQ(stored.getBlob(records[0].id), bytes);
}

TEST_F(ExportControllerTest, CancelledSaveDialogStillCompletesAndRecords)
{
    answerSaveDialog(std::nullopt);
    ASSERT_TRUE(runExport());
    EXPECT_EQ(saveQuestions, 1);
    // Dismissing the dialog is not a failure: the step counts as done and the PDF is kept in the
    // store, but nothing is written to the folder.
    EXPECT_TRUE(session.exportDone());
    EXPECT_TRUE(toasts->visibleToasts().empty());
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
    const auto records = history();
    ASSERT_EQ(records.size(), 1u);
    ExportHistoryStore stored(store);
    const auto blob = stored.getBlob(records[0].id);
    ASSERT_TRUE(blob.has_value());
    EXPECT_TRUE(blob->startsWith("%PDF-"));
}

// The toast and the history name the file written: a name typed without ".pdf" gets it (and
// the user is asked before that name replaces a file); the next dialog opens where the last
// export went.
TEST_F(ExportControllerTest, TheFileWrittenIsTheOneNamedAndTheNextDialogOpensInItsFolder)
{
    answerSaveDialog(std::nullopt);
    ASSERT_TRUE(runExport());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(QFileInfo(proposedName).absolutePath(),
              QFileInfo(documents).isDir() ? documents : QDir::homePath());

    QDir(folder.path()).mkdir(QStringLiteral("shelves"));
    const QString typed = folder.filePath(QStringLiteral("shelves/aisle 4"));
    answerSaveDialog(typed);
    ASSERT_TRUE(runExport());
    const QString written = typed + QStringLiteral(".pdf");
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_FALSE(QFile::exists(typed));
    ASSERT_FALSE(toasts->visibleToasts().empty());
    EXPECT_TRUE(toasts->visibleToasts().back().description.startsWith(QStringLiteral("aisle 4.pdf\n")));
    ASSERT_FALSE(history().empty());
    EXPECT_EQ(history()[0].name, "aisle 4.pdf");

    // The next export proposes that folder, and the same typed name asks before replacing.
    int confirms = 0;
    host::dialogs().confirm = [&](QWidget*, const host::ConfirmRequest& request) {
        ++confirms;
        EXPECT_EQ(request.text,
                  QStringLiteral("'aisle 4.pdf' is there already. Replace it with this export?"));
        return false;
    };
    const auto before = QFileInfo(written).lastModified();
    QTest::qWait(20);
    ASSERT_TRUE(runExport());
    EXPECT_EQ(QFileInfo(proposedName).absolutePath(), folder.filePath(QStringLiteral("shelves")));
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(QFileInfo(written).lastModified(), before);
}

// A failed write says why, with the file's name.
TEST_F(ExportControllerTest, FileThatCannotBeWrittenSaysWhy)
{
    struct Case {
        QString folderName;
        bool readOnly;
        QString toast;
    };
    const Case cases[] = {
        {QStringLiteral("no such folder"), false,
         QStringLiteral("Could not write 'labels.pdf': the folder is gone.")},
        {QStringLiteral("locked"), true, QStringLiteral("Could not write 'labels.pdf': permission denied.")},
    };
    for (const Case& c : cases) {
        // The superuser writes into any folder of its own, but not into /sys.
        const bool root = geteuid() == 0;
        const QString where = c.readOnly && root ? QStringLiteral("/sys") : folder.filePath(c.folderName);
        if (c.readOnly && !root) {
            QDir().mkpath(where);
            QFile::setPermissions(where, QFile::ReadOwner | QFile::ExeOwner);
        }
        answerSaveDialog(where + QStringLiteral("/labels.pdf"));
        const QStringList before = toastTitles();
        ASSERT_TRUE(runExport());
        if (c.readOnly && !root)
            QFile::setPermissions(where, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(session.exportDone());
        EXPECT_FALSE(session.exporting());
        ASSERT_EQ(toastTitles().size(), before.size() + 1);
        EXPECT_EQ(toastTitles().last(), c.toast);
        EXPECT_EQ(toasts->visibleToasts().back().kind, ToastKind::Error);
        EXPECT_TRUE(history().empty());
        EXPECT_TRUE(controller.exportAction()->isEnabled());
    }
}

// Another program holds the store: the file is written, and the notice says that Export
// History has no copy and why, instead of only "File saved"; after a cancelled save dialog,
// where the history was the only copy, that is said on its own.
TEST_F(ExportControllerTest, AHistoryThatCannotKeepTheExportSaysSo)
{
    controller.setHistoryLockPatience(std::chrono::milliseconds(300));
    ASSERT_TRUE(history().empty()); // opens the store
    test::StoreLockHolder holder(store.path());
    ASSERT_TRUE(holder.holding());
    const QString notKept = QStringLiteral(
        "Export History could not keep a copy. Another program is using Tagsmith's saved data.");

    const QString path = folder.filePath(QStringLiteral("labels.pdf"));
    answerSaveDialog(path);
    ASSERT_TRUE(runExport());
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(toasts->visibleToasts().size(), 1u);
    const Toast saved = toasts->visibleToasts().back();
    EXPECT_EQ(saved.title, QStringLiteral("File saved"));
    EXPECT_EQ(saved.kind, ToastKind::Info);
    EXPECT_TRUE(saved.description.endsWith(QLatin1Char('\n') + notKept)) << qPrintable(saved.description);

    answerSaveDialog(std::nullopt);
    ASSERT_TRUE(runExport());
    ASSERT_EQ(toasts->visibleToasts().size(), 2u);
    EXPECT_EQ(toasts->visibleToasts().back().title, notKept);
    EXPECT_EQ(toasts->visibleToasts().back().kind, ToastKind::Error);
    holder.release();
    EXPECT_TRUE(history().empty());
}

// A full disk is named, and the file of that name written before stays as it was.
using ExportControllerFullDisk = ExportControllerTest;
TEST_F(ExportControllerFullDisk, AFullDiskSaysSo)
{
    test::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString path = disk.folder() + QStringLiteral("/labels.pdf");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("%PDF-old") == 8);
    old.close();
    disk.fill();
    answerSaveDialog(path);
    ASSERT_TRUE(runExport());
    disk.free();
    EXPECT_EQ(toastTitles(), QStringList{QStringLiteral("Could not write 'labels.pdf': the disk is full.")});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("%PDF-old"));
    EXPECT_TRUE(history().empty());
}

TEST_F(ExportControllerTest, EscapeMidExportLeavesNoFileAndNoRecord)
{
    // Enough labels for the export to report its progress several times.
    document.setProducts(labelRows(30000));
    answerSaveDialog(folder.filePath(QStringLiteral("never.pdf")));
    QSignalSpy finished(&controller, &ExportController::exportFinished);
    holdExportPastOneFifth();
    controller.startExport();
    ASSERT_TRUE(controller.isVisible());
    cancelHeldExport([&] {
        EXPECT_EQ(session.activeStep(), WorkflowStep::Export);
        QTest::keyClick(controller.cancelButton(), Qt::Key_Escape);
    });
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(saveQuestions, 0);
    EXPECT_FALSE(session.exporting());
    EXPECT_FALSE(session.exportDone());
    EXPECT_FALSE(controller.isVisible());
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(toastTitles(), QStringList{QStringLiteral("Export cancelled")});

    // The Cancel button does the same, and the action works again afterwards.
    holdExportPastOneFifth();
    controller.startExport();
    cancelHeldExport([&] { QTest::mouseClick(controller.cancelButton(), Qt::LeftButton); });
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(saveQuestions, 0);
    EXPECT_TRUE(history().empty());
}

TEST_F(ExportControllerTest, AContinuingCounterGoesOnAfterAKeptFileAndNotAfterACancel)
{
    Json elements = averyNameDesign().json()["elements"];
    elements[0]["staticText"] = "{serial(name=\"box\", continue=true, width=4)}";
    elements[0].erase("field");
    document.setTemplate(averyNameDesign().merged(Json{{"elements", elements}}), kFoldIntoLastStep);
    const auto stored = [&] { return settings.value(QStringLiteral("label_counter_box")); };

    answerSaveDialog(folder.filePath(QStringLiteral("first.pdf")));
    ASSERT_TRUE(runExport());
    EXPECT_EQ(stored(), QStringLiteral("40"));
    answerSaveDialog(folder.filePath(QStringLiteral("second.pdf")));
    ASSERT_TRUE(runExport());
    EXPECT_EQ(stored(), QStringLiteral("80"));
    const auto records = history();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(formatExportCounters(records[0].metadata), QStringLiteral("box 0041–0080"));
    EXPECT_EQ(formatExportCounters(records[1].metadata), QStringLiteral("box 0001–0040"));

    // No file kept: the numbers were not used.
    answerSaveDialog(std::nullopt);
    ASSERT_TRUE(runExport());
    EXPECT_EQ(stored(), QStringLiteral("80"));
    document.setProducts(labelRows(30000));
    answerSaveDialog(folder.filePath(QStringLiteral("never.pdf")));
    QSignalSpy finished(&controller, &ExportController::exportFinished);
    holdExportPastOneFifth();
    controller.startExport();
    cancelHeldExport([&] { QTest::keyClick(controller.cancelButton(), Qt::Key_Escape); });
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(stored(), QStringLiteral("80"));
}

} // namespace
} // namespace tagsmith::ui::testing
