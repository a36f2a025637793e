#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Widget tests need a QApplication; offscreen keeps them headless, and test mode keeps the
// stores away from the user's real data folder.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName("tagsmith-ui-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
