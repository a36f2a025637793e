#include "ui/sidebar/thumbnail_loader.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Widget tests need a QApplication; offscreen keeps them headless, and test mode keeps the
// stores away from the user's real data folder.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
