#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "data/import_record.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tagsmith {

struct CanonicalField {
    std::string_view key;
    std::vector<std::string_view> synonyms;
};

// The row keys filled from columns of other names, in the order they are tried.
const std::array<CanonicalField, 3>& CANONICAL_FIELD_SYNONYMS();

// "Product Name" -> "product_name", "Price ($)" -> "price_": trimmed, lower-cased, and every
// run of characters outside a-z and 0-9 made one underscore.
std::string normalizeColumnName(std::string_view header);

// A fresh random version 4 UUID, lower-case with hyphens.
std::string newRowId();

// Builds one row per record: a fresh `id`, `source_id` from an "id" column, one key per
// trimmed header holding the cell as text, then `name`, `sku` and `price` from synonym
// columns when the row lacks them. Fails with "File appears to be empty" when there are no
// records. The record is consumed so that a large import does not hold two copies.
Result<ProductList> finishImport(ImportRecord record);

} // namespace tagsmith
