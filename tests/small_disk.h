#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

namespace tagsmith::test {

// The small filesystem of the full-disk tests: tests/run_on_small_disk.sh mounts one for the
// *FullDisk* tests of a program (ctest runs them as <program>_on_a_full_disk) and names it in
// TAGSMITH_SMALL_DISK. Each test takes a folder of its own on it; fill() takes what space is
// left with a file that free() removes again.
class SmallDisk {
public:
    SmallDisk() : m_root(qEnvironmentVariable("TAGSMITH_SMALL_DISK"))
    {
        if (m_root.isEmpty())
            return;
        m_folder = m_root + QStringLiteral("/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QDir().mkpath(m_folder);
    }
    ~SmallDisk()
    {
        free();
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return !m_root.isEmpty(); }
    const QString& folder() const { return m_folder; }

    // Writes until the filesystem refuses another byte.
    void fill()
    {
        QFile filler(fillerPath());
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
        for (const qsizetype chunk : {qsizetype(64 * 1024), qsizetype(4096), qsizetype(1)}) {
            const QByteArray zeros(chunk, '\0');
            while (filler.write(zeros) == chunk) {
            }
        }
    }
    void free() { QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return m_folder + QStringLiteral("/filler"); }

    QString m_root;
    QString m_folder;
};

} // namespace tagsmith::test

// Full-disk tests run only on the small disk; elsewhere they say where they do run.
#define SKIP_WITHOUT_SMALL_DISK(disk)                                                                        \
    if (!(disk).available())                                                                                 \
    GTEST_SKIP() << "runs on a small disk of its own: ctest runs it as <program>_on_a_full_disk"
