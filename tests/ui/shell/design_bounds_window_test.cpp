/*
 * Checks how the window treats designs at and past the limit on their number of elements, from the
 * card in My Templates to the canvas. designOf makes a design of a given size, the tests hand it
 * to the session as a user template, and cardOf finds its card and scrolls it into view for a
 * click. The outcome is read from the open design, the toasts, and the card's accessible name and
 * tooltip. The exact wording and number format are compared, so a change to those texts has to be
 * made here too.
 */
#include "ui/ui_fixture.h"

#include "editor/design_bounds.h"
#include "ui/canvas/design_canvas.h"
#include "ui/canvas/label_view.h"
#include "ui/common/toast_area.h"
#include "ui/shell/main_window.h"
#include "ui/sidebar/sidebar.h"
#include "ui/sidebar/template_card.h"
#include "ui/sidebar/templates_tab.h"
#include "ui/sidebar/thumbnail_loader.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace tagsmith::ui::testing {
namespace {

// Lays the elements out on a grid of 40 columns and 25 rows, in fractions of the label. Element 41
// is in column 1 and row 1, at x = 0.02 + 0.9 / 40 = 0.0425 and y = 0.02 + 0.9 / 25 = 0.056. After
// 1,000 elements the grid starts over, so larger designs stack elements on the same spots. The ids
// are "t0", "t1" and so on.
Template designOf(std::size_t count, const std::string& id, const std::string& name)
{
    Json elements = Json::array();
    for (std::size_t i = 0; i < count; ++i)
        elements.push_back({{"id", "t" + std::to_string(i)},
                            {"type", "text"},
                            {"x", 0.02 + 0.9 * double(i % 40) / 40},
                            {"y", 0.02 + 0.9 * double(i / 40 % 25) / 25},
                            {"w", 0.02},
                            {"h", 0.03},
                            {"staticText", "T"}});
    return Template(Json{{"id", id},
                         {"name", name},
                         {"category", "custom"},
                         {"width", 100},
                         {"height", 60},
                         {"elements", elements}});
}

class DesignBoundsWindowTest : public UiFixture {
protected:
    DesignBoundsWindowTest() : window(services())
    {
        window.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function with a value,
        // which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Thumbnails of the designs are drawn on the loader's threads: they finish before the
    // program goes on (or ends).
    ~DesignBoundsWindowTest() override { ThumbnailLoader::instance().waitForIdle(); }
    QStringList toastTitles() const
    {
        // Collects all visible toasts, so comparing with a list of one title also proves that no
        // other toast is showing.
        QStringList titles;
        for (const Toast& toast : window.toastArea()->visibleToasts())
            titles << toast.title;
        return titles;
    }
    TemplateCard* cardOf(const std::string& id)
    {
        auto* sidebar = window.findChild<Sidebar*>();
        QTest::mouseClick(sidebar->tabButton(SidebarTab::Templates), Qt::LeftButton);
        TemplateCard* card = sidebar->templatesTab()->cardFor(id, true);
        // Climbs to the nearest scroll area around the card and scrolls it, as a click on a card
        // outside the visible part would miss. An unknown id gives a null card: the loop is
        // skipped and null is returned for the caller to check.
        for (QWidget* parent = card ? card->parentWidget() : nullptr; parent; parent = parent->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(parent)) {
                area->ensureWidgetVisible(card);
                break;
            }
        QApplication::processEvents();
        return card;
    }

    MainWindow window;
};

// A design of My Templates past the limit stays in the list but does not open: a click on its
// card says why, draws no thumbnail for it, and the design on the canvas stays.
TEST_F(DesignBoundsWindowTest, ACardOfADesignPastTheLimitSaysWhyInsteadOfOpening)
{
    session.setUserTemplates({designOf(20'000, "custom-big", "Everything")});
    // Remembered before the click, so the test can show that the refused design did not replace
    // the one on the canvas.
    const std::string before = document.state().design().id();
    TemplateCard* card = cardOf("custom-big");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(document.state().design().id(), before);
    EXPECT_EQ(toastTitles(),
              QStringList{"“Everything” has 20,000 elements: Tagsmith opens designs of at most 1,000 "
                          "elements."});
    EXPECT_FALSE(card->hasThumbnail());
}

// Its card says why it cannot be opened before it is clicked: a caption under its name, which
// its accessible name carries too, and the reason in its tooltip, in the interface's language.
TEST_F(DesignBoundsWindowTest, TheCardOfADesignPastTheLimitSaysWhyItCannotBeOpened)
{
    session.setUserTemplates(
        {designOf(20'000, "custom-big", "Everything"), designOf(3, "custom-small", "Few")});
    TemplateCard* card = cardOf("custom-big");
    ASSERT_NE(card, nullptr);
    const auto accessibleName = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    const auto toolTipShown = [](QWidget* widget) {
        // Sends the tooltip event straight to the widget, with no hovering or waiting. No visible
        // tooltip gives an empty string.
        QHelpEvent help(QEvent::ToolTip, widget->rect().center(),
                        widget->mapToGlobal(widget->rect().center()));
        QApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_TRUE(card->isUnopenable());
    EXPECT_EQ(accessibleName(card), "Everything (Too large to open)");
    EXPECT_EQ(toolTipShown(card),
              "“Everything” has 20,000 elements: Tagsmith opens designs of at most 1,000 elements.");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->text(QAccessible::Description),
              toolTipShown(card));
    // The caption has to fit into the usual card height, so that cards of both kinds line up.
    EXPECT_EQ(card->heightForWidth(132), cardOf("custom-small")->heightForWidth(132));

    TemplateCard* small = cardOf("custom-small");
    EXPECT_FALSE(small->isUnopenable());
    EXPECT_EQ(accessibleName(small), "Few");

    locale.setLocale(QStringLiteral("de"));
    QApplication::processEvents();
    // Looked up again after the language change, so the checks hold even if the cards were made
    // anew.
    card = cardOf("custom-big");
    EXPECT_EQ(accessibleName(card), "Everything (Zu groß zum Öffnen)");
    EXPECT_EQ(toolTipShown(card),
              "„Everything“ hat 20.000 Elemente: Tagsmith öffnet Designs mit höchstens 1.000 Elementen.");
    // The tooltip belongs to the application and not to this window, so it is hidden before the
    // next test.
    QToolTip::hideText();
}

// At the limit, duplicating an element with the keyboard adds nothing and says so.
TEST_F(DesignBoundsWindowTest, ADesignAtTheLimitTakesNoMoreElements)
{
    // Exactly at the limit, so the design still has to open; only one element more is refused.
    session.setUserTemplates({designOf(kMaxDesignElements, "custom-full", "Full")});
    TemplateCard* card = cardOf("custom-full");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_EQ(document.state().design().id(), "custom-full");
    session.showDesign();
    auto* canvas = qobject_cast<DesignCanvas*>(window.canvas());
    LabelView* view = canvas->labelView();
    QApplication::processEvents();
    // A click on the element's centre selects it. Grid steps of 0.0225 by 0.036 are wider than the
    // elements' 0.02 by 0.03, and 1,000 elements fill the grid just once, so nothing lies over t0.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->elementRect("t0").center().toPoint());
    ASSERT_EQ(document.state().ui().selectedElementId, "t0");
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(document.state().design().elements().size(), kMaxDesignElements);
    EXPECT_EQ(toastTitles(), QStringList{"A design holds at most 1,000 elements."});
}

} // namespace
} // namespace tagsmith::ui::testing
