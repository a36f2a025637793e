#pragma once

#include "core/document_model.h"
#include "core/result.h"

#include <QString>

namespace tagsmith::app {

// A design saved as JSON, read for a headless command. Refused with the file named: a path
// that is missing or not a regular file, more than 32 MB, text that is not JSON or nests more
// than kMaxJsonDepth levels, and JSON that is not a record with a list of elements.
Result<Template> readDesignFile(const QString& path);

} // namespace tagsmith::app
