/*
 * Puts a real sidebar in a shown, active window over the base fixture's document, session and
 * locale, so tests can click it and then read the outcome from the model. A test drives the
 * widgets through openTab() and find(), and calls settle() when an edit has replaced widgets.
 * Teardown destroys the sidebar while the base fixture's objects still exist.
 */
#pragma once

#include "ui/ui_fixture.h"

#include "ui/sidebar/design_tab.h"
#include "ui/sidebar/sidebar.h"
#include "ui/sidebar/thumbnail_loader.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace tagsmith::ui::testing {

// A shown sidebar over the fixture's document and session.
class SidebarFixture : public UiFixture {
protected:
    SidebarFixture()
    {
        sidebar = std::make_unique<Sidebar>(services());
        sidebar->resize(420, 900);
        sidebar->show();
        sidebar->activateWindow();
        (void)QTest::qWaitForWindowActive(sidebar.get());
        QApplication::processEvents();
    }
    ~SidebarFixture() override
    {
        sidebar.reset();
        // Thumbnails still drawing must not outlive the test's fonts and widgets.
        ThumbnailLoader::instance().waitForIdle();
        QApplication::processEvents();
    }

    void openTab(SidebarTab tab)
    {
        QTest::mouseClick(sidebar->tabButton(tab), Qt::LeftButton);
        QApplication::processEvents();
    }

    template <typename T> T* find(const char* name) const
    {
        // Searches all descendants and gives null when no child has both this type and this object
        // name.
        return sidebar->findChild<T*>(QLatin1String(name));
    }

    // Widgets replaced after an edit are deleted later; let that happen.
    static void settle()
    {
        QApplication::processEvents();
        // processEvents() alone does not deliver deferred deletions outside a running event loop,
        // so they are sent explicitly.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    std::size_t undoSteps() const { return document.state().history().past.size(); }

    std::optional<TemplateElement> elementById(const std::string& id) const
    {
        for (const TemplateElement& e : document.state().design().elements())
            if (e.id() == id)
                return e;
        return std::nullopt;
    }

    // Needs a design with at least one element, since back() on an empty list is undefined.
    TemplateElement lastElement() const { return document.state().design().elements().back(); }

    std::unique_ptr<Sidebar> sidebar;
};

} // namespace tagsmith::ui::testing
