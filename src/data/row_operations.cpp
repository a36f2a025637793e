/*
 * Edits on the data manager's state that take it by value and return the changed one, some with a
 * toast, next to the paging arithmetic and the questions asked before a change. Whatever alters
 * the row list builds a new list and hands it to replaceRows, which drops the ticks of vanished
 * rows and selects the first row. Code that wants another selection therefore sets it afterwards,
 * as addItem does. Ticks are held by row id, not by position, so they outlast sorting and paging.
 */
#include "data/column_rules.h"
#include "data/data_manager_state.h"
#include "data/finish_import.h"
#include "data/web_rows.h"

#include <QCollator>

#include <algorithm>
#include <unordered_set>

namespace tagsmith {

namespace {

std::optional<std::string> firstRowId(const ProductList& rows)
{
    return rows.empty() ? std::nullopt : std::optional<std::string>(rows.front().id());
}

// At least 1, so an empty list still has a page to show, where pageCount gives 0.
int lastPage(std::size_t rowCount)
{
    return std::max(1, pageCount(rowCount));
}

} // namespace

// Ticks are matched by id: with a and c ticked and new rows b and c, only c stays ticked. The
// current page is left as it was, so a caller that needs another one sets it.
DataManagerState replaceRows(DataManagerState state, ProductList rows)
{
    std::unordered_set<std::string> present;
    for (const auto& row : rows)
        present.insert(row.id());
    std::erase_if(state.ticked, [&](const std::string& id) { return !present.count(id); });
    // The id has to be read before the rows are moved away below.
    state.selectedId = firstRowId(rows);
    state.rows = std::move(rows);
    return state;
}

DataChange applyImportedRows(DataManagerState state, ProductList rows)
{
    // The count and the warning are taken first, because the return statement moves the rows out.
    const int count = int(rows.size());
    std::optional<Toast> warning = localPicturesWarning(rows);
    state.snapshot.reset();
    state.currentPage = 1;
    // Cleared outright, since replaceRows would keep a tick whose id also occurs among the
    // imported rows.
    state.ticked.clear();
    return {replaceRows(std::move(state), std::move(rows)), importSuccessToast(count), std::move(warning)};
}

int pageCount(std::size_t rowCount)
{
    // Rounds up: one row more than a full page needs a further page, and no rows give 0 pages.
    return int((rowCount + ROWS_PER_PAGE - 1) / ROWS_PER_PAGE);
}

// The page numbers for the pager, where 0 stands for a gap. Up to five pages are all listed;
// beyond that come the first, the last and a window around the current one: page 5 of 10 gives 1 0
// 4 5 6 0 10.
std::vector<int> pagerItems(int pages, int currentPage)
{
    std::vector<int> items;
    if (pages <= 5) {
        for (int p = 1; p <= pages; ++p)
            items.push_back(p);
        return items;
    }
    int start = std::max(2, currentPage - 1);
    int end = std::min(pages - 1, currentPage + 1);
    // Near either end the window is stretched to three pages: page 1 of 10 gives 1 2 3 4 0 10, and
    // page 10 gives 1 0 7 8 9 10.
    if (currentPage <= 3)
        end = std::min(pages - 1, 4);
    if (currentPage >= pages - 2)
        start = std::max(2, pages - 3);
    items.push_back(1);
    if (start > 2)
        items.push_back(0);
    for (int p = start; p <= end; ++p)
        items.push_back(p);
    if (end < pages - 1)
        items.push_back(0);
    items.push_back(pages);
    return items;
}

// The rows of the current page as a half-open range of indexes. A page below 1 counts as the
// first, and a page past the end gives an empty range at the end of the list, so the indexes stay
// within the rows.
std::pair<std::size_t, std::size_t> pageRange(const DataManagerState& state)
{
    const std::size_t first = std::size_t(std::max(0, state.currentPage - 1)) * ROWS_PER_PAGE;
    const std::size_t begin = std::min(first, state.rows.size());
    return {begin, std::min(begin + ROWS_PER_PAGE, state.rows.size())};
}

DataManagerState toggleRowChecked(DataManagerState state, const std::string& id)
{
    // erase returns how many ids it removed, so 0 means the row was not ticked yet.
    if (!state.ticked.erase(id))
        state.ticked.insert(id);
    state.selectedId = id;
    return state;
}

DataManagerState setPageChecked(DataManagerState state, bool on)
{
    // Touches the rows of the current page alone; ticks on other pages stay.
    const auto [begin, end] = pageRange(state);
    for (std::size_t i = begin; i < end; ++i) {
        if (on)
            state.ticked.insert(state.rows[i].id());
        else
            state.ticked.erase(state.rows[i].id());
    }
    return state;
}

bool isPageChecked(const DataManagerState& state)
{
    const auto [begin, end] = pageRange(state);
    // Without this check the loop would find nothing unticked and report an empty page as checked.
    if (begin == end)
        return false;
    for (std::size_t i = begin; i < end; ++i)
        if (!state.ticked.count(state.rows[i].id()))
            return false;
    return true;
}

DataManagerState addItem(DataManagerState state, const Template& design, const QLocale& locale)
{
    Json row = Json::object();
    row["id"] = newRowId();
    for (const auto& column : gridColumns(state.rows, design, locale)) {
        if (column == "quantity")
            row[column] = 1;
        else if (column == "price")
            row[column] = "0.00";
        else if (column == "currency")
            row[column] = "$";
        else if (column == "unit")
            row[column] = "pcs";
        else
            row[column] = "";
    }
    const std::string id = row["id"].get<std::string>();
    ProductList rows = state.rows;
    rows.push_back(ProductRow{std::move(row)});
    state = replaceRows(std::move(state), std::move(rows));
    // Both fields are set after replaceRows, which selects the first row. The new row is the last
    // one, so the last page is the one that shows it.
    state.currentPage = lastPage(state.rows.size());
    state.selectedId = id;
    return state;
}

DataManagerState deleteRow(DataManagerState state, const std::string& id)
{
    ProductList rows = state.rows;
    std::erase_if(rows, [&](const ProductRow& row) { return row.id() == id; });
    return replaceRows(std::move(state), std::move(rows));
}

UiText deleteCheckedQuestion(const DataManagerState& state)
{
    return productListText("batch_delete_confirm",
                           QStringLiteral("Are you sure you want to delete {n} items?"),
                           {{QStringLiteral("n"), int(state.ticked.size())}});
}

std::optional<DataChange> deleteCheckedRows(DataManagerState state)
{
    if (state.ticked.empty())
        return std::nullopt;
    const int count = int(state.ticked.size());
    ProductList rows = state.rows;
    std::erase_if(rows, [&](const ProductRow& row) { return state.ticked.count(row.id()) > 0; });
    // Only now, because the predicate above looks up each row in the ticks.
    state.ticked.clear();
    Toast toast{ToastKind::Success,
                UiText{{}, QStringLiteral("Deleted {n} items"), {{QStringLiteral("n"), count}}}};
    return DataChange{replaceRows(std::move(state), std::move(rows)), std::move(toast)};
}

UiText clearQuestion()
{
    return productListText("clear_confirm", QStringLiteral("Are you sure you want to clear all data?"));
}

DataManagerState clearAll(DataManagerState state)
{
    // The expansion snapshot survives, so "Reset to original" still brings the rows back.
    state.ticked.clear();
    return replaceRows(std::move(state), {});
}

// None means nothing to store: either no row has the id or the text is unchanged. A column the row
// lacks compares as empty text, so committing an empty cell there changes nothing.
std::optional<DataManagerState> commitCell(DataManagerState state, const std::string& id,
                                           const std::string& column, const std::string& text)
{
    const auto it =
        std::find_if(state.rows.begin(), state.rows.end(), [&](const ProductRow& r) { return r.id() == id; });
    if (it == state.rows.end() || it->value(column).value_or(std::string()) == text)
        return std::nullopt;
    ProductList rows = state.rows;
    rows[std::size_t(it - state.rows.begin())].setText(column, text);
    return replaceRows(std::move(state), std::move(rows));
}

DataManagerState saveEditedRow(DataManagerState state, const ProductRow& edited)
{
    ProductList rows = state.rows;
    // An id found in no row leaves the contents as they are, though the selection still goes to
    // the first row.
    for (auto& row : rows)
        if (row.id() == edited.id())
            row = edited;
    return replaceRows(std::move(state), std::move(rows));
}

DataManagerState sortByColumn(DataManagerState state, const std::string& column, const QLocale& locale)
{
    // Sort keys are made once per row, so the comparisons of a large list are byte compares
    // instead of collator calls.
    const QCollator collator(locale);
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(state.rows.size());
    for (std::size_t i = 0; i < state.rows.size(); ++i)
        keys.emplace_back(
            collator.sortKey(QString::fromStdString(state.rows[i].value(column).value_or(std::string()))), i);
    // Only the keys are compared, and a stable sort keeps rows with equal values in their former
    // order. Sorting by one column and then by another thus leaves the first order within equal
    // values of the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    ProductList rows;
    rows.reserve(state.rows.size());
    // The index beside each key tells which row to move; each index occurs once, so no row is
    // moved twice.
    for (const auto& key : keys)
        rows.push_back(std::move(state.rows[key.second]));
    state.rows.clear();
    return replaceRows(std::move(state), std::move(rows));
}

UiText setColumnValuePrompt(const std::string& column)
{
    return productListText("bulk_edit_prompt", QStringLiteral("Enter new value for {field}:"),
                           {{QStringLiteral("field"), QString::fromStdString(column)}});
}

DataChange setColumnValue(DataManagerState state, const std::string& column, const std::string& text)
{
    // Applies to the whole list, whatever is ticked or on the current page.
    ProductList rows = state.rows;
    for (auto& row : rows)
        row.setText(column, text);
    return {replaceRows(std::move(state), std::move(rows)),
            Toast{ToastKind::Success, UiText{{}, QStringLiteral("Updated all rows")}}};
}

UiText deleteColumnQuestion(const std::string& column, const Template& design)
{
    // A column the label design uses gets its own warning, since its design element outlives the
    // data.
    const auto bound = boundFieldsOf(design);
    if (std::find(bound.begin(), bound.end(), column) != bound.end())
        return productListText(
            "delete_bound_col_confirm_dynamic",
            QStringLiteral("This field is used in your current label design. Delete this data "
                           "column anyway? The design element will stay on the canvas and can be "
                           "rebound or removed there."));
    return productListText("delete_col_confirm",
                           QStringLiteral("Are you sure you want to delete column {field}?"),
                           {{QStringLiteral("field"), QString::fromStdString(column)}});
}

DataChange deleteColumn(DataManagerState state, const std::string& column)
{
    ProductList rows = state.rows;
    for (auto& row : rows)
        row.erase(column);
    return {
        replaceRows(std::move(state), std::move(rows)),
        Toast{ToastKind::Success, productListText("toast_column_deleted", QStringLiteral("Column deleted"))}};
}

} // namespace tagsmith
