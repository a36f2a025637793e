#include "host/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tagsmith::host {
namespace {

// A copy that crashed left its lock (naming a process that is gone) and its socket behind:
// the next start takes over instead of waiting for an answer that never comes.
TEST(SingleInstance, ALockAndASocketLeftByACrashedCopyAreTakenOver)
{
    QTemporaryDir folder;
    const QString key = folder.filePath("keyval-store.sqlite");
    QString lockPath;
    {
        SingleInstance probe(key, folder.path());
        lockPath = probe.socketName();
        lockPath.replace(QStringLiteral(".socket"), QStringLiteral(".lock"));
        QFile socketLeft(probe.socketName());
        ASSERT_TRUE(socketLeft.open(QIODevice::WriteOnly));
    }
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999\ntagsmith\n" + QHostInfo::localHostName().toUtf8() + "\n");
    lock.close();

    SingleInstance next(key, folder.path());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(next.claim({}, 3000), SingleInstance::Role::First);
    EXPECT_LT(clock.elapsed(), 1000);
}

// What a peer sends is checked: a line that is not the expected message is dropped, and only
// absolute paths are passed on.
TEST(SingleInstance, OnlyAWellFormedMessageOpensFiles)
{
    QTemporaryDir folder;
    SingleInstance running(folder.filePath("store"), folder.path());
    ASSERT_EQ(running.claim({}), SingleInstance::Role::First);
    QSignalSpy requests(&running, &SingleInstance::openRequested);

    const auto send = [&](const QByteArray& line) {
        QLocalSocket peer;
        peer.connectToServer(running.socketName());
        EXPECT_TRUE(peer.waitForConnected(2000));
        peer.write(line);
        peer.flush();
        QElapsedTimer clock;
        clock.start();
        while (peer.state() == QLocalSocket::ConnectedState && clock.elapsed() < 3000)
            QTest::qWait(10);
        return peer.readAll();
    };
    EXPECT_EQ(send("not json\n"), QByteArray());
    EXPECT_EQ(send("{\"open\": \"/a.tagsmith\"}\n"), QByteArray());
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(send("{\"open\": [\"relative.tagsmith\", \"/abs/b.tagsmith\", 7]}\n"), QByteArray("ok\n"));
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.front().front().toStringList(), QStringList{"/abs/b.tagsmith"});
}

} // namespace
} // namespace tagsmith::host
