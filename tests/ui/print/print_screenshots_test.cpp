// Pictures of printing for looking at: the step bar with the Print button, the calibration
// dialog, the question about the unprintable margin and the progress while printing, at three
// window widths in English, German, Japanese and Russian:
//   ui_tests --gtest_also_run_disabled_tests --gtest_filter='*PrintScreenshots*'
// writes PNG files to $TAGSMITH_SHOTS (default /tmp/tagsmith-shots).

#include "cups_test_server.h"
#include "ui_fixture.h"

#include "core/key_value_store.h"
#include "editor/printer_calibrations.h"
#include "export/sheet_page_painter.h"
#include "host/printing.h"
#include "layout/sheet_presets.h"
#include "ui/export/calibrated_export_dialog.h"
#include "ui/print/calibration_dialog.h"
#include "ui/print/print_controller.h"
#include "ui/shell/main_window.h"
#include "ui/shell/step_bar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace tagsmith::ui::testing {
namespace {

// Runs the event loop in 20 ms slices until ms has passed, so that resizes, new texts and paints
// are done before a grab. It goes by the clock alone and checks no condition.
void settle(int ms = 300)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QTest::qWait(20);
}

// Ids count from 0 and names from 1: row 0 is "Label 1" with sku 400000000000, row 4999 is "Label
// 5000" with sku 400000004999.
ProductList manyRows(int count)
{
    ProductList rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(ProductRow{Json{{"id", std::to_string(i)},
                                       {"name", "Label " + std::to_string(i + 1)},
                                       {"price", "2.49"},
                                       {"sku", std::to_string(400000000000LL + i)}}});
    return rows;
}

TEST(PrintScreenshots, DISABLED_StepBarDialogsAndProgress)
{
    QString problem;
    test::CupsTestServer& server = test::processCupsServer(&problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QString folder = qEnvironmentVariable("TAGSMITH_SHOTS", QStringLiteral("/tmp/tagsmith-shots"));
    QDir().mkpath(folder);

    // 5000 rows keep the print running long enough to picture its progress. The document and the
    // objects around it are declared before the window, so they are destroyed after it.
    EditorDocument document(makeEditorState(startTemplate(), manyRows(5000)));
    EditorSession session(document, nullptr);
    LocaleController locale(std::nullopt, [](const QString&) { return Status(Done{}); });
    QTemporaryDir store;
    LocalSettings settings(store.filePath(QStringLiteral("settings.sqlite")));
    // The size comes from the document's own sheet geometry, so the calibration is saved under the
    // key of the paper that will be printed. Its numbers are the x and y offsets in mm, then the x
    // and y scales: 100 mm across maps to 1.01 * 100 + 1.5 = 102.5, and 100 mm down to 0.99 * 100
    // - 2 = 97.
    const QSizeF paper =
        sheetGeometry(document.printSettings(MarginMode::Computed), document.state().design()).pageMm;
    (void)PrinterCalibrations(settings).save({"office", paperKeyFor(paper), "", {1.5, -2, 1.01, 0.99}});
    const EditorServices services{document, session, locale, nullptr, &settings};
    MainWindow window(services);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* printing = window.printController()->findChild<QAction*>(QStringLiteral("printAction"));
    auto* controller = qobject_cast<PrintController*>(window.printController());
    // Both lookups give null when the object name or the type does not match, and the loop uses
    // the pointers unchecked.
    ASSERT_TRUE(printing && controller);

    for (const QString& code :
         {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja"), QStringLiteral("ru")}) {
        locale.setLocale(code);
        // The button test expects English to show the icon alone at 1024 and the text at 1440, so
        // these widths cover both forms.
        for (const int width : {1024, 1366, 1440}) {
            window.resize(width, 768);
            settle();
            const QString name = QStringLiteral("%1/print-%2-%3").arg(folder, code).arg(width);
            window.grab().save(name + "-window.png");
            QWidget* header = window.stepBar()->parentWidget();
            header->grab().save(name + "-header.png");
        }
        window.resize(1366, 768);
        settle();

        // Taken by position, so the File menu has to stay first in the menu bar. popup() returns
        // at once, where exec() would block before the grab.
        QMenu* file = window.menuBar()->actions().front()->menu();
        file->popup(window.mapToGlobal(QPoint(10, 30)));
        settle();
        file->grab().save(QStringLiteral("%1/print-%2-file-menu.png").arg(folder, code));
        file->hide();

        auto* exporting = new CalibratedExportDialog(services, &window);
        exporting->show();
        settle();
        exporting->grab().save(QStringLiteral("%1/print-%2-calibrated-export.png").arg(folder, code));
        delete exporting;

        auto* dialog = new CalibrationDialog(services, controller, &window);
        dialog->show();
        settle();
        dialog->grab().save(QStringLiteral("%1/print-%2-calibration.png").arg(folder, code));
        dialog->close();
        delete dialog;

        // The real question about the margin, answered by closing it once it is on screen; then
        // the progress while 3000 labels are drawn, cancelled once it is pictured.
        host::printDialogHook() = [](QWidget*, const host::PrintDialogRequest&) { return true; };
        // Started before trigger(), because the modal question can hold that call until it is
        // answered; the timer then fires in the question's own event loop. It fires once, so the
        // box has to be up within 800 ms.
        QTimer::singleShot(800, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->grab().save(QStringLiteral("%1/print-%2-margin.png").arg(folder, code));
                // Found by role, since the caption changes with the language. Yes lets the run go
                // on to the progress picture.
                for (QAbstractButton* button : box->buttons()) {
                    if (box->buttonRole(button) == QMessageBox::YesRole)
                        button->click();
                }
            }
        });
        auto* progress = controller->findChild<QProgressBar*>();
        bool pictured = false;
        // Values below 15 are passed over so that the bar shows some progress. The first value
        // from 15 up is pictured and cancels the run; the flag turns later signals away.
        const auto grabbed = QObject::connect(progress, &QProgressBar::valueChanged, [&](int value) {
            if (pictured || value < 15)
                return;
            pictured = true;
            window.stepBar()->parentWidget()->grab().save(
                QStringLiteral("%1/print-%2-progress.png").arg(folder, code));
            controller->cancelPrint();
        });
        printing->trigger();
        (void)QTest::qWaitFor([&] { return !controller->busy(); }, 60000);
        // The handler refers to locals of this pass, while the progress bar lives on. Left
        // connected, it would touch dead variables during the next language's print.
        QObject::disconnect(grabbed);
        settle(200);
        host::resetPrintDialogHook();
    }
    (void)server.waitUntilIdle();
}

} // namespace
} // namespace tagsmith::ui::testing
