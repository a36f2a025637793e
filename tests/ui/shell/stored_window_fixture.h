#pragma once

#include "ui/ui_fixture.h"

#include "core/key_value_store.h"
#include "editor/persistence.h"
#include "ui/shell/main_window.h"
#include "ui/sidebar/thumbnail_loader.h"

#include <QApplication>
#include <QTest>

#include <chrono>
#include <memory>

namespace tagsmith::ui::testing {

// The window of a started program on a store file in `folder` (a temporary one unless the
// test names another): stores, persistence with short autosave and retry delays and its
// writes on the writer thread, as the program runs them.
class StoredWindowFixture : public UiFixture {
protected:
    void startOn(const QString& folder)
    {
        // The window's session below is the one that answers the document; the fixture's own
        // would take design requests first and leave the window's saved snapshot behind.
        QObject::disconnect(&document, nullptr, &(UiFixture::session), nullptr);
        // A second start (a restart in a test) ends the first one's pieces in the reverse
        // order of their making: the persistence writes through the settings as it ends.
        window.reset();
        session.reset();
        persistence.reset();
        settings.reset();
        store.reset();
        path = folder + QStringLiteral("/keyval-store.sqlite");
        store = std::make_unique<KeyValueStore>(path);
        settings = std::make_unique<LocalSettings>(path);
        persistence = std::make_unique<Persistence>(*store, *settings, nullptr, std::chrono::milliseconds(50),
                                                    std::chrono::milliseconds(200));
        persistence->setBackgroundWrites(true);
        session = std::make_unique<EditorSession>(document, persistence.get());
        linkPersistence(document, *persistence);
        window = std::make_unique<MainWindow>(
            EditorServices{document, *session, locale, store.get(), settings.get(), persistence.get()});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        persistence->restore();
        ASSERT_TRUE(QTest::qWaitFor([this] { return persistence->loadFinished(); }, 5000));
    }
    void SetUp() override { startOn(dir.path()); }
    void TearDown() override
    {
        window.reset();
        ThumbnailLoader::instance().waitForIdle();
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<LocalSettings> settings;
    std::unique_ptr<Persistence> persistence;
    std::unique_ptr<EditorSession> session;
    std::unique_ptr<MainWindow> window;
};

} // namespace tagsmith::ui::testing
