#pragma once

#include "core/product_row.h"

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace tagsmith {

// The search of the data manager: the places in `rows` of the rows holding `query` in one of
// `columns` (the text as typed, case and accents aside, anywhere in a value: "creme" finds
// "Crème brûlée"). An empty query finds every row.
std::vector<std::size_t> rowsMatching(const ProductList& rows, const std::vector<std::string>& columns,
                                      const QString& query);

} // namespace tagsmith
