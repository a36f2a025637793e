/*
 * Keeps exported PDFs and an index of their records in a key-value store, and formats their sizes
 * and dates for display. Reading goes through readIndex, which filters and sorts the stored list,
 * so getAll, save and remove work on the same view of it. The two writers change file and index
 * inside one writeAtomically call, and returning an error from its callback is how they report a
 * failed step. File sizes are taken from the records' metadata, not measured from the stored
 * files.
 */
#include "export/export_history_store.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace tagsmith {

namespace {

// The size of an export's PDF as its record says (another program's record may say nothing).
qint64 storedSize(const Json& metadata)
{
    // A negative size counts as 0, so a bad record cannot lower the total that save compares with
    // its limit. NaN also gives 0, because std::max returns its first argument when the comparison
    // is false.
    return qint64(std::max(0.0, numberOr(metadata, "fileSize", 0)));
}

std::string fileKey(const std::string& id)
{
    return kPdfFileKeyPrefix + id;
}

qint64 createdAtOf(const Json& entry)
{
    const std::optional<double> value = optNumber(entry, "createdAt");
    // A missing or non-finite date becomes 0, which sorts behind later dates and so puts the
    // record among the first to be dropped.
    return value && std::isfinite(*value) ? qint64(*value) : 0;
}

// The index's records, newest first. Entries that are not records with an id cannot be
// listed or deleted and are left out; unknown fields of the others are kept as they are.
Result<std::vector<Json>> readIndex(KeyValueStore& store)
{
    const auto stored = store.getJson(kPdfHistoryIndexKey);
    if (!stored)
        return stored.error();
    std::vector<Json> entries;
    // A missing index, or one that is not an array, counts as an empty history rather than an
    // error.
    if (*stored && (*stored)->is_array())
        for (const Json& entry : **stored)
            if (exportRecordFromJson(entry))
                entries.push_back(entry);
    // Stable, so records with the same millisecond keep their stored order; save puts the new one
    // in front, and it stays ahead of its equals.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Json& a, const Json& b) { return createdAtOf(a) > createdAtOf(b); });
    return entries;
}

Json toList(const std::vector<Json>& entries)
{
    Json list = Json::array();
    for (const Json& entry : entries)
        list.push_back(entry);
    return list;
}

} // namespace

ExportRecord newPriceTagExportRecord(std::string name, const std::string& templateId, int productCount,
                                     int pageCount, qint64 fileSize, qint64 createdAt)
{
    ExportRecord record;
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    record.name = std::move(name);
    record.metadata = Json{{"toolType", kPriceTagToolType},
                           {"templateId", templateId},
                           {"productCount", productCount},
                           {"pageCount", pageCount},
                           {"fileSize", fileSize}};
    record.createdAt = createdAt;
    return record;
}

Json exportRecordToJson(const ExportRecord& record)
{
    // Metadata that is not an object is stored as an empty one, so the written entry has the same
    // shape whatever the record held.
    return Json{{"id", record.id},
                {"name", record.name},
                {"metadata", record.metadata.is_object() ? record.metadata : Json::object()},
                {"createdAt", record.createdAt}};
}

std::optional<ExportRecord> exportRecordFromJson(const Json& entry)
{
    const std::optional<std::string> id = optText(entry, "id");
    if (!entry.is_object() || !id || id->empty())
        return std::nullopt;
    return ExportRecord{*id, textOr(entry, "name"), objectOr(entry, "metadata"), createdAtOf(entry)};
}

std::vector<ExportRecord> ExportHistoryStore::getAll(std::optional<std::string> toolType)
{
    const Result<std::vector<Json>> entries = readIndex(m_store);
    if (!entries) {
        qWarning("[ExportHistory] Failed to load PDF history: %s", qUtf8Printable(entries.error().message));
        return {};
    }
    std::vector<ExportRecord> records;
    for (const Json& entry : *entries) {
        // The dereference relies on readIndex having kept only entries that exportRecordFromJson
        // accepts.
        ExportRecord record = *exportRecordFromJson(entry);
        if (!toolType || record.toolType() == *toolType)
            records.push_back(std::move(record));
    }
    return records;
}

std::optional<QByteArray> ExportHistoryStore::getBlob(const std::string& id)
{
    const auto stored = m_store.getBlob(fileKey(id));
    if (!stored) {
        qWarning("[ExportHistory] Failed to load PDF blob for %s: %s", id.c_str(),
                 qUtf8Printable(stored.error().message));
        return std::nullopt;
    }
    // A file that is not in the store is an ordinary empty answer, so unlike a failed read it is
    // not logged.
    if (!*stored)
        return std::nullopt;
    return (*stored)->bytes;
}

