#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Tests draw text and pictures, so they need a Gui application; offscreen keeps
// them headless. Test mode keeps the stores away from the user's real data folder.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("tagsmith-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
