#pragma once

#include "editor/label_checks.h"
#include "i18n/message_catalog.h"

#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QColor;
class QIcon;
class QPainter;

namespace tagsmith::ui {

// The small mark the canvas and the preview put on an element with a finding of the label
// they show: a red disc for an error, an amber one for a warning, blue for what is only told,
// with the findings' messages as its tooltip.
struct CheckMarker {
    QRectF rect; // widget coordinates
    CheckSeverity severity = CheckSeverity::Info;
    QString tooltip;
    int element = -1;
};

inline constexpr double kCheckMarkerSize = 14;

// Red for an error, amber for a warning, blue for what is only told; the icon is a disc of it.
QColor checkSeverityColour(CheckSeverity severity);
QIcon checkSeverityIcon(CheckSeverity severity);

// One marker per element with findings (the worst one's colour, every message a line), on the
// bottom-left corner of the element's outline as `outlineOf` gives it in widget coordinates
// (none: the element is not shown).
std::vector<CheckMarker> checkMarkers(const std::vector<const CheckFinding*>& findings,
                                      const std::function<std::optional<QPolygonF>(int element)>& outlineOf,
                                      const Translations& translations);

void paintCheckMarkers(QPainter& painter, const std::vector<CheckMarker>& markers);

// The marker under a point, or none.
const CheckMarker* checkMarkerAt(const std::vector<CheckMarker>& markers, QPointF point);

} // namespace tagsmith::ui
