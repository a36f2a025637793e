/*
 * Reads the saved rows and designs into one StoredWork value, converts them to and from JSON, and
 * merges what was read late with what was made meanwhile. readStoredWork takes the designs first,
 * then an import's hand-over, and goes to the stored rows only when there was no usable hand-over.
 * Failures of the store travel in the result, while a value of the wrong kind leaves its part
 * empty. The merge functions work on plain lists and touch no store.
 */
#include "editor/stored_work.h"

#include "editor/user_templates.h"

#include <QtGlobal>

#include <unordered_set>

namespace tagsmith {

namespace {

void logFailure(const char* message, const Error& error)
{
    qWarning("[Persistence] %s: %s", message, qUtf8Printable(error.message));
}

// The hand-over: rows as JSON text in the settings, or none when there is nothing usable.
std::optional<ProductList> handedOverRows(LocalSettings& settings)
{
    const std::optional<QString> text = settings.value(kPendingImportSettingKey);
    if (!text)
        return std::nullopt;
    const QByteArray utf8 = text->toUtf8();
    // With exceptions switched off, bad text gives a discarded value to test for instead of a
    // throw.
    const Json parsed = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        qWarning("[Persistence] Failed to load import data: \"%s\" does not hold valid JSON",
                 kPendingImportSettingKey);
        return std::nullopt;
    }
    ProductList rows = rowsFromJson(parsed);
    if (rows.empty())
        return std::nullopt; // an empty hand-over is neither used nor deleted
    return rows;
}

// The stored rows of the design asked for at start, or why they could not be read.
void readRows(KeyValueStore& store, const std::optional<std::string>& requestedDesignId, StoredWork& work)
{
    // Each failed read is logged, but only a failure of the store itself goes into rowsUnread;
    // otherwise the rows just stay empty, as if none were stored.
    const auto unread = [&work](const Error& error) {
        logFailure("Failed to load products from storage", error);
        if (isStoreFailure(error))
            work.rowsUnread = error;
    };
    // A missing or non-array value under the shared key falls through to the general rows. An
    // empty array counts as found and ends the search, and a failed read ends it too, without
    // trying the general key.
    if (requestedDesignId == kAddressStandardDesignId) {
        const auto shared = store.getJson(kAddressSharedProductsKey);
        if (!shared)
            return unread(shared.error());
        if (*shared && (*shared)->is_array()) {
            work.rows = rowsFromJson(**shared);
            return;
        }
    }
    const auto stored = store.getJson(kProductsKey);
    if (!stored)
        return unread(stored.error());
    if (*stored && (*stored)->is_array())
        work.rows = rowsFromJson(**stored);
}

} // namespace

Json rowsForStorage(const ProductList& rows)
{
    Json list = Json::array();
    for (const ProductRow& row : rows) {
        Json stored = row.toJson();
        // Only the JSON loses the attachment; the row in memory keeps it.
        stored.erase("_imageFile");
        list.push_back(std::move(stored));
    }
    return list;
}

Json designsToJson(const std::vector<Template>& designs)
{
    Json list = Json::array();
    for (const Template& design : designs)
        list.push_back(design.json());
    return list;
}

std::vector<Template> designsFromJson(const Json& list)
{
    std::vector<Template> designs;
    // Entries that are not objects are skipped, so the result can be shorter than the list.
    for (const Json& entry : list)
        if (entry.is_object())
            designs.emplace_back(entry);
    return designs;
}

Status writeRowsTo(KeyValueStore& store, const ProductList& rows, bool alsoAddressKey)
{
    const Json stored = rowsForStorage(rows);
    return store.writeAtomically([&]() -> Status {
        if (Status s = store.setJson(kProductsKey, stored); !s)
            return s;
        if (alsoAddressKey)
            return store.setJson(kAddressSharedProductsKey, stored);
        return Done{};
    });
}

bool isStoreFailure(const Error& error)
{
    return !error.key.isEmpty();
}

StoredWork readStoredWork(KeyValueStore& store, LocalSettings& settings, const StoredWorkRequest& request)
{
    StoredWork work;
    work.request = request;
    if (request.designs) {
        if (const auto stored = store.getJson(kMyTemplatesKey); !stored) {
            // A failure here does not end the function: the hand-over and the rows are still
            // tried.
            logFailure("Failed to load products from storage", stored.error());
            if (isStoreFailure(stored.error()))
                work.designsUnread = stored.error();
        } else if (*stored && (*stored)->is_array()) {
            work.designs = designsFromJson(**stored);
        }
    }
    if (request.handOver)
        work.handedOver = handedOverRows(settings);
    if (work.handedOver) {
        // The hand-over is only cleared once its rows are stored; otherwise the next start
        // offers them again, and the autosave tries again meanwhile.
        if (const Status written = writeRowsTo(store, *work.handedOver, request.alsoAddressKey); !written) {
            logFailure("Failed to save products to IDB", written.error());
            work.handOverNotStored = written.error();
        } else {
            settings.remove(kPendingImportSettingKey);
        }
    } else if (request.rows) {
        readRows(store, request.requestedDesignId, work);
    }
    work.writeProblem = store.writeProblem();
    return work;
}

std::vector<Template> mergedDesigns(std::vector<Template> stored, const std::vector<Template>& meanwhile)
{
    // Stored designs A, B with B and C saved meanwhile give A, the newer B, then C.
    for (const Template& design : meanwhile)
        stored = withTemplateSaved(std::move(stored), design);
    return stored;
}

ProductList mergedRows(ProductList stored, const ProductList& meanwhile)
{
    std::unordered_set<std::string> ids;
    // The set holds the stored ids only and is not extended below. With 1 and 2 stored, rows 2 and
    // 3 made meanwhile give 1, 2, 3, where 2 is the stored version. A row without an id cannot be
    // matched, so it is appended.
    for (const ProductRow& row : stored)
        ids.insert(row.id());
    for (const ProductRow& row : meanwhile)
        if (row.id().empty() || !ids.count(row.id()))
            stored.push_back(row);
    return stored;
}

} // namespace tagsmith
