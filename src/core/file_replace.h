#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

namespace tagsmith {

// Writes the bytes to a temporary file beside `path` and renames it into place (QSaveFile):
// afterwards either the whole new file is there or the old one is untouched, never a partial
// file. A failure carries the operating system's words ("Permission denied", "No space left on
// device").
Status replaceFileContents(const QString& path, const QByteArray& bytes);

} // namespace tagsmith
