/*
 * Builds the label design and the matching product rows for benchmarks that drive a whole window.
 * The design's elements name the row keys they show, so a key renamed in one function must be
 * renamed in the other.
 */
#pragma once

// The price label the window benchmarks print and export: Avery 5160 size, a name, a price
// and a Code 128 of the sku, with rows that differ in every field.

#include "core/document_model.h"

#include <string>

namespace tagsmith::bench {

inline Template priceLabelDesign(const char* id)
{
    auto text = [](const char* elementId, const char* field, double x, double y, double w, double h,
                   int size) {
        return Json{{"id", elementId}, {"type", "text"}, {"x", x},         {"y", y},
                    {"w", w},          {"h", h},         {"field", field}, {"style", {{"fontSize", size}}}};
    };
    // The boxes stay apart: the name ends at y 0.35, above the barcode at 0.4, and the barcode
    // ends at x 0.62, left of the price at 0.66.
    Json elements = Json::array({text("name", "name", 0.04, 0.05, 0.92, 0.3, 10),
                                 text("price", "price", 0.66, 0.45, 0.3, 0.45, 12),
                                 {{"id", "sku"},
                                  {"type", "barcode"},
                                  {"x", 0.04},
                                  {"y", 0.4},
                                  {"w", 0.58},
                                  {"h", 0.55},
                                  {"field", "sku"},
                                  {"barcodeFormat", "code128"},
                                  {"style", {{"fontSize", 7}}}}});
    return Template(Json{
        {"id", id}, {"name", "Price Label"}, {"width", 66.675}, {"height", 25.4}, {"elements", elements}});
}

inline ProductList priceLabelRows(int count)
{
    ProductList rows;
    // Ids count from 0 but names from 1, and skus step by 7: i = 2 gives id 2, "#3" and
    // 400000000014. The price is the same in each row.
    for (int i = 0; i < count; ++i)
        rows.push_back(ProductRow{Json{{"id", std::to_string(i)},
                                       {"name", "Organic Apples #" + std::to_string(i + 1)},
                                       {"sku", std::to_string(400000000000LL + i * 7)},
                                       {"price", "2.49"}}});
    return rows;
}

} // namespace tagsmith::bench
