/*
 * Runs a dbus-daemon on a socket in a temporary folder and joins it twice, once for the program
 * and once for the fake file manager. A failed start leaves its reason in m_problem, which is to
 * be read before the bus is used. The destructor first points the program away from the bus, then
 * closes both connections and stops the daemon.
 */
#include "desktop_hooks.h"

#ifdef TAGSMITH_HAVE_DBUS
#include "host/host_commands.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace tagsmith::ui::testing {

namespace {
const QString kProgramConnection = QStringLiteral("tagsmith-test-program");
const QString kFileManagerConnection = QStringLiteral("tagsmith-test-file-manager");
} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    const QString socket = m_folder.filePath(QStringLiteral("bus"));
    m_address = QStringLiteral("unix:path=") + socket;
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--address=") + m_address});
    if (!m_daemon.waitForStarted(5000)) {
        m_problem = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return;
    }
    // A started process need not have its socket yet, so the file is looked for every 20 ms, for
    // at most 10 s.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(socket) && !deadline.hasExpired())
        QThread::msleep(20);
    if (!QDBusConnection::connectToBus(m_address, kProgramConnection).isConnected()) {
        m_problem = QStringLiteral("no connection to the private bus");
        return;
    }
    host::setFileManagerBus(kProgramConnection);
}

PrivateSessionBus::~PrivateSessionBus()
{
    host::setFileManagerBus({});
    QDBusConnection::disconnectFromBus(kFileManagerConnection);
    QDBusConnection::disconnectFromBus(kProgramConnection);
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

bool PrivateSessionBus::serveFileManager(FakeFileManager& manager)
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, kFileManagerConnection);
    // The object goes on the bus before the name, so a caller who finds the service also finds the
    // object.
    return bus.isConnected() &&
           bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                              QDBusConnection::ExportAllSlots) &&
           bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
}

} // namespace tagsmith::ui::testing
#endif
