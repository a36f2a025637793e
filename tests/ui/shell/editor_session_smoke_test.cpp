/*
 * Checks how many toasts a ToastArea keeps visible and what running a toast's action does.
 */
#include "ui_fixture.h"

#include "ui/common/toast_area.h"

#include <QMainWindow>

namespace tagsmith::ui::testing {
namespace {

using ToastTest = UiFixture;

TEST_F(ToastTest, AFourthToastPushesTheOldestOut)
{
    QMainWindow window;
    window.resize(800, 600);
    // showToast() is given only the window, so the area has to be there first.
    auto* area = new ToastArea(&window);
    for (int i = 1; i <= 4; ++i)
        showToast(&window, Toast{ToastKind::Info, QStringLiteral("Notice %1").arg(i)});
    // Oldest first: four notices with room for three leave 2, 3 and 4.
    const auto shown = area->visibleToasts();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.front().title, "Notice 2");
    EXPECT_EQ(shown.back().title, "Notice 4");
}

TEST_F(ToastTest, TheActionRunsAndClosesItsToast)
{
    QMainWindow window;
    auto* area = new ToastArea(&window);
    int runs = 0;
    area->show(Toast{ToastKind::Success, "Saved", {}, "Open PDF", [&runs] { ++runs; }});
    ASSERT_TRUE(area->triggerNewestAction());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(area->visibleToasts().empty());
}

} // namespace
} // namespace tagsmith::ui::testing
