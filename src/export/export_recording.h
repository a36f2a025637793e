#pragma once

#include "core/result.h"
#include "export/export_history_store.h"
#include "export/pdf_export.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

#include <string>

namespace tagsmith {

// The history entry of one export: a fresh UUID, the file name, and metadata with toolType
// "price-tag", templateId, productCount (labels in the print list), pageCount and fileSize,
// where the file was written ("path"; none when the save dialog was cancelled), and where the
// design's templates asked for them the continuing counters' ranges ("counters") and the
// frozen time ("now"); createdAt is `when` in milliseconds since 1970.
ExportRecord makeExportRecord(const QString& fileName, const std::string& templateId, int productCount,
                              const PdfExport& pdf, const QDateTime& when,
                              const std::optional<QString>& writtenTo = {});

// Keeps the export, file and all, in the history (the store keeps the newest 20). The export
// action records also when the user cancelled the save dialog. A store another program holds
// is tried again for up to `lockPatience` (call it off the UI thread when that is not zero).
// A failure is logged ("[Desktop Export] Failed to save export history") and returned: the
// exported file is not affected, but the user is told the history has no copy.
Status recordExport(ExportHistoryStore& history, const ExportRecord& record, const QByteArray& pdf,
                    std::chrono::milliseconds lockPatience = std::chrono::milliseconds(0));

// What the "File saved" notice offers after the save step: a returned path other than the
// file name is shown in the file manager, the file name itself (a download) is opened, and
// a cancelled dialog gives no notice at all.
enum class SavedExportAction { None, RevealInFileManager, OpenFile };
SavedExportAction savedExportAction(const std::optional<QString>& saved, const QString& fileName);

} // namespace tagsmith
