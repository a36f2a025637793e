#pragma once

#include "core/result.h"
#include "export/export_history_store.h"
#include "export/pdf_export.h"

#include <QDateTime>
#include <QString>

#include <string>

namespace tagsmith {

// The history entry of one export: a fresh UUID, the file name, and metadata with toolType
// "price-tag", templateId, productCount (labels in the print list), pageCount and fileSize;
// createdAt is `when` in milliseconds since 1970.
ExportRecord makeExportRecord(const QString& fileName, const std::string& templateId, int productCount,
                              const PdfExport& pdf, const QDateTime& when);

// Keeps the export, file and all, in the history (the store keeps the newest 20). The export
// action records also when the user cancelled the save dialog, and only logs a failure here
// ("[Desktop Export] Failed to save export history"): the exported file is not affected.
Status recordExport(ExportHistoryStore& history, const ExportRecord& record, const QByteArray& pdf);

} // namespace tagsmith
