#include "data/finish_import.h"

#include "data/import_messages.h"

#include <QUuid>

#include <algorithm>
#include <optional>

namespace tagsmith {

namespace {

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string lowerAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return result;
}

Json textJson(CellValue&& cell)
{
    if (auto* text = std::get_if<std::string>(&cell))
        return Json(std::move(*text));
    return Json(cellText(cell).value_or(std::string()));
}

// What to do with each header column, worked out once for all rows.
struct ColumnPlan {
    enum class Use { Skip, SourceId, Key } use = Use::Skip;
    std::string key;
};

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
    const std::string lower = lowerAscii(trimmed(header));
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

    const auto& headers = record.headers;
    std::vector<ColumnPlan> plan(headers.size());
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const std::string_view key = trimmed(headers[i]);
        if (key.empty())
            continue;
        if (lowerAscii(key) == "id")
            plan[i] = {ColumnPlan::Use::SourceId, {}};
        else
            plan[i] = {ColumnPlan::Use::Key, std::string(key)};
    }
    // Only the first header that matches a synonym is looked at, even when its cell is empty.
    std::vector<std::pair<std::string, std::optional<std::size_t>>> canonical;
    for (const auto& field : CANONICAL_FIELD_SYNONYMS()) {
        std::optional<std::size_t> column;
        for (std::size_t i = 0; i < headers.size() && !column; ++i) {
            const std::string normalized = normalizeColumnName(headers[i]);
            if (std::find(field.synonyms.begin(), field.synonyms.end(), normalized) != field.synonyms.end())
                column = i;
        }
        canonical.emplace_back(std::string(field.key), column);
    }

    ProductList rows;
    rows.reserve(record.records.size());
    for (auto& cells : record.records) {
        Json row = Json::object();
        // Room for every key up front: growing the record moves its (const-keyed) entries by copying.
        row.get_ref<Json::object_t&>().reserve(plan.size() + 1 + canonical.size());
        row["id"] = newRowId();
        // The canonical values are read before the cells are moved into the row.
        std::vector<std::optional<std::string>> canonicalValues;
        for (const auto& [key, column] : canonical)
            canonicalValues.push_back(column && *column < cells.size() ? cellText(cells[*column])
                                                                       : std::nullopt);

        for (std::size_t i = 0; i < plan.size() && i < cells.size(); ++i) {
            CellValue& cell = cells[i];
            if (plan[i].use == ColumnPlan::Use::Skip || std::holds_alternative<std::monostate>(cell))
                continue;
            if (const auto* text = std::get_if<std::string>(&cell); text && text->empty())
                continue;
            row[plan[i].use == ColumnPlan::Use::SourceId ? std::string("source_id") : plan[i].key] =
                textJson(std::move(cell));
        }
        for (std::size_t c = 0; c < canonical.size(); ++c) {
            const std::string& key = canonical[c].first;
            if (const auto it = row.find(key);
                it != row.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
                continue;
            if (canonicalValues[c] && !canonicalValues[c]->empty())
                row[key] = std::move(*canonicalValues[c]);
        }
        rows.push_back(ProductRow{std::move(row)});
        // Free each record as soon as its row exists: a large import never holds both in full.
        cells = {};
    }
    return rows;
}

} // namespace tagsmith
