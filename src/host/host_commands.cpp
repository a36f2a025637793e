#include "host/host_commands.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QtDebug>

#ifdef TAGSMITH_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

#include <cstdio>

namespace tagsmith::host {
namespace {

void logCommand(const QString& command, const QString& argument)
{
    const QByteArray line = commandLogLine(command, argument).toUtf8();
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

#ifdef TAGSMITH_HAVE_DBUS
// org.freedesktop.FileManager1.ShowItems opens a file manager window with the file selected
// (Nautilus, Dolphin, Nemo, Caja, Thunar...). False when no file manager answers the call.
bool showItemsOverDbus(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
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

QStringList revealArguments(const QString& path) { return {QStringLiteral("-R"), path}; }

bool openFile(const QString& path)
{
    logCommand(QStringLiteral("open_file"), path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openExternalUrl(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) {
        qWarning().noquote() << "[host] refused to open" << address;
        return false;
    }
    logCommand(QStringLiteral("open_external_url"), address);
    return QDesktopServices::openUrl(url);
}

bool revealInFileManager(const QString& path)
{
    logCommand(QStringLiteral("reveal_in_finder"), path);
#ifdef Q_OS_MACOS
    return QProcess::startDetached(QStringLiteral("open"), revealArguments(path));
#else
#ifdef TAGSMITH_HAVE_DBUS
    if (showItemsOverDbus(QFileInfo(path).absoluteFilePath()))
        return true;
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
#endif
}

} // namespace tagsmith::host
