#pragma once

#include "core/json.h"
#include "core/key_value_store.h"
#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// The history keeps this many exports, whatever program (toolType) recorded them.
inline constexpr int EXPORT_HISTORY_LIMIT = 20;
inline constexpr const char* kPriceTagToolType = "price-tag";
inline constexpr const char* kPdfMediaType = "application/pdf";

// One recorded export. `metadata` holds toolType, templateId, productCount, pageCount and
// fileSize (bytes of the PDF); `createdAt` is milliseconds since 1970-01-01 UTC.
struct ExportRecord {
    std::string id;
    std::string name;
    Json metadata = Json::object();
    qint64 createdAt = 0;

    std::string toolType() const { return textOr(metadata, "toolType"); }
};

// A record for a PDF export of this program, under a fresh random id.
ExportRecord newPriceTagExportRecord(std::string name, const std::string& templateId, int productCount,
                                     int pageCount, qint64 fileSize, qint64 createdAt);

Json exportRecordToJson(const ExportRecord& record);
// None for an entry that is not a record with a text id.
std::optional<ExportRecord> exportRecordFromJson(const Json& entry);

// The export history in the key-value store: the index of records under "pdf_history_index"
// (newest first) and each exported file under "pdf_file_" + id. Failures are logged and, for
// writes, passed to the caller; reads give an empty answer.
class ExportHistoryStore {
  public:
    explicit ExportHistoryStore(KeyValueStore& store) : m_store(store) {}

    // The records, newest first; only those of `toolType` when one is given.
    std::vector<ExportRecord> getAll(std::optional<std::string> toolType = {});
    // The stored file of a record, or none.
    std::optional<QByteArray> getBlob(const std::string& id);
    // Records an export with its file. Keeps the newest EXPORT_HISTORY_LIMIT records and
    // deletes the files of the ones it drops. All of it happens or none of it.
    Status save(const ExportRecord& record, const QByteArray& pdf);
    // Deletes a record's file, then its index entry (in one write).
    Status remove(const std::string& id);

  private:
    KeyValueStore& m_store;
};

// Texts of the history dialog.
// The file size in megabytes with two decimals: 1,572,864 bytes → "1.50 MB", 500 → "0.00 MB".
QString formatExportSize(qint64 bytes);
// The export time as "Mar 14, 09:05" (English month, 24-hour clock) in the given time zone.
QString formatExportDate(qint64 createdAt, const QTimeZone& zone = QTimeZone::systemTimeZone());
// "3 Pages", or none when the page count is absent or 0.
std::optional<QString> formatExportPages(const Json& metadata);

} // namespace tagsmith
