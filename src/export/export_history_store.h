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

// The history keeps this many exports, whatever program (toolType) recorded them, and PDFs of
// at most this many bytes together: past either bound the oldest go first, but the newest
// export always stays, however large.
inline constexpr int EXPORT_HISTORY_LIMIT = 20;
inline constexpr qint64 kExportHistoryBytesLimit = 500LL * 1024 * 1024;

struct ExportHistoryLimits {
    int records = EXPORT_HISTORY_LIMIT;
    qint64 bytes = kExportHistoryBytesLimit;
};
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
    explicit ExportHistoryStore(KeyValueStore& store, ExportHistoryLimits limits = {})
        : m_store(store), m_limits(limits)
    {
    }

    // The records, newest first; only those of `toolType` when one is given.
    std::vector<ExportRecord> getAll(std::optional<std::string> toolType = {});
    // The stored file of a record, or none.
    std::optional<QByteArray> getBlob(const std::string& id);
    // Records an export with its file. Keeps the newest records within the limits (the new one
    // always) and deletes the files of the ones it drops. All of it happens or none of it.
    Status save(const ExportRecord& record, const QByteArray& pdf);
    // Deletes a record's file, then its index entry (in one write).
    Status remove(const std::string& id);

private:
    KeyValueStore& m_store;
    ExportHistoryLimits m_limits;
};

// Texts of the history dialog.
// The file size in megabytes with two decimals: 1,572,864 bytes → "1.50 MB", 500 → "0.00 MB".
QString formatExportSize(qint64 bytes);
// The bytes of the records' PDFs together, as their metadata says.
qint64 exportHistoryBytes(const std::vector<ExportRecord>& records);
// A total size: "312 MB" from 10 MB on, else with two decimals ("1.50 MB").
QString formatHistorySize(qint64 bytes);
// The export time as "Mar 14, 09:05:42" (English month, 24-hour clock with seconds, so two
// exports of one minute differ) in the given time zone.
QString formatExportDate(qint64 createdAt, const QTimeZone& zone = QTimeZone::systemTimeZone());
// The export's page count, or none when it is absent or 0.
std::optional<qint64> exportPageCount(const Json& metadata);

} // namespace tagsmith
