#pragma once

#include "core/document_model.h"
#include "core/key_value_store.h"

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// The user's work as the stores keep it: the rows, the user's designs ("My Templates") and rows
// an import handed over. Reading and parsing a long list takes a while (15 MB of designs took
// half a second), so Persistence reads on its writer thread, off the window's, and applies what
// it read on the window's thread.

// The standard address design shares its rows under a key of their own.
inline constexpr const char* kAddressStandardDesignId = "address-standard";

// Rows as they are stored: picture attachments (`_imageFile`) live only in memory.
Json rowsForStorage(const ProductList& rows);
Json designsToJson(const std::vector<Template>& designs);
std::vector<Template> designsFromJson(const Json& list);

// Writes the rows under "quillory_products" (and under the address design's key), both or none.
Status writeRowsTo(KeyValueStore& store, const ProductList& rows, bool alsoAddressKey);

// Whether an error is a failure of the store itself (it names its cause), not a stored value
// of the wrong kind, which reads as if nothing were stored.
bool isStoreFailure(const Error& error);

// What to read.
struct StoredWorkRequest {
    bool designs = false;
    bool rows = false;
    // Rows handed over by an import: taken instead of the stored rows, written under the rows
    // keys (under the address design's too with `alsoAddressKey`) and the hand-over cleared
    // once they are stored.
    bool handOver = false;
    bool alsoAddressKey = false;
    // The design asked for at start: the address design reads its own rows first.
    std::optional<std::string> requestedDesignId;
};

// What was read. A part that was not asked for stays empty.
struct StoredWork {
    StoredWorkRequest request;

    // The user's designs; none where nothing (or a value of the wrong kind) is stored.
    std::optional<std::vector<Template>> designs;
    // The store failed while reading the designs: they were not read.
    std::optional<Error> designsUnread;

    // Rows an import handed over, which take the place of the stored rows.
    std::optional<ProductList> handedOver;
    // Why they could not be stored (the hand-over then stays for the next start).
    std::optional<Error> handOverNotStored;

    std::optional<ProductList> rows;
    std::optional<Error> rowsUnread;

    // Why writes will fail, as the store sees it once read (see KeyValueStore::writeProblem).
    std::optional<Error> writeProblem;
};

// Reads (and, for a hand-over, writes) on the calling thread; safe on any thread.
StoredWork readStoredWork(KeyValueStore& store, LocalSettings& settings, const StoredWorkRequest& request);

// The stored designs with those saved meanwhile put in: each replaces the stored one of its id,
// the others follow the stored ones.
std::vector<Template> mergedDesigns(std::vector<Template> stored, const std::vector<Template>& meanwhile);

// The stored rows, then the rows made meanwhile that the stored ones do not hold (by id): rows
// read late never replace rows the user made before they arrived, nor are they written over.
ProductList mergedRows(ProductList stored, const ProductList& meanwhile);

} // namespace tagsmith
