#include "app/commands.h"
#include "core/version.h"
#include "ui/shell/run_editor.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

const std::map<std::string, std::function<int(const QStringList&)>>& subCommands()
{
    static const std::map<std::string, std::function<int(const QStringList&)>> commands = {
        {"export", tagsmith::app::runExport},
        {"render", tagsmith::app::runRender},
        {"templates", tagsmith::app::runTemplates},
        {"sheets", tagsmith::app::runSheets},
        {"print", tagsmith::app::runPrint},
        {"printers", tagsmith::app::runPrinters},
        {"calibration-sheet", tagsmith::app::runCalibrationSheet},
    };
    return commands;
}

void printOverview()
{
    std::printf("Tagsmith %s - labels and price tags from tabular data.\n"
                "\n"
                "Usage: tagsmith [COMMAND] [OPTIONS]\n"
                "\n"
                "Without a command, tagsmith opens the editor window.\n"
                "\n"
                "Commands:\n"
                "  export     write a print-ready PDF of a design filled with rows of data\n"
                "  render     draw one label to a PNG picture\n"
                "  templates  list the built-in designs\n"
                "  sheets     list the label sheets and roll label sizes\n"
                "  print      print a design filled with rows of data, true to size\n"
                "  printers   list the printers with their default paper and state\n"
                "  calibration-sheet\n"
                "             write the page a printer is calibrated with\n"
                "\n"
                "Run 'tagsmith COMMAND --help' for the options of a command.\n",
                tagsmith::programVersion());
}

// Batch runs from cron or CI often have no XDG_RUNTIME_DIR; Qt then warns on standard error,
// which would spoil the one-line error output of the headless commands. Give it a private one.
void providePrivateRuntimeDir()
{
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray dir =
        QFile::encodeName(QDir::tempPath()) + "/tagsmith-runtime-" + QByteArray::number(getuid());
    struct stat info {};
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return;
    if (::lstat(dir.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
        (info.st_mode & 0077) == 0)
        qputenv("XDG_RUNTIME_DIR", dir);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printOverview();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tagsmith %s\n", tagsmith::programVersion());
        return 0;
    }
    const auto command = argc > 1 ? subCommands().find(argv[1]) : subCommands().end();
    if (argc > 1 && command == subCommands().end()) {
        std::fprintf(stderr, "tagsmith: unknown command '%s'\n\n", argv[1]);
        printOverview();
        return 2;
    }
    if (command == subCommands().end())
        return tagsmith::ui::runEditor(argc, argv);
    // Headless commands draw text and pictures, which needs a Gui application; without a
    // display the offscreen platform keeps fonts working.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    providePrivateRuntimeDir();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Tagsmith");
    QGuiApplication::setOrganizationName("Tagsmith");
    QGuiApplication::setApplicationVersion(QString::fromLatin1(tagsmith::programVersion()));
    QStringList args = QCoreApplication::arguments().mid(2);
    return command->second(args);
}
