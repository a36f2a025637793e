#pragma once

#include "core/document_model.h"
#include "data/import_messages.h"

#include <QLocale>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tagsmith {

inline constexpr int ROWS_PER_PAGE = 10;
inline constexpr int MAX_COPIES_PER_ROW = 100;
inline constexpr int MAX_EXPANDED_LABELS = 5000;

// The row list as it was before the last expansion by quantity.
struct ExpansionSnapshot {
    ProductList products;
    std::string col;
    int originalCount = 0;
};

// What the data manager works on: the editor's rows and selected row, and the grid's own state,
// which lives as long as the data manager panel. Every operation below returns the new state;
// the view hands `rows` to the editor's setProducts (which selects the first row) and then
// selects `selectedId` when that differs. Operations that leave the rows alone say so by
// returning none.
struct DataManagerState {
    ProductList rows;
    std::optional<std::string> selectedId;
    int currentPage = 1;
    std::set<std::string> ticked;
    std::optional<ExpansionSnapshot> snapshot;
    std::string quantityColumn; // the choice in the expansion dialog
    bool keepInvalid = true;    // the expansion dialog's check box
};

struct DataChange {
    DataManagerState state;
    std::optional<Toast> toast;
    std::optional<Toast> warning = std::nullopt; // shown after the toast; most changes have none
};

// The rows replaced as setProducts does it: the first row becomes the selected one, and rows
// that left the list leave the ticked set.
DataManagerState replaceRows(DataManagerState state, ProductList rows);

// After a successful import: the rows replaced, the expansion snapshot discarded, page 1, no
// ticked rows, the first row selected, and the toast "Imported {n} items successfully".
DataChange applyImportedRows(DataManagerState state, ProductList rows);

// --- Pages and ticks ---
int pageCount(std::size_t rowCount);
// The page numbers the pager shows; 0 marks a gap ("…").
std::vector<int> pagerItems(int pages, int currentPage);
// Indices [first, last) of the rows on the current page.
std::pair<std::size_t, std::size_t> pageRange(const DataManagerState& state);
// A click on a row: it is ticked or unticked and becomes the selected row.
DataManagerState toggleRowChecked(DataManagerState state, const std::string& id);
DataManagerState setPageChecked(DataManagerState state, bool on);
bool isPageChecked(const DataManagerState& state);

// --- Row operations ---
DataManagerState addItem(DataManagerState state, const Template& design, const QLocale& locale = {});
DataManagerState deleteRow(DataManagerState state, const std::string& id);
UiText deleteCheckedQuestion(const DataManagerState& state);
std::optional<DataChange> deleteCheckedRows(DataManagerState state);
UiText clearQuestion();
DataManagerState clearAll(DataManagerState state);
// Stores the typed text in the row when it differs from the row's value.
std::optional<DataManagerState> commitCell(DataManagerState state, const std::string& id,
                                           const std::string& column, const std::string& text);
DataManagerState saveEditedRow(DataManagerState state, const ProductRow& edited);
// Ascending by the column's value as text in the locale's collation, missing values first;
// rows with equal values keep their order ("10" sorts before "9").
DataManagerState sortByColumn(DataManagerState state, const std::string& column, const QLocale& locale = {});
UiText setColumnValuePrompt(const std::string& column);
DataChange setColumnValue(DataManagerState state, const std::string& column, const std::string& text);
UiText deleteColumnQuestion(const std::string& column, const Template& design);
DataChange deleteColumn(DataManagerState state, const std::string& column);

// --- Expansion by a quantity column ---
// Each row becomes as many copies as its quantity says (digits only, at most 100 per row);
// an empty or invalid quantity gives one copy when keepInvalid, else none. Stops once the list
// holds 5000 rows. Copies after the first get new ids and `_label_no` "k/n".
std::optional<DataChange> expandByQuantity(DataManagerState state, const std::string& column,
                                           bool keepInvalid);
std::optional<DataChange> resetExpansion(DataManagerState state);
// "Showing {count} labels — expanded from {original} rows using “{col}”." in English; the panel
// shows the catalog text `product_list.expanded_banner` in the chosen language instead.
std::optional<QString> expansionBanner(const DataManagerState& state);
// The same for a list of `rowCount` rows.
QString expansionBanner(const ExpansionSnapshot& snapshot, std::size_t rowCount);

// --- Sample rows ---
// Appends five rows filled for the grid's columns from the design's static texts or from
// built-in samples; shows the last page.
DataManagerState generateSampleRows(DataManagerState state, const Template& design,
                                    const QLocale& locale = {});

} // namespace tagsmith
