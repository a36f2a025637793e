/*
 * Takes pictures of the print layout step for a person to look at; its assertions guard the setup
 * and no image is compared. One window is kept for the whole run while nested loops change its
 * width and language. Inside them the document is put back to a known start, then taken through
 * cut marks, a partly used sheet, tent cards and a custom paper, with a picture after each stage.
 */
#include "ui/ui_fixture.h"

#include "catalog/sheet_setup.h"
#include "catalog/template_catalog.h"
#include "ui/preview/sheet_preview.h"
#include "ui/shell/main_window.h"
#include "ui/sidebar/print_settings_tab.h"
#include "ui/sidebar/sidebar.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace tagsmith::ui::testing {
namespace {

// Pictures of the print layout for looking at, at three window widths and in four languages:
//   xvfb-run -a ui_tests --gtest_also_run_disabled_tests --gtest_filter='*PrintLayoutScreenshots*'
// writes PNG files to $TAGSMITH_SHOTS (default /tmp/tagsmith-print-layout-shots).
using PrintLayoutScreenshots = UiFixture;

// Keeps the event loop running for at least `ms` milliseconds, in slices of 20, so that pending
// layout, timers and repaints are done before a picture is taken.
void settle(int ms = 400)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QTest::qWait(20);
}

TEST_F(PrintLayoutScreenshots, DISABLED_SheetSettingsAndPreview)
{
    const QString folder =
        qEnvironmentVariable("TAGSMITH_SHOTS", QStringLiteral("/tmp/tagsmith-print-layout-shots"));
    QDir().mkpath(folder);
    MainWindow window(services());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    session.showPrintLayout();
    auto* tab = window.findChild<PrintSettingsTab*>();
    ASSERT_NE(tab, nullptr);
    // Climbs from the named widget to the nearest scroll area around it and scrolls there, keeping
    // 120 pixels free above and below. If no widget has that name, nothing scrolls.
    const auto scrollSidebarTo = [&](const char* name) {
        QWidget* target = tab->findChild<QWidget*>(QLatin1String(name));
        for (QWidget* w = target; w; w = w->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                scroll->ensureWidgetVisible(target, 0, 120);
                break;
            }
    };
    // 3 widths, 4 languages and 6 pictures per pass make 72 files.
    for (const int width : {1024, 1366, 1440}) {
        window.resize(width, 768);
        for (const QString& code : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja"),
                                    QStringLiteral("ru")}) {
            locale.setLocale(code);
            const auto shoot = [&](const QString& name) {
                settle();
                // Gives names such as cut-marks-none-en-1024.png.
                window.grab().save(QStringLiteral("%1/%2-%3-%4.png").arg(folder, name, code).arg(width));
            };
            // The previous pass ended with tent cards on a custom paper; without this reset the
            // next language would start from there.
            document.setDesignAndSheet(*findTemplate("address-standard"),
                                       suggestedSheetOf(*findTemplate("address-standard")), PrintChoices{},
                                       std::nullopt);
            tab->reopen();
            for (const char* marks : {"none", "corner", "full"}) {
                document.setCutMarks(std::string(marks));
                shoot(QStringLiteral("cut-marks-") + QLatin1String(marks));
            }
            // Takes the last choice, "full", back so that it does not show in the pictures that
            // follow.
            document.setCutMarks(std::nullopt);

            // A partly used sheet: label 1 lands in slot 6.
            document.setStartSlot(6);
            scrollSidebarTo("startSlot");
            shoot(QStringLiteral("partly-used"));
            // Back to the first slot, so that the tent cards do not begin in slot 6.
            document.setStartSlot(1);

            // Tent cards on the Avery 5302-compatible sheet.
            const Template tents = *findTemplate("avery-5302-compatible");
            document.applyPrintOptions(*applyAveryTemplate(tents, document.printSettings(),
                                                           document.state().design()));
            tab->reopen();
            scrollSidebarTo("cutMarks");
            shoot(QStringLiteral("tent-cards"));

            // A custom paper in the standard mode.
            auto* mode = tab->findChild<QComboBox*>(QStringLiteral("layoutMode"));
            mode->setCurrentIndex(mode->findData(int(LayoutMode::Standard)));
            // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
            // user, so it is emitted by hand here and for the paper below.
            Q_EMIT mode->activated(mode->currentIndex());
            auto* paper = tab->findChild<QComboBox*>(QStringLiteral("sheetPaper"));
            paper->setCurrentIndex(paper->findData(int(SheetPaper::Custom)));
            Q_EMIT paper->activated(paper->currentIndex());
            scrollSidebarTo("paperWidth");
            shoot(QStringLiteral("custom-paper"));
        }
    }
}

} // namespace
} // namespace tagsmith::ui::testing
