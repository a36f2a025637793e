#pragma once

#include "core/document_model.h"
#include "i18n/message_catalog.h"
#include "ui/data_manager/product_table_model.h"

#include <QLocale>

namespace tagsmith::ui {

// The grid's columns for a row list and design: the keys, the image columns and the bound
// fields (labels are left empty; a worker thread can make these for a large list).
GridColumns gridColumnsFor(const ProductList& rows, const Template& design, const QLocale& locale);
// Puts in the header texts, in the language of the translations.
void labelGridColumns(GridColumns& columns, const Translations& translations);

} // namespace tagsmith::ui
