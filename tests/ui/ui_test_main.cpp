#include "ui/sidebar/thumbnail_loader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Widget tests need a QApplication; offscreen keeps them headless, and test mode keeps the
// stores away from the user's real data folder. The offscreen screen is a desktop's 1920 × 1080
// (its own default, 800 × 800, is smaller than the window's minimum), so windows open at the
// size they open at on a desktop.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir screens;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.isValid()) {
        QFile config(screens.filePath(QStringLiteral("screens.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                         R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            config.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
        }
    }
    QStandardPaths::setTestModeEnabled(true);
    // Each test program draws the template thumbnails itself instead of reading the ones an
    // earlier run (of any branch) left in the shared test cache: the same work every run, so a
    // fault in drawing them (a thumbnail still drawn at quit crashed) shows every time. Made
    // before the application, so it outlives the thumbnails being finished at its end.
    const QTemporaryDir thumbnails(QDir::tempPath() + QStringLiteral("/tagsmith-ui-thumbnails-XXXXXX"));
    QApplication app(argc, argv);
    QApplication::setApplicationName("tagsmith-ui-tests");
    tagsmith::ui::ThumbnailLoader::instance().setDiskFolder(thumbnails.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
