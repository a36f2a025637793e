/*
 * Multiplies rows into labels by the number in a quantity column and can undo it. Expanding stores
 * the current rows in the state's snapshot, builds a new list and hands it to replaceRows;
 * resetting moves the snapshot back through the same function. The banner is shown only while a
 * snapshot exists.
 */
#include "data/data_manager_state.h"
#include "data/finish_import.h"

#include <QString>

namespace tagsmith {

namespace {

// The number of copies a quantity asks for: digits only ("7", " 7 "), above 0, at most
// MAX_COPIES_PER_ROW; none for anything else ("0", "7.0", "7 pcs", "-1", "", missing).
std::optional<int> copiesFromQuantity(const ProductRow& row, const std::string& column)
{
    const auto value = row.value(column);
    if (!value)
        return std::nullopt;
    const QString text = QString::fromStdString(*value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    long long count = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Capping at every digit keeps a very long number from overflowing; once the cap is
        // reached, further digits leave it there.
        count = std::min<long long>(count * 10 + (c.unicode() - '0'), MAX_COPIES_PER_ROW + 1);
    }
    if (count <= 0)
        return std::nullopt;
    return int(std::min<long long>(count, MAX_COPIES_PER_ROW));
}

} // namespace

std::optional<DataChange> expandByQuantity(DataManagerState state, const std::string& column,
                                           bool keepInvalid)
{
    if (column.empty() || state.rows.empty())
        return std::nullopt;
    state.snapshot = ExpansionSnapshot{state.rows, column, int(state.rows.size())};

    ProductList expanded;
    for (const auto& row : state.rows) {
        // A row without a usable quantity yields one label when keepInvalid is set and is left out
        // otherwise.
        const int count = copiesFromQuantity(row, column).value_or(keepInvalid ? 1 : 0);
        for (int k = 1; k <= count; ++k) {
            // Copies share everything the row holds, an attached picture included.
            ProductRow copy = row;
            // The first copy keeps the source row's id, so a tick on that row survives; the others
            // need ids of their own because ticks and selection go by id.
            if (k > 1)
                copy.setText("id", newRowId());
            // A quantity of 3 gives "1/3", "2/3" and "3/3"; a single copy loses any number left
            // from before.
            if (count > 1)
                copy.setText("_label_no", std::to_string(k) + "/" + std::to_string(count));
            else
                copy.erase("_label_no");
            expanded.push_back(std::move(copy));
        }
        // Tested after a whole row, so a row's copies are not cut off midway; the total can pass
        // the limit by at most MAX_COPIES_PER_ROW - 1, and later rows are left out.
        if (int(expanded.size()) >= MAX_EXPANDED_LABELS)
            break;
    }
    const int total = int(expanded.size());
    state.quantityColumn.clear();
    state.keepInvalid = keepInvalid;
    Toast toast{ToastKind::Success,
                productListText(
                    "expand_by_qty_success", QStringLiteral("Expanded to {n} labels based on \"{col}\""),
                    {{QStringLiteral("n"), total}, {QStringLiteral("col"), QString::fromStdString(column)}})};
    return DataChange{replaceRows(std::move(state), std::move(expanded)), std::move(toast)};
}

std::optional<DataChange> resetExpansion(DataManagerState state)
{
    if (!state.snapshot)
        return std::nullopt;
    // The rows must be moved out before the reset destroys the snapshot that holds them.
    ProductList original = std::move(state.snapshot->products);
    state.snapshot.reset();
    return DataChange{replaceRows(std::move(state), std::move(original)),
                      Toast{ToastKind::Info, UiText{{}, QStringLiteral("Restored original data")}}};
}

std::optional<QString> expansionBanner(const DataManagerState& state)
{
    if (!state.snapshot)
        return std::nullopt;
    return expansionBanner(*state.snapshot, state.rows.size());
}

QString expansionBanner(const ExpansionSnapshot& snapshot, std::size_t rowCount)
{
    return QStringLiteral("Showing %1 labels — expanded from %2 rows using “%3”.")
        .arg(rowCount)
        .arg(snapshot.originalCount)
        .arg(QString::fromStdString(snapshot.col));
}

} // namespace tagsmith
