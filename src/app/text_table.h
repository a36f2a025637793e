#pragma once

#include <string>
#include <vector>

namespace tagsmith::app {

// Rows of cells as left-aligned columns separated by two spaces, one line per row; the
// last column is not padded. Widths count characters, not bytes.
std::string formatTextTable(const std::vector<std::vector<std::string>>& rows);

} // namespace tagsmith::app
