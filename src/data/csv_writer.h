#pragma once

#include "core/product_row.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace tagsmith {

// The columns of rows in the order they first appear, without the hidden keys (`id` and those
// starting with "_").
std::vector<std::string> rowColumns(const ProductList& rows);

// The rows as CSV (RFC 4180, UTF-8, CRLF line ends): a header of `rowColumns`, then one record
// per row; a field holding a comma, a quote or a line break is quoted, its quotes doubled.
// Values that are not texts, numbers or booleans are written empty. The empty value of a
// single column is written as a lone comma: an empty line (or "") would be read as no row.
QByteArray csvText(const ProductList& rows);

} // namespace tagsmith
