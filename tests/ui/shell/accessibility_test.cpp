#include "ui/shell/stored_window_fixture.h"

#include "ui/shell/step_bar.h"
#include "ui/sidebar/sidebar.h"
#include "ui/sidebar/template_card.h"
#include "ui/sidebar/templates_tab.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

// What a screen reader learned when it read the window: every node by its id, with the
// number of children it had then.
using ReadWindow = std::vector<std::pair<QAccessible::Id, int>>;

void readNode(QAccessibleInterface* node, ReadWindow& read, int depth = 0)
{
    if (!node || !node->isValid() || depth > 60)
        return;
    (void)node->text(QAccessible::Name);
    (void)node->role();
    const int count = node->childCount();
    read.emplace_back(QAccessible::uniqueId(node), count);
    for (int i = 0; i < count; ++i)
        readNode(node->child(i), read, depth + 1);
}

ReadWindow readWindow(QWidget* window)
{
    ReadWindow read;
    readNode(QAccessible::queryAccessibleInterface(window), read);
    return read;
}

// The reader, after the window changed, goes on asking for the children it counted before,
// by the ids it holds, as a client on the accessibility bus does.
int askAgain(const ReadWindow& read)
{
    int answered = 0;
    for (const auto& [id, count] : read) {
        QAccessibleInterface* node = QAccessible::accessibleInterface(id);
        if (!node || !node->isValid())
            continue;
        for (int i = 0; i < count; ++i) {
            const bool gone = i >= node->childCount();
            QAccessibleInterface* child = node->child(i);
            if (gone) {
                // Nothing, or (a table's header it still remembers) a child that knows its parent.
                EXPECT_TRUE(!child || child->parent() == node)
                    << node->object()->metaObject()->className() << " child " << i;
            } else if (child) {
                (void)child->text(QAccessible::Name);
                ++answered;
            }
        }
    }
    return answered;
}

// The window of a started program on a store file, with a screen reader attached.
class AccessibleWindowTest : public StoredWindowFixture {
protected:
    void SetUp() override
    {
        QAccessible::setActive(true);
        StoredWindowFixture::SetUp();
    }
    void TearDown() override
    {
        StoredWindowFixture::TearDown();
        QAccessible::setActive(false);
    }

    Sidebar* sidebar() const { return window->findChild<Sidebar*>(); }
};

// Opening a design from My Templates rebuilds the cards and the design panels while a screen
// reader holds the child counts it read; then "Design Label" switches the sidebar. Asking
// for those children again once crashed the program in Qt's accessibility cache.
TEST_F(AccessibleWindowTest, AReaderAskingForChildrenThatWentAwayGetsNothing)
{
    ASSERT_TRUE(session->saveCurrentDesign(1'700'000'000'000));
    const std::string saved = session->userTemplates().front().id();
    session->requestDesign("shipping-4x6", false);
    QTest::mouseClick(sidebar()->tabButton(SidebarTab::Templates), Qt::LeftButton);
    TemplateCard* card = sidebar()->templatesTab()->cardFor(saved, true);
    ASSERT_NE(card, nullptr);
    if (auto* area = qobject_cast<QScrollArea*>(card->parentWidget()->parentWidget()->parentWidget()))
        area->ensureWidgetVisible(card);
    QApplication::processEvents();

    const ReadWindow before = readWindow(window.get());
    ASSERT_GT(before.size(), 100u);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(document.state().design().id(), saved);
    const ReadWindow opened = readWindow(window.get());
    // The design autosave rewrites My Templates, and its cards are made again.
    QTest::qWait(150);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_GT(askAgain(before), 0);
    EXPECT_GT(askAgain(opened), 0);

    const ReadWindow beforeDesign = readWindow(window.get());
    QTest::mouseClick(window->stepBar()->stepButton(WorkflowStep::Design), Qt::LeftButton);
    EXPECT_EQ(session->sidebarTab(), SidebarTab::Design);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_GT(askAgain(beforeDesign), 0);
    EXPECT_GT(askAgain(before), 0);
}

} // namespace
} // namespace tagsmith::ui::testing
