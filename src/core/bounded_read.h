#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace tagsmith {

enum class FileReadProblem {
    None,
    Missing,
    Folder,
    NotRegularFile, // a device, a pipe or a socket: no size to trust, maybe no end at all
    TooLarge,
    Unreadable,
};

struct FileRead {
    QByteArray bytes;
    FileReadProblem problem = FileReadProblem::None;
    QString systemMessage; // the operating system's words, for Unreadable

    bool ok() const { return problem == FileReadProblem::None; }
};

// Reads a regular file (following symbolic links) whole, but never more than `maxBytes`:
// the size a file reports is not trusted, since /dev/zero and a pipe report 0 and never end.
FileRead readRegularFile(const QString& path, qint64 maxBytes);

// Checks what readRegularFile would refuse before reading, for readers that open the file
// themselves: Missing, Folder, NotRegularFile, TooLarge (by the reported size), or None.
FileReadProblem regularFileProblem(const QString& path, qint64 maxBytes);

// The words a limit message uses for a byte count ("256 MB").
std::string describeBytes(qint64 bytes);

} // namespace tagsmith
