#pragma once

#include <QColor>
#include <QIcon>
#include <QStringView>

namespace tagsmith::ui {

// An icon of the interface: ":/icons/<name>.svg" (lucide, drawn with `currentColor`) in the
// palette's text colour, so it follows light and dark themes; `color` overrides that.
// A missing icon gives an empty QIcon and a warning in the log.
QIcon uiIcon(QStringView name, const QColor& color = QColor());

} // namespace tagsmith::ui
