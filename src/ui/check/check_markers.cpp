/*
 * Turns check findings into small severity discs drawn over elements, with the colours and the
 * icon that go with them. checkMarkers reduces a list of findings to one marker per element that
 * has an outline; paintCheckMarkers draws such a list and checkMarkerAt finds the disc under a
 * point in it. Nothing is kept between calls, so the caller holds the markers and has to rebuild
 * them when the findings or the outlines change.
 */
#include "ui/check/check_markers.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <map>

namespace tagsmith::ui {

namespace {

// Makes severities comparable without relying on the order of the enum's values; anything but an
// error or a warning ranks lowest.
int rank(CheckSeverity severity)
{
    return severity == CheckSeverity::Error ? 2 : severity == CheckSeverity::Warning ? 1 : 0;
}

// A finding's line in a tooltip: "B3: Expected check digit 1".
QString lineOf(const CheckFinding& finding, const Translations& translations)
{
    const auto id = checkRuleId(finding.rule);
    return QString::fromLatin1(id.data(), qsizetype(id.size())) + QStringLiteral(": ") +
           formatMessageText(finding.message, translations);
}

} // namespace

QColor checkSeverityColour(CheckSeverity severity)
{
    switch (severity) {
    case CheckSeverity::Error:
        return QColor(0xdc, 0x26, 0x26);
    case CheckSeverity::Warning:
        return QColor(0xd9, 0x77, 0x06);
    case CheckSeverity::Info:
        break;
    }
    return QColor(0x25, 0x63, 0xeb);
}

QIcon checkSeverityIcon(CheckSeverity severity)
{
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(checkSeverityColour(severity));
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return QIcon(dot);
}

std::vector<CheckMarker> checkMarkers(const std::vector<const CheckFinding*>& findings,
                                      const std::function<std::optional<QPolygonF>(int element)>& outlineOf,
                                      const Translations& translations)
{
    std::map<int, CheckMarker> byElement;
    for (const CheckFinding* finding : findings) {
        if (finding->element < 0)
            continue;
        auto [at, added] = byElement.try_emplace(finding->element);
        CheckMarker& marker = at->second;
        if (added) {
            const auto outline = outlineOf(finding->element);
            // Point 3 is read below, so an outline needs at least four points. The entry
            // try_emplace made is taken out again, or a blank marker would be returned for an
            // element that is not shown.
            if (!outline || outline->size() < 4) {
                byElement.erase(at);
                continue;
            }
            // Centres the disc on the corner: with a size of 14, a corner at (100, 50) gives a
            // rect from (93, 43) to (107, 57).
            const QPointF corner = (*outline)[3];
            marker.rect = QRectF(corner.x() - kCheckMarkerSize / 2, corner.y() - kCheckMarkerSize / 2,
                                 kCheckMarkerSize, kCheckMarkerSize);
            marker.severity = finding->severity();
            marker.element = finding->element;
        } else if (rank(finding->severity()) > rank(marker.severity)) {
            marker.severity = finding->severity();
        }
        // Whole lines are compared, so a message that is merely part of a longer one is still
        // added, while an exact repeat is dropped.
        const QString line = lineOf(*finding, translations);
        if (!marker.tooltip.split(QLatin1Char('\n')).contains(line))
            marker.tooltip += (marker.tooltip.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
    std::vector<CheckMarker> markers;
    for (auto& [element, marker] : byElement)
        markers.push_back(std::move(marker));
    return markers;
}

void paintCheckMarkers(QPainter& painter, const std::vector<CheckMarker>& markers)
{
    if (markers.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(int(kCheckMarkerSize * 0.75));
    font.setBold(true);
    painter.setFont(font);
    for (const CheckMarker& marker : markers) {
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(checkSeverityColour(marker.severity));
        painter.drawEllipse(marker.rect);
        painter.setPen(Qt::white);
        painter.drawText(marker.rect, Qt::AlignCenter,
                         marker.severity == CheckSeverity::Info ? QStringLiteral("i") : QStringLiteral("!"));
    }
    painter.restore();
}

// Accepts points up to 2 pixels outside the disc's rect. The pointer goes into the caller's vector
// and holds only while that vector is unchanged.
const CheckMarker* checkMarkerAt(const std::vector<CheckMarker>& markers, QPointF point)
{
    for (const CheckMarker& marker : markers)
        if (marker.rect.adjusted(-2, -2, 2, 2).contains(point))
            return &marker;
    return nullptr;
}

} // namespace tagsmith::ui
