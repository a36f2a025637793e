#pragma once

// Stand-ins for the desktop the program hands files to: the URLs it asks the system to open
// (a file in its viewer, a folder in the file manager), and a file manager on a private D-Bus
// session bus that answers ShowItems as Nautilus or Dolphin do.

#include <QDesktopServices>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#ifdef TAGSMITH_HAVE_DBUS
#include <QDBusConnection>
#endif

namespace tagsmith::ui::testing {

// Takes every file: URL QDesktopServices::openUrl is asked to open while it lives.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.push_back(url); }
};

#ifdef TAGSMITH_HAVE_DBUS
// org.freedesktop.FileManager1 as file managers offer it: ShowItems records the files.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        shown += uris;
    }
};

// A session bus of its own (dbus-daemon) with two connections: the program's, which
// host::revealInFileManager is pointed at, and the file manager's (serveFileManager). The
// program's connection goes back to the session bus when this ends.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus is running, else why not.
    const QString& problem() const { return m_problem; }
    // Puts `manager` on the bus under org.freedesktop.FileManager1.
    bool serveFileManager(FakeFileManager& manager);

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_problem;
};
#endif

} // namespace tagsmith::ui::testing
