/*
 * Flattens a design, its sheet and the computed grid into one PrintSettings, and expands data rows
 * into the ordered list of labels to print. Copies are limited twice through copiesBound:
 * copiesPerRow applies it to the user's choice, and buildPrintList applies it again to whatever
 * count it is given.
 */
#include "layout/print_settings.h"

#include "layout/length_guard.h"
#include "layout/slots.h"

#include <algorithm>
#include <cmath>

namespace tagsmith {

namespace {

// The division rounds down, so 3 rows allow 1666 copies (4998 labels). Above MAX_PRINTED_LABELS
// rows it gives 0, which is raised to 1. An empty list counts as one row.
int copiesBound(std::int64_t rowCount)
{
    return static_cast<int>(
        std::max<std::int64_t>(1, MAX_PRINTED_LABELS / std::max<std::int64_t>(1, rowCount)));
}

std::string rowIdOrIndex(const ProductRow& row, std::size_t index)
{
    if (auto id = row.value("id"); id && !id->empty())
        return *id;
    return "product-" + std::to_string(index);
}

} // namespace

PrintSettings buildPrintSettings(const Template& design, const SheetLayout& sheet,
                                 const ComputedLayout& layout, int startSlot, MarginMode mode)
{
    const Paper& paper = sheet.paper;
    const Spacing& spacing = sheet.spacing;
    PrintSettings s;
    s.size = paper.size();
    s.width = finiteLength(paper.width());
    s.height = finiteLength(paper.height());
    s.shape = optText(paper.json, "shape");
    s.foldable = optBool(paper.json, "foldable");
    s.tagWidth = design.width();
    s.tagHeight = design.height();
    s.rows = layout.rows;
    s.cols = layout.cols;
    const bool computed = mode == MarginMode::Computed;
    // Only top and left follow the mode. With a left margin of 5 and a grid centred at 8.5,
    // Spacing gives 5 and Computed gives 8.5.
    s.marginTop = finiteLength(computed ? layout.offsetY : spacing.marginTop());
    s.marginRight = finiteLength(spacing.marginRight());
    s.marginBottom = finiteLength(spacing.marginBottom());
    s.marginLeft = finiteLength(computed ? layout.offsetX : spacing.marginLeft());
    s.gapX = finiteLength(spacing.gapX());
    s.gapY = finiteLength(spacing.gapY());
    s.startSlot = startSlot;
    return s;
}

int copiesPerRow(std::int64_t rowCount, std::optional<double> printQuantity, double rows, double cols)
{
    const int bound = copiesBound(rowCount);
    double requested;
    // NaN counts as no choice. With 3 rows, 2.7 gives 2 copies, -4 gives 1 and infinity gives
    // 1666.
    if (printQuantity && !std::isnan(*printQuantity))
        requested = std::floor(*printQuantity); // +/- infinity are bounded below
    else
        requested = rowCount > 0 ? 1 : slotsPerPage(rows, cols);
    return static_cast<int>(std::max(1.0, std::min<double>(bound, requested)));
}

ProductList buildPrintList(const ProductList& rows, int copies)
{
    // Clamping before the reserve calls keeps a huge or negative count from reaching them.
    const int n = std::clamp(copies, 1, copiesBound(static_cast<std::int64_t>(rows.size())));
    ProductList list;
    if (rows.empty()) {
        list.reserve(n);
        for (int i = 0; i < n; ++i)
            list.push_back(ProductRow{Json{{"id", "template-print-copy-" + std::to_string(i)}}});
        return list;
    }
    list.reserve(rows.size() * n);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const std::string base = rowIdOrIndex(rows[index], index) + "-print-copy-";
        for (int i = 0; i < n; ++i) {
            ProductRow entry = rows[index];
            entry.setText("id", base + std::to_string(i));
            list.push_back(std::move(entry));
        }
    }
    return list;
}

} // namespace tagsmith
