#include "data/finish_import.h"

#include "core/text_trim.h"

#include "data/import_messages.h"

#include <QUuid>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace tagsmith {

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return result;
}

} // namespace

const std::array<CanonicalField, 3>& CANONICAL_FIELD_SYNONYMS()
{
    static const std::array<CanonicalField, 3> fields = {{
        {"name", {"name", "product_name", "item_name", "title", "product_title", "description"}},
        {"sku", {"sku", "barcode", "barcode_value", "code", "product_code", "upc", "ean", "gtin", "fnsku"}},
        {"price", {"price", "amount", "retail_price", "sale_price"}},
    }};
    return fields;
}

std::string normalizeColumnName(std::string_view header)
{
    const std::string lower = lowerAscii(trimSpace(header));
    std::string result;
    result.reserve(lower.size());
    bool inRun = false;
    for (const char c : lower) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            result.push_back(c);
            inRun = false;
        } else if (!inRun) {
            result.push_back('_');
            inRun = true;
        }
    }
    return result;
}

std::string newRowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

Result<ProductList> finishImport(ImportRecord record)
{
    if (record.records.empty())
        return importMessage::emptyFile();

    // Each column's row key, as an index into `keys`: columns may share a key after trimming
    // (the later non-empty cell wins), and rows are built by index instead of searching their
    // keys, which would make a sheet with thousands of columns take minutes.
    const auto& headers = record.headers;
    std::vector<std::string> keys;
    std::unordered_map<std::string, int> keyIds;
    std::vector<int> keyOfColumn(headers.size(), -1);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const std::string_view key = trimSpace(headers[i]);
        if (key.empty())
            continue;
        std::string name = lowerAscii(key) == "id" ? std::string("source_id") : std::string(key);
        const auto [it, added] = keyIds.try_emplace(name, int(keys.size()));
        if (added)
            keys.push_back(std::move(name));
        keyOfColumn[i] = it->second;
    }
    // Only the first header that matches a synonym is looked at, even when its cell is empty.
    struct Canonical {
        std::string key;
        std::optional<std::size_t> column;
        int keyId = -1; // the data's own column of that exact key, if any
    };
    std::vector<Canonical> canonical;
    for (const auto& field : CANONICAL_FIELD_SYNONYMS()) {
        Canonical c{std::string(field.key), std::nullopt, -1};
        for (std::size_t i = 0; i < headers.size() && !c.column; ++i) {
            const std::string normalized = normalizeColumnName(headers[i]);
            if (std::find(field.synonyms.begin(), field.synonyms.end(), normalized) != field.synonyms.end())
                c.column = i;
        }
        if (const auto it = keyIds.find(c.key); it != keyIds.end())
            c.keyId = it->second;
        canonical.push_back(std::move(c));
    }

    // Every row of the import shares one key table: "id", the columns' keys, the canonical keys.
    RowListBuilder builder;
    const std::uint32_t idKey = builder.key("id");
    std::vector<std::uint32_t> keyNumbers;
    keyNumbers.reserve(keys.size());
    for (const auto& key : keys)
        keyNumbers.push_back(builder.key(key));
    std::vector<std::uint32_t> canonicalNumbers;
    for (const auto& c : canonical)
        canonicalNumbers.push_back(builder.key(c.key));

    ProductList rows;
    rows.reserve(record.records.size());
    std::vector<int> cellOfKey(keys.size(), -1); // the column whose cell a key shows
    std::vector<int> keyOrder;                   // keys in the order they first hold a value
    std::string scratch;
    std::vector<std::pair<std::string, const TypedCell*>> typedCells; // of the row being built
    const auto cellView = [&scratch](const CellValue& cell) -> std::string_view {
        if (const auto* text = std::get_if<std::string>(&cell))
            return *text;
        scratch = cellText(cell).value_or(std::string());
        return scratch;
    };
    for (auto& cells : record.records) {
        std::fill(cellOfKey.begin(), cellOfKey.end(), -1);
        keyOrder.clear();
        for (std::size_t i = 0; i < keyOfColumn.size() && i < cells.size(); ++i) {
            const int key = keyOfColumn[i];
            const CellValue& cell = cells[i];
            if (key < 0 || std::holds_alternative<std::monostate>(cell))
                continue;
            if (const auto* text = std::get_if<std::string>(&cell); text && text->empty())
                continue;
            // Columns sharing a key: the later non-empty cell wins, at the first one's place.
            if (cellOfKey[std::size_t(key)] < 0)
                keyOrder.push_back(key);
            cellOfKey[std::size_t(key)] = int(i);
        }
        builder.addText(idKey, newRowId());
        typedCells.clear();
        for (const int key : keyOrder) {
            const CellValue& cell = cells[std::size_t(cellOfKey[std::size_t(key)])];
            builder.addText(keyNumbers[std::size_t(key)], cellView(cell));
            if (const auto* formatted = std::get_if<FormattedCell>(&cell); formatted && *formatted)
                typedCells.emplace_back(keys[std::size_t(key)], formatted->get());
        }
        for (std::size_t c = 0; c < canonical.size(); ++c) {
            // Values in the row are never empty, so a key that is there has a value.
            if (canonical[c].keyId >= 0 && cellOfKey[std::size_t(canonical[c].keyId)] >= 0)
                continue;
            if (!canonical[c].column || *canonical[c].column >= cells.size())
                continue;
            const CellValue& cell = cells[*canonical[c].column];
            if (std::holds_alternative<std::monostate>(cell))
                continue;
            if (const std::string_view text = cellView(cell); !text.empty()) {
                builder.addText(canonicalNumbers[c], text);
                if (const auto* formatted = std::get_if<FormattedCell>(&cell); formatted && *formatted)
                    typedCells.emplace_back(canonical[c].key, formatted->get());
            }
        }
        // A formatted cell's typed value, after the columns so that they keep their order.
        for (const auto& [key, typed] : typedCells) {
            const std::string hidden = typedCellKey(key);
            if (!keyIds.count(hidden))
                builder.addText(builder.key(hidden), encodeTypedCell(*typed));
        }
        rows.push_back(builder.finishRow());
        // Free each record as soon as its row exists: a large import never holds both in full.
        cells = {};
    }
    return rows;
}

} // namespace tagsmith
