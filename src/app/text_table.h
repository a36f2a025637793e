#pragma once

#include <QStringList>

#include <optional>

#include <string>
#include <vector>

namespace tagsmith::app {

// Rows of cells as left-aligned columns separated by two spaces, one line per row; the
// last column is not padded. Widths count characters, not bytes.
std::string formatTextTable(const std::vector<std::vector<std::string>>& rows);

// The options of the listing commands: "--json" or "--help". Returns the exit code when the
// command is done (help shown: 0, unknown option: 2), nothing when it should list.
std::optional<int> parseListingOptions(const QStringList& args, const char* command, const char* usage,
                                       bool& json);

} // namespace tagsmith::app
