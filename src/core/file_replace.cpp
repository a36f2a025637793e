#include "core/file_replace.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace tagsmith {

namespace {

// The cause of a failed write, from the operating system's words for it: QSaveFile gives the
// text of the error number, not the number, and the words are the same for a number in every
// call (strerror in the program's locale).
const char* causeOf(const QString& path, const QString& words)
{
    if (!QFileInfo(path).absoluteDir().exists())
        return kFileFolderMissing;
    const auto is = [&](int error) { return words == QString::fromLocal8Bit(std::strerror(error)); };
    if (is(ENOSPC) || is(EDQUOT))
        return kFileDiskFull;
    if (is(EACCES) || is(EPERM) || is(EROFS))
        return kFilePermissionDenied;
    if (is(ENOENT) || is(ENOTDIR))
        return kFileFolderMissing;
    return kFileWriteFailed;
}

Error writeError(const QString& path, const QString& words)
{
    return Error{words, QString::fromLatin1(causeOf(path, words))};
}

} // namespace

bool commitSaveFile(QSaveFile& file)
{
    // Not committed, the temporary file goes with the QSaveFile, and the error stays readable.
    return file.flush() && file.commit();
}

Status replaceFileContents(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeError(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !commitSaveFile(file))
        return writeError(path, file.errorString());
    return Done{};
}

} // namespace tagsmith
