// The Print button beside the export step, in the real window: its text while the step bar
// has room, its icon alone when the window is too narrow for the text.

#include "ui_fixture.h"

#include "ui/shell/main_window.h"
#include "ui/shell/step_bar.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

using PrintButtonTest = UiFixture;

TEST_F(PrintButtonTest, ShowsItsTextWhereItFitsAndItsIconAloneWhereNot)
{
    MainWindow window(services());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* button = window.stepBar()->findChild<QToolButton*>(QStringLiteral("printButton"));
    ASSERT_TRUE(button);
    struct Case {
        const char* locale;
        int width;
        Qt::ToolButtonStyle style;
        const char* name;
    };
    const Case cases[] = {
        {"en", 1440, Qt::ToolButtonTextBesideIcon, "Print…"},
        {"en", 1024, Qt::ToolButtonIconOnly, "Print…"},
        {"de", 1440, Qt::ToolButtonTextBesideIcon, "Drucken…"},
        {"ru", 1366, Qt::ToolButtonIconOnly, "Печать…"},
    };
    for (const Case& c : cases) {
        locale.setLocale(QString::fromLatin1(c.locale));
        window.resize(c.width, 768);
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->toolButtonStyle() == c.style; }, 2000))
            << c.locale << " " << c.width;
        EXPECT_EQ(button->text().toStdString(), c.name) << c.locale;
        EXPECT_FALSE(button->icon().isNull()) << c.locale;
        EXPECT_TRUE(button->toolTip().endsWith(QStringLiteral("(Ctrl+P)"))) << c.locale;
        // Where the text shows, the step bar has room for all of it.
        if (c.style == Qt::ToolButtonTextBesideIcon) {
            EXPECT_LE(window.stepBar()->sizeHint().width(), window.stepBar()->width()) << c.locale;
        }
    }
}

} // namespace
} // namespace tagsmith::ui::testing
