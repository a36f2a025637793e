/*
 * Reads a whole regular file into memory under a byte limit and reports why when it cannot.
 * readRegularFile first asks regularFileProblem, which judges by file information without opening
 * the file, then reads in chunks and applies the limit again to the bytes received. A failure
 * carries no bytes, so check ok() to tell it from an empty file.
 */
#include "core/bounded_read.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tagsmith {

// Takes the largest unit that divides the count exactly, so nothing is rounded: 1572864 gives
// "1536 KB" and 1500 gives "1500 bytes".
std::string describeBytes(qint64 bytes)
{
    if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

FileReadProblem regularFileProblem(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileReadProblem::Missing;
    if (info.isDir())
        return FileReadProblem::Folder;
    if (!info.isFile())
        return FileReadProblem::NotRegularFile;
    if (info.size() > maxBytes)
        return FileReadProblem::TooLarge;
    return FileReadProblem::None;
}

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    FileRead result;
    result.problem = regularFileProblem(path, maxBytes);
    if (!result.ok())
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = FileReadProblem::Unreadable;
        result.systemMessage = file.errorString();
        return result;
    }
    // The file may have been swapped or may grow after the check: read one byte beyond the
    // cap and no more, whatever size the file reports.
    constexpr qint64 kChunk = qint64(1) << 20;
    result.bytes.reserve(qsizetype(std::min(file.size(), maxBytes) + kChunk + 1));
    // With a limit of 10 the first pass asks for 11 bytes. A 10-byte file then needs a second pass
    // that gets 0 and stops; an 11-byte file ends the loop at size 11 and is refused below.
    while (result.bytes.size() <= maxBytes) {
        const qsizetype at = result.bytes.size();
        const qint64 want = std::min(kChunk, maxBytes + 1 - at);
        result.bytes.resize(at + qsizetype(want));
        const qint64 got = file.read(result.bytes.data() + at, want);
        if (got < 0) {
            result.bytes.clear();
            result.problem = FileReadProblem::Unreadable;
            result.systemMessage = file.errorString();
            return result;
        }
        // A read may deliver less than asked, so the unfilled tail is cut off before the next pass
        // appends.
        result.bytes.resize(at + qsizetype(got));
        if (got == 0)
            break;
    }
    if (result.bytes.size() > maxBytes) {
        result.bytes.clear();
        result.problem = FileReadProblem::TooLarge;
    }
    return result;
}

} // namespace tagsmith
