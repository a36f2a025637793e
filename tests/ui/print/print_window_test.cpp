// Printing from the window to a real CUPS server, read back from what the printer kept: the
// Avery 5160 sheet from slot 5 lands where the window's exported PDF puts it, and a
// calibration typed into the calibration dialog from measured numbers moves the print as
// computed. Key presses and clicks are real; the print dialog is answered by a test hook.

#include "cups_test_server.h"
#include "export/pdf_probe.h"
#include "sheet_fixture.h"

#include "editor/printer_calibrations.h"
#include "host/printing.h"
#include "ui/export/export_controller.h"
#include "ui/print/calibration_dialog.h"
#include "ui/print/print_controller.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace tagsmith::ui::testing {
namespace {

// Avery 5160 on Letter: 3 x 10 labels of 66.675 x 25.4 mm, slot 1 at (3.969, 12.7).
QRectF averySlot(int slot)
{
    const int row = slot / 3, col = slot % 3;
    return QRectF(3.969 + col * (66.675 + 3.969), 12.7 + row * 25.4, 66.675, 25.4);
}

class PrintFromTheWindow : public SheetFixture {
protected:
    PrintFromTheWindow()
        : settings(folder.filePath(QStringLiteral("settings.sqlite"))),
          printing(EditorServices{document, session, locale, &store, &settings}, &window)
    {
        window.addAction(printing.printAction());
        // Corner marks, which the die-cut sheet leaves out unless asked for, show where each
        // slot landed.
        document.setCutMarks("corner");
    }
    void SetUp() override
    {
        QString problem;
        server = &test::processCupsServer(&problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        host::printDialogHook() = [](QWidget*, const host::PrintDialogRequest&) { return true; };
        host::dialogs().confirm = [](QWidget*, const host::ConfirmRequest&) { return true; };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { host::resetPrintDialogHook(); }

    // Ctrl+P and the page the printer kept.
    QString printAndKeep()
    {
        const int kept = int(server->keptJobs("office").size());
        QSignalSpy finished(&printing, &PrintController::printFinished);
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(finished.count() > 0 || finished.wait(60000));
        const auto job = server->waitForKeptJob("office", kept + 1);
        EXPECT_TRUE(job) << "the printer kept no job";
        return job.value_or(QString());
    }

    LocalSettings settings;
    PrintController printing;
    test::CupsTestServer* server = nullptr;
};

TEST_F(PrintFromTheWindow, TheAverySheetFromSlot5LandsWhereTheExportedPdfPutsIt)
{
    document.setStartSlot(5);
    // The PDF as the window's Export PDF writes it.
    ExportController exporting(services(), &window);
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest&) {
        return std::optional<QString>(pdf);
    };
    QSignalSpy exported(&exporting, &ExportController::exportFinished);
    exporting.exportAction()->trigger();
    ASSERT_TRUE(exported.wait(60000));

    const QString job = printAndKeep();
    ASSERT_FALSE(job.isEmpty());
    const auto info = test::readPdfInfo(job);
    ASSERT_EQ(info.pages, 2);
    constexpr int dpi = 300;
    int labels = 0;
    for (int page = 1; page <= 2; ++page) {
        const QImage inPdf = test::rasterPage(pdf, page, dpi);
        const QImage inJob = test::rasterPage(job, page, dpi);
        ASSERT_FALSE(inPdf.isNull() || inJob.isNull());
        for (int slot = 0; slot < 30; ++slot) {
            const QRectF area = averySlot(slot).adjusted(-1, -1, 1, 1);
            const auto a = test::inkBoundsMm(inPdf, dpi, area), b = test::inkBoundsMm(inJob, dpi, area);
            ASSERT_EQ(a.has_value(), b.has_value()) << "page " << page << " slot " << slot + 1;
            if (!a)
                continue;
            if (a->height() > 20) // a label, not a neighbour's cut marks at the edge
                ++labels;
            EXPECT_NEAR(a->left(), b->left(), 0.2) << "page " << page << " slot " << slot + 1;
            EXPECT_NEAR(a->top(), b->top(), 0.2) << "page " << page << " slot " << slot + 1;
            EXPECT_NEAR(a->right(), b->right(), 0.2) << "page " << page << " slot " << slot + 1;
            EXPECT_NEAR(a->bottom(), b->bottom(), 0.2) << "page " << page << " slot " << slot + 1;
        }
    }
    EXPECT_EQ(labels, 40);
    // Slots 1 to 4 of the first page stay blank; the first label is in slot 5.
    const QImage first = test::rasterPage(job, 1, dpi);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(test::inkBoundsMm(first, dpi, averySlot(slot).adjusted(1, 1, -1, -1))) << slot + 1;
    const auto slot5 = test::inkBoundsMm(first, dpi, averySlot(4).adjusted(-1, -1, 1, 1));
    ASSERT_TRUE(slot5);
    EXPECT_NEAR(slot5->left(), averySlot(4).left(), 0.2);
    EXPECT_NEAR(slot5->top(), averySlot(4).top(), 0.2);
}

TEST_F(PrintFromTheWindow, ACalibrationTypedFromMeasuredNumbersMovesThePrintAsComputed)
{
    document.setProducts(labelRows(6));
    CalibrationDialog dialog(EditorServices{document, session, locale, &store, &settings}, &printing,
                             &window);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.printerBox()->currentText(), QStringLiteral("office")); // the default printer
    ASSERT_EQ(dialog.paperBox()->currentData().toString(), QStringLiteral("215.9x279.4"));

