#pragma once

#include "core/result.h"
#include "data/import_record.h"

#include <QByteArray>

#include <string_view>

namespace tagsmith {

// Lenient reading takes rows as they are (too few or too many values are fine); strict reading
// (pasted text) fails on the first problem, described by line number.
enum class CsvMode { Lenient, Strict };

// The delimiter among comma, tab, "|", ";" and the ASCII record (30) and unit (31)
// separators that splits the first rows most evenly into more than one field; comma when
// none does.
char guessCsvDelimiter(std::string_view text);

// Reads CSV: the first non-empty line is the header row, each further line a record of texts.
// Completely empty lines are skipped (a line of delimiters is not empty); repeated headers are
// made unique; values beyond the headers are dropped and missing ones are absent. The bytes
// may be UTF-8 (with or without BOM), UTF-16 with BOM or Windows-1252. A failure's message
// is the description of the problem, for the caller to put after its own prefix.
Result<ImportRecord> readCsv(const QByteArray& bytes, CsvMode mode, const ImportLimits& limits = {});

} // namespace tagsmith
