#pragma once

#include "core/document_model.h"
#include "i18n/message_catalog.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagsmith {

// The distinct non-empty `field` values of the design's elements, in element order.
std::vector<std::string> boundFieldsOf(const Template& design);

// The columns of the data manager grid: every key of any row (with no rows, the design's bound
// fields), `name`, `price` and `sku` first, the others in the locale's alphabetical order;
// `id` and keys beginning with "_" are hidden.
std::vector<std::string> gridColumns(const ProductList& rows, const Template& design,
                                     const QLocale& locale = {});

// Looks a catalog key path up; none when the catalog has no such text.
using CatalogText = std::function<std::optional<QString>(const QString& keyPath)>;

// The label of a grid column: the catalog's "<key>_placeholder" text of the data manager
// family when there is one (English: quantity "Qty", unit "Unit", currency "Currency"), else
// the key split into words where a capital starts one (productCode -> "product Code"), runs of
// capitals kept whole ("SKU", "ZIP", "SKUCode" -> "SKU Code").
QString columnLabel(const std::string& key, const CatalogText& catalog = {});
QString columnLabel(const std::string& key, const Translations& translations);
// How a header shows a label: the first letter of each word in upper case.
QString columnHeaderText(const QString& label);
// The label of an input in the row edit dialog: the key split and capitalised, no catalog.
QString editFieldLabel(const std::string& key);

// The columns a design element can be bound to: the bound fields, then every key of the rows
// that holds a text, number or boolean somewhere (not `id`, not "_..."), by rank and then in
// the locale's alphabetical order.
std::vector<std::string> bindableColumns(const ProductList& rows, const Template& design,
                                         const QLocale& locale = {});

// 1 name/title/product, 2 codes, 3 price/amount, 4 url/qr/link, 5 image/photo/logo, 99 others.
int columnRank(std::string_view name);

// "text", "barcode", "qrcode" or "image", from the column's name and a sample value.
std::string guessColumnKind(std::string_view name, std::string_view sampleText);

// Begins, in any case, with "http://" or "https://".
bool isWebAddress(std::string_view text);

// The selected row, or the first when none is selected or the selection is not in the list.
const ProductRow* sampleRow(const ProductList& rows, const std::optional<std::string>& selectedId);
// The sample row's value of a column as text; empty when missing or not a scalar.
std::string sampleText(const ProductList& rows, const std::optional<std::string>& selectedId,
                       const std::string& column);

// Size and place of an element made from a column, as fractions of the label.
struct ElementGeometry {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};
ElementGeometry columnElementGeometry(std::string_view kind, const Template& design, int slot);

// The design after placing a column, and the element to select (the new one, or the one of the
// same type already bound to the column). The view then shows the single label and the design tab.
struct ColumnPlacement {
    Template design;
    std::string selectElementId;
    bool added = false;
};

ColumnPlacement placeColumnElement(const Template& design, const std::string& column, const std::string& kind,
                                   const std::string& sampleText, qint64 nowMs);

// Elements for up to five bindable columns that no element is bound to, in one change; none
// when every bindable column is bound already (the button is then disabled).
std::optional<ColumnPlacement> addSuggestedLayout(const Template& design, const ProductList& rows,
                                                  const std::optional<std::string>& selectedId, qint64 nowMs,
                                                  const QLocale& locale = {});
bool canAddSuggestedLayout(const Template& design, const ProductList& rows);

} // namespace tagsmith