Status ExportHistoryStore::save(const ExportRecord& record, const QByteArray& pdf)
{
    // One write: a failure leaves neither a file without a record nor a record without its
    // file, and an index that cannot be read is never replaced by one that forgot the others.
    const Status saved = m_store.writeAtomically([&]() -> Status {
        if (Status s = m_store.setBlob(fileKey(record.id), {pdf, QString::fromLatin1(kPdfMediaType)}); !s)
            return s;
        Result<std::vector<Json>> existing = readIndex(m_store);
        if (!existing)
            return existing.error();
        // The new record goes first whatever its createdAt, because the loop below drops from the
        // back; later reads place it by its date.
        std::vector<Json> entries{exportRecordToJson(record)};
        for (Json& entry : existing.value())
            if (textOr(entry, "id") != record.id) // the same id twice would evict the new file
                entries.push_back(std::move(entry));
        qint64 bytes = 0;
        for (const Json& entry : entries)
            bytes += storedSize(objectOr(entry, "metadata"));
        // A record limit below 1 is treated as 1, and the byte limit applies only while more than
        // one record is left, so the loop ends before it reaches the new record. With a limit of
        // 500 MB, a new 300 MB file and older ones of 150 and 100 MB make 550 MB: the 100 MB one
        // goes, and 450 MB stay.
        const auto overLimits = [&] {
            return entries.size() > size_t(std::max(1, m_limits.records)) ||
                   (entries.size() > 1 && bytes > m_limits.bytes);
        };
        while (overLimits()) {
            // The size and the id are read from the last entry, so both steps must come before
            // pop_back.
            bytes -= storedSize(objectOr(entries.back(), "metadata"));
            if (Status s = m_store.remove(fileKey(textOr(entries.back(), "id"))); !s)
                return s;
            entries.pop_back();
        }
        return m_store.setJson(kPdfHistoryIndexKey, toList(entries));
    });
    if (!saved)
        qWarning("[ExportHistory] Failed to save PDF export: %s", qUtf8Printable(saved.error().message));
    return saved;
}

Status ExportHistoryStore::remove(const std::string& id)
{
    const Status removed = m_store.writeAtomically([&]() -> Status {
        if (Status s = m_store.remove(fileKey(id)); !s)
            return s;
        Result<std::vector<Json>> entries = readIndex(m_store);
        if (!entries)
            return entries.error();
        std::erase_if(entries.value(), [&](const Json& entry) { return textOr(entry, "id") == id; });
        // The index is written back even when no entry matched; entries that readIndex left out
        // disappear from it here, as they do in save.
        return m_store.setJson(kPdfHistoryIndexKey, toList(entries.value()));
    });
    if (!removed)
        qWarning("[ExportHistory] Failed to delete PDF export: %s", qUtf8Printable(removed.error().message));
    return removed;
}

QString formatExportSize(qint64 bytes)
{
    // Hundredths of a megabyte, rounded half up in exact integer arithmetic (131,072 bytes
    // is 0.125 MB, shown as 0.13 like a calculator would, not 0.12).
    const bool negative = bytes < 0;
    // Adding 1 before negating keeps the lowest qint64 from overflowing, since its positive
    // counterpart does not fit the type.
    const quint64 magnitude = negative ? quint64(-(bytes + 1)) + 1 : quint64(bytes);
    const quint64 megabyte = 1024 * 1024;
    // Adding half the divisor before dividing rounds half up: 131,072 * 200 is 12.5 divisors, the
    // added half makes 13, shown as 0.13.
    const quint64 hundredths = (magnitude * 200 + megabyte) / (2 * megabyte);
    // The sign is left out when the value rounds to zero, so -500 bytes reads "0.00 MB"; the
    // second part is padded to two digits, so 5 hundredths read "0.05".
    return QStringLiteral("%1%2.%3 MB")
        .arg(negative && hundredths ? QStringLiteral("-") : QString())
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString formatExportDate(qint64 createdAt, const QTimeZone& zone)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(createdAt, zone);
    // The C locale keeps the month name English whatever the system language is.
    return QLocale::c().toString(time, QStringLiteral("MMM d, HH:mm:ss"));
}

qint64 exportHistoryBytes(const std::vector<ExportRecord>& records)
{
    qint64 bytes = 0;
    for (const ExportRecord& record : records)
        bytes += storedSize(record.metadata);
    return bytes;
}

QString formatHistorySize(qint64 bytes)
{
    constexpr double megabyte = 1024.0 * 1024.0;
    // The bound is compared in bytes before rounding: exactly 10 MB reads "10 MB", one byte less
    // reads "10.00 MB".
    if (bytes >= 10 * 1024 * 1024)
        return QStringLiteral("%1 MB").arg(std::llround(double(bytes) / megabyte));
    return formatExportSize(bytes);
}

std::optional<qint64> exportPageCount(const Json& metadata)
{
    const std::optional<double> pages = optNumber(metadata, "pageCount");
    // The rounded count is tested, so 0.4 gives none while 0.5 counts as one page.
    if (!pages || !std::isfinite(*pages) || std::llround(*pages) <= 0)
        return std::nullopt;
    return std::llround(*pages);
}

} // namespace tagsmith
