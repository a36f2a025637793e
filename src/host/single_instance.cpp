#include "host/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtDebug>

namespace tagsmith::host {
namespace {

constexpr int kIdleConnectionMs = 5000;

QString runtimeFolder()
{
    // Qt makes sure the folder exists, belongs to the user and is closed to others.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

QByteArray message(const QStringList& files)
{
    QJsonArray list;
    for (const QString& file : files)
        list.append(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    return QJsonDocument(QJsonObject{{QStringLiteral("open"), list}}).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

SingleInstance::SingleInstance(const QString& key, const QString& folder, QObject* parent) : QObject(parent)
{
    const QString base =
        QStringLiteral("tagsmith-") +
        QString::fromLatin1(
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const QDir dir(folder.isEmpty() ? runtimeFolder() : folder);
#ifdef Q_OS_WIN
    // A pipe name; the server allows only this user.
    m_socketName = base;
#else
    m_socketName = dir.filePath(base + QStringLiteral(".socket"));
#endif
    m_lock = std::make_unique<QLockFile>(dir.filePath(base + QStringLiteral(".lock")));
    // The lock is held for the whole run: it never goes stale by age, only when its holder died.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

SingleInstance::Role SingleInstance::claim(const QStringList& files, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (m_lock->tryLock(0))
            return listen() ? Role::First : Role::NoAnswer;
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(message(files));
            if (socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))) &&
                socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))) &&
                socket.readLine().trimmed() == "ok")
                return Role::HandedOver;
            return Role::NoAnswer;
        }
        // The copy holding the lock may still be starting, or may just have ended.
        if (deadline.hasExpired())
            return Role::NoAnswer;
        QThread::msleep(50);
    }
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a copy that crashed: the lock says nobody listens on it now.
    QLocalServer::removeServer(m_socketName);
    if (!m_server->listen(m_socketName)) {
        qWarning().noquote() << "[SingleInstance] Cannot listen on" << m_socketName << ":"
                             << m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void SingleInstance::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never finishes its line is dropped.
    QTimer::singleShot(kIdleConnectionMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxMessageBytes)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(kMaxMessageBytes);
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject() || !document.object().value(QStringLiteral("open")).isArray()) {
            socket->abort();
            return;
        }
        QStringList files;
        for (const QJsonValue& value : document.object().value(QStringLiteral("open")).toArray())
            if (value.isString() && QDir::isAbsolutePath(value.toString()))
                files << value.toString();
        socket->write("ok\n");
        socket->flush();
        socket->disconnectFromServer();
        Q_EMIT openRequested(files);
    });
}

} // namespace tagsmith::host
