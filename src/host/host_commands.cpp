/*
 * Hands files, folders and web or mail addresses to the desktop; the result tells whether the
 * request was passed on, not whether the other program managed to show it.
 */
#include "host/host_commands.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QtDebug>

namespace tagsmith::host {

bool openFile(const QString& path)
{
    qInfo().noquote() << "[open_file]" << path;
    // fromLocalFile keeps "#" as part of the name, where parsing "a#1.pdf" as an address would cut
    // it there.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openExternalUrl(const QString& address)
{
    // Strict mode makes a malformed address invalid instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) {
        qWarning().noquote() << "[open_external_url] refused" << address;
        return false;
    }
    qInfo().noquote() << "[open_external_url]" << address;
    return QDesktopServices::openUrl(url);
}

bool revealInFileManager(const QString& path)
{
    qInfo().noquote() << "[reveal_in_finder]" << path;
#ifdef Q_OS_MACOS
    return QProcess::startDetached(QStringLiteral("open"), {QStringLiteral("-R"), path});
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
#endif
}

} // namespace tagsmith::host
