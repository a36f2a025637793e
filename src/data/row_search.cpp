/*
 * Filters rows by a typed query, comparing folded text on both sides and returning row indexes in
 * list order.
 */
#include "data/row_search.h"

#include "core/text_search.h"

namespace tagsmith {

std::vector<std::size_t> rowsMatching(const ProductList& rows, const std::vector<std::string>& columns,
                                      const QString& query)
{
    std::vector<std::size_t> found;
    // Outer whitespace is trimmed and inner runs become one space, so a query of blanks alone
    // counts as empty and finds every row.
    const QString wanted = foldedForSearch(query.simplified());
    found.reserve(wanted.isEmpty() ? rows.size() : 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (wanted.isEmpty()) {
            found.push_back(i);
            continue;
        }
        for (const std::string& column : columns) {
            const std::optional<std::string> value = rows[i].value(column);
            if (value && !value->empty() &&
                foldedForSearch(QString::fromStdString(*value)).contains(wanted)) {
                found.push_back(i);
                // One matching column is enough; going on could list the row twice.
                break;
            }
        }
    }
    return found;
}

} // namespace tagsmith
