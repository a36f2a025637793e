#pragma once

#include "core/document_model.h"
#include "core/result.h"

#include <QByteArray>
#include <QString>

namespace tagsmith {

// Designs are small; a file far larger than any design is not one.
inline constexpr qint64 kMaxDesignFileBytes = 32 * 1024 * 1024;

// A design saved as a JSON object with a list of elements. Refused with `name` in the message:
// more than kMaxDesignFileBytes, text that is not JSON or nests more than kMaxJsonDepth levels,
// and JSON that is not a record with a list of elements.
Result<Template> parseDesignFile(const QByteArray& bytes, const QString& name);

// A design saved as a file; also refuses a path that is missing or not a regular file.
Result<Template> readDesignFile(const QString& path);

// A design named on the command line: a path to a saved design (a name ending in ".json",
// holding a "/", or naming an existing file), else the id of a built-in design. Unknown ids
// fail rather than fall back to the first design, which would print the wrong labels.
Result<Template> loadDesign(const QString& reference);

} // namespace tagsmith
