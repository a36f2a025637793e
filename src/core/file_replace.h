#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace tagsmith {

// Why a file could not be written, as the Error::key of replaceFileContents: the disk (or the
// user's quota) is full, the folder may not be written to (or is read-only), the folder is
// gone, or anything else.
inline constexpr const char* kFileDiskFull = "file.disk_full";
inline constexpr const char* kFilePermissionDenied = "file.permission_denied";
inline constexpr const char* kFileFolderMissing = "file.folder_missing";
inline constexpr const char* kFileWriteFailed = "file.write_failed";

// Writes the bytes to a temporary file beside `path` and renames it into place (QSaveFile):
// afterwards either the whole new file is there or the old one is untouched, never a partial
// file. A failure carries the operating system's words ("Permission denied", "No space left on
// device") and its cause as the key.
Status replaceFileContents(const QString& path, const QByteArray& bytes);

// Commits what was written to `file`, its buffered end included: QSaveFile::commit() writes out
// its buffer but drops the error of doing so (a full disk), and renamed a short or empty file
// over the old one. False with the file's errorString() when the file is not in place.
bool commitSaveFile(QSaveFile& file);

} // namespace tagsmith
