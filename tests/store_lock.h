#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace tagsmith::test {

// Another program holding the store's write lock: a second process with its own SQLite
// connection in an open write transaction (with `readsToo`, the whole file in exclusive
// locking mode, so nothing can even be read), until release() or the end of the scope.
// Needs TAGSMITH_STORE_WRITER (tests/core/helpers/store_writer.cpp) from the test target.
class StoreLockHolder {
public:
    explicit StoreLockHolder(const QString& path, bool readsToo = false)
    {
        m_process.start(QStringLiteral(TAGSMITH_STORE_WRITER),
                        {path, readsToo ? QStringLiteral("hold-all") : QStringLiteral("hold")});
        EXPECT_TRUE(m_process.waitForStarted());
        while (m_process.state() == QProcess::Running && !m_process.canReadLine())
            m_process.waitForReadyRead(10000);
        m_holding = m_process.readLine().trimmed() == "holding";
        EXPECT_TRUE(m_holding) << m_process.readAllStandardError().constData();
    }
    ~StoreLockHolder() { release(); }
    StoreLockHolder(const StoreLockHolder&) = delete;
    StoreLockHolder& operator=(const StoreLockHolder&) = delete;

    bool holding() const { return m_holding; }

    // Commits the holder's own write and ends it.
    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(10000));
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAllStandardError().constData();
        m_holding = false;
    }

private:
    QProcess m_process;
    bool m_holding = false;
};

} // namespace tagsmith::test
