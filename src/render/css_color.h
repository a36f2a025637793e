#pragma once

#include <QColor>

#include <optional>
#include <string>

namespace tagsmith {

// A colour as designs store it: "#rgb", "#rrggbb", "#rrggbbaa", a colour name, "transparent",
// "rgb(r, g, b)" or "rgba(r, g, b, a)". Nothing for text that names no colour.
std::optional<QColor> parseCssColor(const std::string& text);

// A colour that paints something: parsed and not fully transparent.
std::optional<QColor> visibleColor(const std::optional<std::string>& text);

} // namespace tagsmith
