/*
 * Puts one window through its help and view menus, the data manager sheet, the tour and the
 * feedback dialog, and grabs each state into a PNG file once per language. No picture is compared
 * with an expected one. The steps share the window and session, so each one closes what it opened
 * before the next begins.
 */
#include "ui/ui_fixture.h"

#include "ui/feedback/feedback_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tour_overlay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

// Pictures of the window for looking at, in English and German:
//   ui_tests --gtest_also_run_disabled_tests --gtest_filter='*ShellScreenshots*'
// writes PNG files to $TAGSMITH_SHOTS (default /tmp/tagsmith-shots).
using ShellScreenshots = UiFixture;

void settle(int ms = 300)
{
    QElapsedTimer clock;
    clock.start();
    // The full time is always spent, since no condition here tells when layout, animation and
    // painting are done.
    while (clock.elapsed() < ms)
        QTest::qWait(20);
}

TEST_F(ShellScreenshots, DISABLED_WindowDialogsAndTour)
{
    const QString folder = qEnvironmentVariable("TAGSMITH_SHOTS", QStringLiteral("/tmp/tagsmith-shots"));
    QDir().mkpath(folder);
    MainWindow window(services());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("de")}) {
        locale.setLocale(code);
        settle();
        window.grab().save(folder + "/window-" + code + ".png");

        // Menus are taken by position, as their titles change with the language: help is the last
        // one and view the third.
        QMenu* help = window.menuBar()->actions().last()->menu();
        // popup() returns at once, whereas exec() would block until the menu is closed and no
        // picture could be taken.
        help->popup(window.mapToGlobal(QPoint(300, 30)));
        settle();
        help->grab().save(folder + "/menu-help-" + code + ".png");
        help->hide();
        QMenu* view = window.menuBar()->actions().at(2)->menu();
        view->popup(window.mapToGlobal(QPoint(100, 30)));
        settle();
        view->grab().save(folder + "/menu-view-" + code + ".png");
        view->hide();

        session.openDataManager();
        settle();
        window.grab().save(folder + "/data-manager-" + code + ".png");
        session.setDataManagerOpen(false);

        window.startTour();
        settle();
        // One step forward, so the picture shows the second stop and not the first.
        window.tour()->next();
        settle(100);
        window.grab().save(folder + "/tour-" + code + ".png");
        window.tour()->endTour();
        settle(100);

        FeedbackDialog* feedback = window.feedbackDialog();
        feedback->setMode(FeedbackMode::Help);
        feedback->show();
        settle();
        feedback->grab().save(folder + "/feedback-" + code + ".png");
        QTest::mouseClick(feedback->kindButton(FeedbackKind::Bug), Qt::LeftButton);
        QTest::keyClicks(feedback->messageEdit(), "The export stops at 40 %");
        settle();
        feedback->grab().save(folder + "/feedback-form-" + code + ".png");
        feedback->hide();
    }
}

} // namespace
} // namespace tagsmith::ui::testing