    // Where the Letter sheet's crosshairs (20, 20) and (195.9, 259.4) landed on the paper.
    const char* measured[4] = {"21", "19.5", "196.4", "258.4"};
    for (int i = 0; i < 4; ++i) {
        QDoubleSpinBox* box = dialog.measured(i);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(measured[i]));
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QTest::mouseClick(dialog.computeButton(), Qt::LeftButton);
    // s = (r2 - r1) / (m2 - m1): 175.9 / 175.4 and 239.4 / 238.9; o = r1 - s * m1.
    const PrintCalibration computed{-1.06, 0.46, 1.0029, 1.0021};
    EXPECT_DOUBLE_EQ(dialog.correction(0)->value(), computed.offsetXMm);
    EXPECT_DOUBLE_EQ(dialog.correction(1)->value(), computed.offsetYMm);
    EXPECT_DOUBLE_EQ(dialog.correction(2)->value(), computed.scaleX);
    EXPECT_DOUBLE_EQ(dialog.correction(3)->value(), computed.scaleY);
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    const auto stored = PrinterCalibrations(settings).lookup("office", "215.9x279.4", "");
    ASSERT_TRUE(stored.calibration);
    EXPECT_NEAR(stored.calibration->offsetXMm, computed.offsetXMm, 1e-9);
    EXPECT_NEAR(stored.calibration->scaleY, computed.scaleY, 1e-9);
    dialog.close();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QString job = printAndKeep();
    ASSERT_FALSE(job.isEmpty());
    constexpr int dpi = 400;
    const QImage page = test::rasterPage(job, 1, dpi);
    const QTransform map = calibrationTransform(computed);
    for (int slot = 0; slot < 6; ++slot) {
        // The labels' cut marks meet at their corners, moved by s * p + o.
        for (const QPointF corner : {averySlot(slot).topLeft(), averySlot(slot).bottomRight()}) {
            const QPointF expected = map.map(corner);
            const auto found = test::lineCrossingMm(page, dpi, expected, 1.2);
            ASSERT_TRUE(found) << "slot " << slot + 1;
            EXPECT_NEAR(found->x(), expected.x(), 0.1) << "slot " << slot + 1;
            EXPECT_NEAR(found->y(), expected.y(), 0.1) << "slot " << slot + 1;
        }
    }
}

TEST_F(PrintFromTheWindow, TheCutMarksChosenForTheSheetArePrinted)
{
    document.setProducts(labelRows(3));
    document.setCutMarks("none");
    const QString job = printAndKeep();
    ASSERT_FALSE(job.isEmpty());
    // Corner marks would meet at the first label's top-left corner; the design keeps its
    // texts and barcode inside the label.
    const QImage page = test::rasterPage(job, 1, 300);
    EXPECT_FALSE(test::inkBoundsMm(page, 300, QRectF(averySlot(0).topLeft() - QPointF(1, 1), QSizeF(2, 2))));
    EXPECT_TRUE(test::inkBoundsMm(page, 300, averySlot(0))); // the label itself is there
}

} // namespace
} // namespace tagsmith::ui::testing
