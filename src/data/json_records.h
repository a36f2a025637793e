#pragma once

#include "core/result.h"
#include "data/import_record.h"

#include <QByteArray>

namespace tagsmith {

// Records from a JSON document that is a list of records: the headers are the keys of the
// first record, in their order (keys that appear only in later records are not read). Texts,
// numbers and booleans are cells as they are; null is absent; a nested list or record becomes
// its compact JSON text. Fails with a description when the document is not JSON or not a list
// of records.
Result<ImportRecord> parseJsonRecords(const QByteArray& document, const ImportLimits& limits = {});

} // namespace tagsmith
