// The window's Print command, driven with real key presses, printing to a real CUPS server.
// The print dialog is answered by a test hook; everything after it runs as for a user.

#include "cups_test_server.h"
#include "export/pdf_probe.h"
#include "ui_fixture.h"

#include "export/sheet_page_painter.h"
#include "host/dialogs.h"
#include "host/printing.h"
#include "ui/common/toast_area.h"
#include "ui/print/print_controller.h"

#include <QAction>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>

namespace tagsmith::ui::testing {
namespace {

class PrintCommand : public UiFixture {
protected:
    void SetUp() override
    {
        QString problem;
        server = &test::processCupsServer(&problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        window.resize(800, 600);
        window.addAction(controller->printAction());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { host::resetPrintDialogHook(); }

    // Ctrl+P, as a user presses it, and the run to its end.
    void pressPrint()
    {
        QSignalSpy finished(controller, &PrintController::printFinished);
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(60000));
        }
    }

    QWidget window;
    ToastArea* toasts = new ToastArea(&window);
    PrintController* controller = new PrintController(services(), &window);
    test::CupsTestServer* server = nullptr;
};

TEST_F(PrintCommand, CtrlPPrintsTheSheetOnTheChosenPrinter)
{
    int asked = 0;
    QString printerInDialog;
    host::printDialogHook() = [&](QWidget*, const host::PrintDialogRequest& request) {
        ++asked;
        printerInDialog = request.printer.printerName();
        // The user picks the page size the printer lists for another paper: the run sets its
        // own again before anything is sent.
        request.printer.setPageSize(QPageSize(QPageSize::A5));
        return true;
    };
    QStringList warned;
    host::dialogs().confirm = [&](QWidget*, const host::ConfirmRequest& question) {
        warned << question.text;
        return true;
    };
    const int before = int(server->keptJobs("office").size());
    pressPrint();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(printerInDialog, QStringLiteral("office")); // the system's default printer
    // The office printer cannot print its outer 6.35 mm; the Letter sheet's side margins are
    // narrower. Asked once, before anything was sent.
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned[0].startsWith(
        QStringLiteral("• The left column lies in the printer's unprintable margin of 6.35 mm.\n"
                       "• The right column lies in the printer's unprintable margin of 6.35 mm.")))
        << warned[0].toStdString();
    const auto kept = server->waitForKeptJob("office", before + 1);
    ASSERT_TRUE(kept);
    const auto info = test::readPdfInfo(*kept);
    const QSizeF paper =
        sheetGeometry(document.printSettings(MarginMode::Computed), document.state().design()).pageMm;
    ASSERT_FALSE(info.boxes.empty());
    EXPECT_NEAR(test::pointsToMm(info.boxes[0].mediaBox.width()), paper.width(), 0.2);
    EXPECT_NEAR(test::pointsToMm(info.boxes[0].mediaBox.height()), paper.height(), 0.2);
    ASSERT_FALSE(toasts->visibleToasts().empty());
    EXPECT_EQ(toasts->visibleToasts().back().title, QStringLiteral("Sent to office"));
    EXPECT_TRUE(toasts->visibleToasts().back().description.startsWith(QStringLiteral("Tagsmith – ")));
    EXPECT_FALSE(controller->isVisible());
    EXPECT_TRUE(controller->printAction()->isEnabled());
}

TEST_F(PrintCommand, APrinterThatRefusesThePaperGetsNothing)
{
    host::printDialogHook() = [&](QWidget*, const host::PrintDialogRequest& request) {
        request.printer.setPrinterName(QStringLiteral("labels"));
        return true;
    };
    const int jobs = server->jobCount("labels");
    pressPrint();
    ASSERT_FALSE(toasts->visibleToasts().empty());
    const Toast toast = toasts->visibleToasts().back();
    EXPECT_EQ(toast.title, QStringLiteral("Printing failed"));
    EXPECT_TRUE(toast.description.startsWith(QStringLiteral("The printer 'labels' does not accept ")))
        << toast.description.toStdString();
    EXPECT_FALSE(controller->busy());
    EXPECT_EQ(server->jobCount("labels"), jobs);
}

TEST_F(PrintCommand, ClosingTheDialogPrintsNothing)
{
    host::printDialogHook() = [](QWidget*, const host::PrintDialogRequest&) { return false; };
    const int jobs = server->jobCount("office");
    pressPrint();
    EXPECT_FALSE(controller->busy());
    EXPECT_TRUE(toasts->visibleToasts().empty());
    EXPECT_EQ(server->jobCount("office"), jobs);
}

} // namespace
} // namespace tagsmith::ui::testing
