// "Export PDF with Printer Calibration...": the printer is chosen with real key presses and
// clicks, and the written PDF is rasterised to see its labels moved as the printer needs.

#include "export/pdf_probe.h"
#include "sheet_fixture.h"

#include "editor/printer_calibrations.h"
#include "ui/export/calibrated_export_dialog.h"
#include "ui/export/export_controller.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace tagsmith::ui::testing {
namespace {

// US Letter in millimetres, width first, in the form under which a calibration is saved for its
// paper.
constexpr auto kLetter = "215.9x279.4";

// Exports go through the real controller into the test's folder, with calibrations read from a
// settings file of its own.
class CalibratedExport : public SheetFixture {
protected:
    CalibratedExport()
        : SheetFixture(6), settings(folder.filePath(QStringLiteral("settings.sqlite"))),
          controller(EditorServices{document, session, locale, &store, &settings}, &window)
    {
        // Corner marks, which the die-cut sheet leaves out unless asked for, show where the
        // first label landed.
        document.setCutMarks("corner");
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Accepts the proposed name but only its last part, so the file lands in the test's folder
        // whatever folder was proposed.
        host::dialogs().saveFile = [this](QWidget*, const host::SaveFileRequest& request) {
            return std::optional<QString>(folder.filePath(QFileInfo(request.proposedName).fileName()));
        };
    }

    CalibratedExportDialog* openDialog()
    {
        CalibratedExportDialog* dialog = controller.askCalibratedExport();
        EXPECT_TRUE(dialog && QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    // The PDF of the last export, as the save dialog hook wrote it.
    QString exported() const
    {
        // Newest first, so a test that needs an earlier export has to set it aside itself.
        const auto files =
            QDir(folder.path()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        return files.isEmpty() ? QString() : files.front().absoluteFilePath();
    }

    // Declared before the controller, which is given its address: members are built in this order
    // and destroyed in reverse.
    LocalSettings settings;
    ExportController controller;
};

TEST_F(CalibratedExport, ThePdfIsMovedAsTheChosenPrinterNeeds)
{
    // Offsets are in millimetres and scales are factors, so 1.01 stretches the width by 1 % and
    // 0.99 shrinks the height by 1 %.
    const PrintCalibration office{1.5, -2.0, 1.01, 0.99};
    PrinterCalibrations calibrations(settings);
    ASSERT_TRUE(calibrations.save({"office", kLetter, "", office}));
    ASSERT_TRUE(calibrations.save({"office", kLetter, "Tray 2", {9, 9, 1, 1}})); // a tray: not for PDFs
    ASSERT_TRUE(calibrations.save({"labels", "62x29", "", {3, 3, 1, 1}}));       // other paper
    ASSERT_TRUE(calibrations.save({"annex", "", "", {0, 0.5, 1, 1}}));           // every paper

    // The labels as laid out, for comparison.
    QSignalSpy finished(&controller, &ExportController::exportFinished);
    controller.exportAction()->trigger();
    ASSERT_TRUE(finished.wait(60000));
    const QString plain = exported();
    ASSERT_FALSE(plain.isEmpty());
    // The next export may be proposed the same name and would then replace this file. Renaming
    // keeps the time of writing, so exported() still finds the later one first.
    QFile::rename(plain, folder.filePath(QStringLiteral("plain.pdf")));

    CalibratedExportDialog* dialog = openDialog();
    QComboBox* printers = dialog->printerBox();
    // Two of the four saved entries are offered: the one for a tray and the one for 62x29 paper
    // are left out. annex comes first although it was saved last.
    ASSERT_EQ(printers->count(), 2);
    EXPECT_EQ(printers->itemText(0), QStringLiteral("annex"));
    EXPECT_EQ(printers->itemText(1), QStringLiteral("office"));
    EXPECT_EQ(dialog->summaryLabel()->text(), QStringLiteral("Offset X 0 mm, Y 0.5 mm; scale X 1, Y 1"));
    printers->setFocus();
    QTest::keyClick(printers, Qt::Key_Down);
    EXPECT_EQ(printers->currentText(), QStringLiteral("office"));
    EXPECT_EQ(dialog->summaryLabel()->text(),
              QStringLiteral("Offset X 1.5 mm, Y -2 mm; scale X 1.01, Y 0.99"));
    QTest::mouseClick(dialog->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000));

    const auto shown = toasts->visibleToasts();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().description.endsWith(
        QStringLiteral("\nCalibrated for office: print it there at Actual size (100 %)")))
        << shown.back().description.toStdString();

    // A pixel is 25.4 / 400 = 0.0635 mm wide, finer than the 0.1 mm allowed below.
    constexpr int dpi = 400;
    const QImage asLaidOut = test::rasterPage(folder.filePath(QStringLiteral("plain.pdf")), 1, dpi);
    const QImage moved = test::rasterPage(exported(), 1, dpi);
    ASSERT_FALSE(asLaidOut.isNull() || moved.isNull());
    // Scales first and then shifts. The corner (3.969, 12.7) goes to 3.969 × 1.01 + 1.5 = 5.509
    // and 12.7 × 0.99 - 2 = 10.573.
    const QTransform map(office.scaleX, 0, 0, office.scaleY, office.offsetXMm, office.offsetYMm);
    // Avery 5160: the first label's corners, where its cut marks meet.
    for (const QPointF corner : {QPointF(3.969, 12.7), QPointF(3.969 + 66.675, 12.7 + 25.4)}) {
        const auto original = test::lineCrossingMm(asLaidOut, dpi, corner, 1.5);
        ASSERT_TRUE(original);
        // Starts from the crossing found in the plain PDF, not from the nominal corner, so a small
        // error that both files share does not count.
        const QPointF expected = map.map(*original);
        const auto got = test::lineCrossingMm(moved, dpi, expected, 1.5);
        ASSERT_TRUE(got);
        // The far corner is the one that proves the scale: 1 % of its 70.644 mm is 0.71 mm, well
        // over the tolerance, while 1 % of 3.969 mm is only 0.04 mm.
        EXPECT_NEAR(got->x(), expected.x(), 0.1);
        EXPECT_NEAR(got->y(), expected.y(), 0.1);
    }
}

TEST_F(CalibratedExport, WithoutACalibrationForThePaperNothingCanBeExported)
{
    ASSERT_TRUE(PrinterCalibrations(settings).save({"labels", "62x29", "", {3, 3, 1, 1}}));
    QSignalSpy finished(&controller, &ExportController::exportFinished);
    // Becomes null if the dialog deletes itself on closing, which the wait below accepts as well
    // as a hidden one.
    QPointer<CalibratedExportDialog> dialog = openDialog();
    EXPECT_EQ(dialog->printerBox()->count(), 0);
    EXPECT_FALSE(dialog->exportButton()->isEnabled());
    const auto notes = dialog->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const QLabel* label) {
        return label->text().startsWith(
            QStringLiteral("No printer has a calibration for 215.9 × 279.4 mm paper yet."));
    }));
    // Return would press a default button, so with no printer to choose it must start nothing.
    // Escape then closes the dialog.
    QTest::keyClick(dialog, Qt::Key_Return);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 2000));
    // Looked at only after the dialog has gone, so an export started by either key would have had
    // time to show.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(controller.busy());
    EXPECT_TRUE(exported().isEmpty());
}

} // namespace
} // namespace tagsmith::ui::testing
