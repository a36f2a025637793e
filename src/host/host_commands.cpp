/*
 * Hands files and web addresses to the desktop and shows files in the file manager. A command
 * prints its log line before it acts; a refused address only gives a warning. Addresses pass a
 * scheme check and then go through a replaceable opener, while files go straight to
 * QDesktopServices. Revealing uses the "open" tool on macOS; elsewhere it tries D-Bus where that
 * is built in, and opens the folder if there is no bus or an error comes back later.
 */
#include "host/host_commands.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QtDebug>

#ifdef TAGSMITH_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

#include <cstdio>

namespace tagsmith::host {
namespace {

void logCommand(const QString& command, const QString& argument)
{
    const QByteArray line = commandLogLine(command, argument).toUtf8();
    std::fprintf(stdout, "%s\n", line.constData());
    // Output to a pipe is buffered, so without the flush the line could show up long after the
    // command ran.
    std::fflush(stdout);
}

QString& fileManagerBus()
{
    static QString name;
    return name;
}

// With macOS and no D-Bus nothing calls this, hence the attribute against an unused-function
// warning.
[[maybe_unused]] bool openFolderOf(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

#ifdef TAGSMITH_HAVE_DBUS
// org.freedesktop.FileManager1.ShowItems opens a file manager window with the file selected
// (Nautilus, Dolphin, Nemo, Caja, Thunar...). The answer arrives later; without one (no file
// manager on the bus, or it failed) the folder is opened instead. False when there is no bus.
bool showItemsOverDbus(const QString& path)
{
    // A name looks up a connection that was opened under it before; an unknown name gives an
    // unconnected one, and the check below returns false.
    QDBusConnection bus =
        fileManagerBus().isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(fileManagerBus());
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    constexpr int kAnswerWithinMs = 10000; // a file manager started by the call answers late
    // The watcher has no parent and outlives this function, so it deletes itself once the answer
    // or the timeout arrives, and the lambda keeps its own copy of the path. The signal needs a
    // running event loop.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerWithinMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [path](QDBusPendingCallWatcher* done) {
        if (done->isError()) {
            qInfo().noquote() << "[host] no file manager showed the file (" << done->error().message()
                              << "): opening its folder";
            openFolderOf(path);
        }
        done->deleteLater();
    });
    // True means the call was sent, not that a window opened; a later error is dealt with in the
    // handler and the caller does not hear of it.
    return true;
}
#endif

} // namespace

QString commandLogLine(const QString& command, const QString& argument)
{
    if (command == QLatin1String("open_file"))
        return QStringLiteral("[host] Opening file: ") + argument;
    if (command == QLatin1String("open_external_url"))
        return QStringLiteral("[host] Opening external url: ") + argument;
    return QStringLiteral("[host] Revealing file in Finder: ") + argument;
}

QStringList revealArguments(const QString& path)
{
    return {QStringLiteral("-R"), path};
}

bool openFile(const QString& path)
{
    logCommand(QStringLiteral("open_file"), path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openExternalUrl(const QString& address)
{
    // Strict mode makes a malformed address invalid instead of repairing it. An address without a
    // scheme, such as "example.com", is refused as well, because its empty scheme is not on the
    // list.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) {
        qWarning().noquote() << "[host] refused to open" << address;
        return false;
    }
    logCommand(QStringLiteral("open_external_url"), address);
    return urlOpener()(url);
}

UrlOpener& urlOpener()
{
    static UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

void resetUrlOpener()
{
    urlOpener() = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool revealInFileManager(const QString& path)
{
    logCommand(QStringLiteral("reveal_in_finder"), path);
#ifdef Q_OS_MACOS
    // True says that the tool was started, not that it found the file.
    return QProcess::startDetached(QStringLiteral("open"), revealArguments(path));
#else
#ifdef TAGSMITH_HAVE_DBUS
    // The path is made absolute first, since the file manager is another process and does not
    // share this one's working directory.
    if (showItemsOverDbus(QFileInfo(path).absoluteFilePath()))
        return true;
#endif
    return openFolderOf(path);
#endif
}

void setFileManagerBus(const QString& connectionName)
{
    // Counts from the next reveal on; a call already sent stays on the bus it was sent over.
    fileManagerBus() = connectionName;
}

bool revealsInFinder()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

} // namespace tagsmith::host
