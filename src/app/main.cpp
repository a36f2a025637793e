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

namespace {

// The headless commands, in the order the overview lists them. The manual page is made from
// the overview and each command's --help, so a command added here is documented there too.
struct SubCommand {
    const char* name;
    int (*run)(const QStringList&);
    const char* summary;
};

constexpr SubCommand kSubCommands[] = {
    {"export", tagsmith::app::runExport, "write a print-ready PDF of a design filled with rows of data"},
    {"check", tagsmith::app::runCheck,
     "check every label of a run before it prints: barcodes, texts, columns"},
    {"render", tagsmith::app::runRender, "draw one label to a PNG picture"},
    {"layout", tagsmith::app::runLayout, "print the font sizes and lines of one label's texts"},
    {"templates", tagsmith::app::runTemplates, "list the built-in designs"},
    {"sheets", tagsmith::app::runSheets, "list the label sheets and roll label sizes"},
    {"print", tagsmith::app::runPrint, "print a design filled with rows of data, true to size"},
    {"printers", tagsmith::app::runPrinters, "list the printers with their default paper and state"},
    {"calibration-sheet", tagsmith::app::runCalibrationSheet, "write the page a printer is calibrated with"},
    {"eval", tagsmith::app::runEval, "print what a field template gives for a row of data"},
};

const SubCommand* findSubCommand(const char* name)
{
    for (const SubCommand& command : kSubCommands) {
        if (std::strcmp(command.name, name) == 0)
            return &command;
    }
    return nullptr;
}

void printOverview()
{
    std::printf("Tagsmith %s - labels and price tags from tabular data.\n"
                "\n"
                "Usage: tagsmith [COMMAND] [OPTIONS]\n"
                "       tagsmith [FILE...]\n"
                "\n"
                "Without a command, tagsmith opens the editor window, on the design file given\n"
                "(.tagsmith) or with the data file given (CSV, Excel, XML) imported. While Tagsmith\n"
                "runs, files given to it open in the window already there.\n"
                "\n"
                "Commands:\n",
                tagsmith::programVersion());
    // Summaries line up after the short names; a longer name has its summary on the next line.
    constexpr int kNameColumn = 10;
    for (const SubCommand& command : kSubCommands) {
        if (std::strlen(command.name) > kNameColumn)
            std::printf("  %s\n  %-*s  %s\n", command.name, kNameColumn, "", command.summary);
        else
            std::printf("  %-*s  %s\n", kNameColumn, command.name, command.summary);
    }
    std::printf("\n"
                "Options:\n"
                "  -h, --help  show this overview\n"
                "  --version   show the version\n"
                "\n"
                "Run 'tagsmith COMMAND --help' for the options of a command.\n");
}

// Batch runs from cron or CI often have no XDG_RUNTIME_DIR; Qt then warns on standard error,
// which would spoil the one-line error output of the headless commands. Give it a private one.
void providePrivateRuntimeDir()
{
#ifdef Q_OS_LINUX
    // A directory chosen by the session is left as it is.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // The user id in the name keeps users who share a temporary folder apart.
    const QByteArray dir =
        QFile::encodeName(QDir::tempPath()) + "/tagsmith-runtime-" + QByteArray::number(getuid());
    struct stat info {};
    // An existing entry is accepted at this point, since an earlier run may have left it; the test
    // below decides whether it is used.
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return;
    // lstat does not follow a symbolic link, so a link fails the directory test. The directory
    // must also belong to this user and be closed to group and others: mode 0700 passes, while
    // 0755 leaves the bits 0055 and is refused. On refusal the variable stays unset.
    if (::lstat(dir.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
        (info.st_mode & 0077) == 0)
        qputenv("XDG_RUNTIME_DIR", dir);
#endif
}

// Arguments that name files for the window rather than a command: an existing file, a path, or
// a name a design or data file would have.
bool namesAFile(const char* argument)
{
    const QString text = QString::fromLocal8Bit(argument);
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')))
        return false;
    static const QStringList suffixes = {QStringLiteral(".tagsmith"), QStringLiteral(".json"),
                                         QStringLiteral(".csv"),      QStringLiteral(".xlsx"),
                                         QStringLiteral(".xls"),      QStringLiteral(".xml")};
    for (const QString& suffix : suffixes)
        if (text.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    return text.contains(QLatin1Char('/')) || QFile::exists(text);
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
    const SubCommand* command = argc > 1 ? findSubCommand(argv[1]) : nullptr;
    if (argc > 1 && !command && namesAFile(argv[1])) {
        QStringList files;
        for (int i = 1; i < argc; ++i) {
            if (!namesAFile(argv[i])) {
                std::fprintf(stderr, "tagsmith: '%s' is not a file to open\n\n", argv[i]);
                printOverview();
                return 2;
            }
            files << QString::fromLocal8Bit(argv[i]);
        }
        // Qt sees only the program's name: the files are ours.
        int qtArgc = 1;
        return tagsmith::ui::runEditor(qtArgc, argv, files);
    }
    if (argc > 1 && !command) {
        std::fprintf(stderr, "tagsmith: unknown command '%s'\n\n", argv[1]);
        printOverview();
        return 2;
    }
    if (!command)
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
    return command->run(args);
}
