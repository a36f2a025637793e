#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "data/import_record.h"

#include <QString>

namespace tagsmith {

enum class ImportFileKind { Csv, Workbook, Xml, Unsupported };

// The reader a file name asks for: ".csv", ".xlsx" or ".xls", ".xml", in any letter case
// (a file named LIST.CSV is a CSV file).
ImportFileKind importFileKind(const QString& fileName);

// Reads a local file into an import record, choosing the reader by the file's name. Failures
// carry the data manager's messages ("Unsupported format. Use .csv, .xlsx, or .xml", "Failed
// to parse Excel file", ...).
Result<ImportRecord> readImportFile(const QString& path, const ImportLimits& limits = {});

// A local file to rows: readImportFile, then finishImport.
Result<ProductList> importFromFile(const QString& path, const ImportLimits& limits = {});

// Pasted text to rows: the text trimmed, read strictly as CSV, then finishImport. Empty text
// fails with "Paste CSV text first"; a problem with "Failed to parse CSV: " and its description.
Result<ProductList> importPastedCsv(const QString& text, const ImportLimits& limits = {});

} // namespace tagsmith
