/*
 * Builds what the grid needs to know about its columns in two steps: gridColumnsFor works out the
 * keys, and labelGridColumns later adds header texts to match.
 */
#include "ui/data_manager/grid_columns.h"

#include "data/column_rules.h"
#include "data/image_linking.h"

namespace tagsmith::ui {

GridColumns gridColumnsFor(const ProductList& rows, const Template& design, const QLocale& locale)
{
    GridColumns columns;
    columns.keys = gridColumns(rows, design, locale);
    columns.imageKeys = imageColumnsOf(columns.keys, design);
    columns.boundKeys = boundFieldsOf(design);
    return columns;
}

void labelGridColumns(GridColumns& columns, const Translations& translations)
{
    // Emptied first, so relabelling after a language change replaces the texts and labels[i] still
    // belongs to keys[i].
    columns.labels.clear();
    for (const auto& key : columns.keys)
        columns.labels.push_back(columnHeaderText(columnLabel(key, translations)));
}

} // namespace tagsmith::ui
