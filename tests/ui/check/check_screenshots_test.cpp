// Pictures of the check for looking at: the window with the badge beside the Export step, the
// report with its grouped findings and the list of what a fix changes, at three window widths
// in English, German, Japanese and Russian:
//   ui_tests --gtest_also_run_disabled_tests --gtest_filter='*CheckScreenshots*'
// writes PNG files to $TAGSMITH_SHOTS (default /tmp/tagsmith-shots).

#include "ui_fixture.h"

#include "core/key_value_store.h"
#include "editor/print_check_monitor.h"
#include "ui/check/check_badge.h"
#include "ui/check/check_report_dialog.h"
#include "ui/check/fix_list_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/shell/step_bar.h"

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace tagsmith::ui::testing {
namespace {

// A label of 60 by 40 with three elements stacked without overlap: in the coordinates used here
// the name ends at 0.25, the barcode spans 0.3 to 0.75 and the origin 0.8 to 0.95. The `origin`
// element carries a static text, and no row of checkedRows() has that key.
Template checkedDesign()
{
    const Json elements = Json::array({
        Json{{"id", "name"},
             {"type", "text"},
             {"x", 0.05},
             {"y", 0.05},
             {"w", 0.9},
             {"h", 0.2},
             {"field", "name"},
             {"style", {{"fontSize", 10}}}},
        Json{{"id", "ean"},
             {"type", "barcode"},
             {"x", 0.05},
             {"y", 0.3},
             {"w", 0.9},
             {"h", 0.45},
             {"field", "ean"},
             {"barcodeFormat", "ean13"},
             {"style", Json::object()}},
        Json{{"id", "origin"},
             {"type", "text"},
             {"x", 0.05},
             {"y", 0.8},
             {"w", 0.9},
             {"h", 0.15},
             {"field", "origin"},
             {"staticText", "Made in Germany"},
             {"style", {{"fontSize", 7}}}},
    });
    return Template(Json{{"id", "shelf-labels"},
                         {"name", "Shelf label"},
                         {"width", 60},
                         {"height", 40},
                         {"elements", elements}});
}

// The ids run from row-1 to row-6 in table order. The error box picture selects rows by these ids,
// so a new row belongs at the end.
ProductList checkedRows()
{
    // The last digit of an EAN-13 is a check digit: the digits of 400638133393, weighted 1, 3, 1,
    // 3 and so on, add up to 89, so 1 completes them to 90. The first code is therefore valid and
    // 4006381333932, used twice, is not. 9520123456788 is valid beside an empty name,
    // 9520123456781 is wrong, and 40063813339 has just 11 digits.
    const char* values[][2] = {{"Green tea", "4006381333931"}, {"Jasmine rice", "4006381333932"},
                               {"", "9520123456788"},          {"Sea salt", "9520123456781"},
                               {"Oat flakes", "40063813339"},  {"Rye bread", "4006381333932"}};
    ProductList rows;
    int i = 0;
    for (const auto& [name, ean] : values)
        rows.push_back(ProductRow{Json{{"id", "row-" + std::to_string(++i)}, {"name", name}, {"ean", ean}}});
    return rows;
}

TEST(CheckScreenshots, DISABLED_BadgeReportAndFixList)
{
    const QString folder = qEnvironmentVariable("TAGSMITH_SHOTS", QStringLiteral("/tmp/tagsmith-shots"));
    // The results of the save() calls are ignored, so without this folder the run would pass and
    // leave no pictures.
    QDir().mkpath(folder);
    EditorDocument document(makeEditorState(checkedDesign(), checkedRows()));
    EditorSession session(document, nullptr);
    LocaleController locale(std::nullopt, [](const QString&) { return Status(Done{}); });
    // Declared before `settings`, so that the folder is removed only after the settings object
    // using the file in it is gone.
    QTemporaryDir store;
    LocalSettings settings(store.filePath(QStringLiteral("settings.sqlite")));
    PrintCheckMonitor checks(document, locale, &settings);
    checks.setDelay(0);
    const EditorServices services{document, session, locale, nullptr, &settings, nullptr, &checks};
    MainWindow window(services);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The monitor has no report until a first check has finished; the pictures need one for the
    // badge.
    ASSERT_TRUE(QTest::qWaitFor([&] { return checks.report() != nullptr; }, 10000));

    for (const QString& code :
         {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja"), QStringLiteral("ru")}) {
        locale.setLocale(code);
        (void)QTest::qWaitFor([&] { return checks.report() != nullptr; }, 10000);
        for (const int width : {1024, 1366, 1440}) {
            window.resize(width, 768);
            QTest::qWait(300);
            const QString name = QStringLiteral("%1/check-%2-%3").arg(folder, code).arg(width);
            window.grab().save(name + "-window.png");
            // The step bar's parent is grabbed, not the bar itself, so that the badge beside the
            // bar is in the picture.
            window.stepBar()->parentWidget()->grab().save(name + "-header.png");
            if (code == QStringLiteral("en") || code == QStringLiteral("de")) {
                // The same window with warnings only: the badge of the "3 warnings".
                ProductList rows;
                // Rows 2 to 4 get an empty name, while each row has a valid code and an origin:
                // three warnings and no error.
                for (int i = 1; i <= 6; ++i)
                    rows.push_back(ProductRow{Json{{"id", "row-" + std::to_string(i)},
                                                   {"name", i >= 2 && i <= 4 ? "" : "Tea"},
                                                   {"ean", "4006381333931"},
                                                   {"origin", "Made in Kenya"}}});
                // Has to be a copy, since the next line replaces the rows and the faulty ones are
                // put back after the pictures.
                const ProductList errors = document.state().products();
                document.setProducts(rows);
                (void)QTest::qWaitFor([&] { return checks.report() && checks.report()->summary.errors == 0; },
                                      10000);
                QTest::qWait(300);
                window.stepBar()->parentWidget()->grab().save(name + "-header-warnings.png");
                // The report over the window, as the screen shows it.
                CheckReportDialog* over = showCheckReport(services, &window);
                QTest::qWait(300);
                // Grabbing the widget would draw the main window without the dialog, which is a
                // window of its own, so this picture is cut from the screen at the window's
                // position.
                QGuiApplication::primaryScreen()
                    ->grabWindow(0, window.x(), window.y(), window.width(), window.height())
                    .save(name + "-report-over-window.png");
                over->close();
                QTest::qWait(100);
                document.setProducts(errors);
                (void)QTest::qWaitFor([&] { return checks.report() && checks.report()->summary.errors > 0; },
                                      10000);
            }
        }
        // The width loop ends at 1440; the remaining pictures of each language are taken at one
        // common width.
        window.resize(1366, 768);
        QTest::qWait(300);
        auto* badge = window.findChild<CheckBadge*>();
        ASSERT_TRUE(badge);
        QTest::mouseClick(badge, Qt::LeftButton);
        auto* report = window.findChild<CheckReportDialog*>();
        ASSERT_TRUE(report);
        QTest::qWait(300);
        report->grab().save(QStringLiteral("%1/check-%2-report.png").arg(folder, code));
        window.grab().save(QStringLiteral("%1/check-%2-report-window.png").arg(folder, code));
        QPushButton* fix = nullptr;
        // Takes the first group that has a fix button. If no group has one, `fix` stays null and
        // this language gets no picture of the fix list.
        for (int g = 0; !fix && g < int(report->groups().size()); ++g)
            fix = report->fixButton(g);
        if (fix) {
            QTest::mouseClick(fix, Qt::LeftButton);
            QTest::qWait(300);
            if (auto* list = report->findChild<FixListDialog*>()) {
                list->grab().save(QStringLiteral("%1/check-%2-fixes.png").arg(folder, code));
                list->reject();
                delete list;
            }
        }
        report->close();
        // Deleted at once, so that findChild() in the next language cannot return this closed
        // dialog.
        delete report;
        // A row whose code cannot be drawn: the grey box says why, the mark tells the same.
        document.setSelectedProductId(std::string("row-5"));
        QTest::qWait(300);
        window.grab().save(QStringLiteral("%1/check-%2-error-box.png").arg(folder, code));
        // Back to the first row, so that the window pictures of the next language do not start
        // with the faulty row selected.
        document.setSelectedProductId(std::string("row-1"));
    }
}

} // namespace
} // namespace tagsmith::ui::testing
