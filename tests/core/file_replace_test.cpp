/*
 * Checks that replacing a file's contents either succeeds completely or reports a specific cause.
 * The tests provoke a vanished folder, a folder without write permission and a full disk, then
 * compare the error key, which tells the causes apart. Where an earlier file exists, they also
 * read it back to see that its contents are the expected ones.
 */
#include "core/file_replace.h"

#include "small_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tagsmith {
namespace {

// Returns empty bytes when the file cannot be opened, so comparisons with non-empty text also fail
// if the file has disappeared.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileReplace, WritesWholeFilesOnlyAndNamesAMissingFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pdf"));
    ASSERT_TRUE(replaceFileContents(path, "%PDF-1").ok());
    ASSERT_TRUE(replaceFileContents(path, "%PDF-2").ok());
    EXPECT_EQ(readAll(path), QByteArray("%PDF-2"));

    // The folder went away between the dialog and the write.
    const QString gone = dir.filePath(QStringLiteral("gone"));
    // Creating the folder and then removing it makes sure that the path is valid but absent.
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    const Status written = replaceFileContents(gone + QStringLiteral("/labels.pdf"), "x");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().key, QLatin1String(kFileFolderMissing));
    // The failed write must leave no stray file beside the good one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.pdf")});
}

TEST(FileReplace, AFolderThatMayNotBeWrittenSaysSo)
{
    // The superuser may write into any folder of its own, but not into /sys.
    const bool root = geteuid() == 0;
    QTemporaryDir dir;
    if (!root) {
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString folder = root ? QStringLiteral("/sys") : dir.path();
    const Status written = replaceFileContents(folder + QStringLiteral("/labels.pdf"), "x");
    // Write permission comes back before the first ASSERT, because a failure there returns at once
    // and QTemporaryDir could then not delete its folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().key, QLatin1String(kFilePermissionDenied))
        << written.error().message.toStdString();
}

TEST(FileReplaceFullDisk, AFullDiskIsNamedAndTheOldFileStays)
{
    test::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString path = disk.folder() + QStringLiteral("/labels.pdf");
    ASSERT_TRUE(replaceFileContents(path, "%PDF-old").ok());
    disk.fill();
    // A small file stays in memory until it is committed; a large one fills the disk at once.
    for (const qsizetype size : {qsizetype(5000), qsizetype(256 * 1024)}) {
        // Whether the disk runs out while writing or at the commit, the caller must get the same
        // error key and the old file must still be in place.
        const Status written = replaceFileContents(path, QByteArray(size, 'x'));
        ASSERT_FALSE(written.ok()) << size;
        EXPECT_EQ(written.error().key, QLatin1String(kFileDiskFull)) << written.error().message.toStdString();
        EXPECT_EQ(readAll(path), QByteArray("%PDF-old")) << size;
    }
    disk.free();
}

} // namespace
} // namespace tagsmith
