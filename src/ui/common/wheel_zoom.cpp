#include "ui/common/wheel_zoom.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace tagsmith::ui {

namespace {

constexpr int kNotch = 120; // eighths of a degree

// Where a point of the viewport lies in the content, as a fraction of the content's extent.
double contentFraction(const QScrollBar* bar, double at, int viewportExtent)
{
    const double extent = bar->maximum() - bar->minimum() + viewportExtent;
    return extent > 0 ? (bar->value() - bar->minimum() + at) / extent : 0.5;
}

void scrollTo(QScrollBar* bar, double fraction, double at, int viewportExtent)
{
    const double extent = bar->maximum() - bar->minimum() + viewportExtent;
    bar->setValue(bar->minimum() + qRound(fraction * extent - at));
}

} // namespace

WheelZoom::WheelZoom(QAbstractScrollArea* area, std::function<bool(int)> zoomBy)
    : QObject(area), m_area(area), m_zoomBy(std::move(zoomBy))
{
    area->viewport()->installEventFilter(this);
}

bool WheelZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || watched != m_area->viewport())
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return QObject::eventFilter(watched, event);
    m_remainder += wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
    const int steps = m_remainder / kNotch;
    m_remainder -= steps * kNotch;
    if (steps == 0)
        return true;
    const QPointF at = wheel->position();
    const QSize viewport = m_area->viewport()->size();
    const double fx = contentFraction(m_area->horizontalScrollBar(), at.x(), viewport.width());
    const double fy = contentFraction(m_area->verticalScrollBar(), at.y(), viewport.height());
    if (!m_zoomBy(steps))
        return true;
    // The content takes its new size now, so that the same point can be put under the pointer:
    // the zoomed widget's layout, then its parent's, then the scroll area's scroll bars.
    for (int round = 0; round < 3; ++round)
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    scrollTo(m_area->horizontalScrollBar(), fx, at.x(), viewport.width());
    scrollTo(m_area->verticalScrollBar(), fy, at.y(), viewport.height());
    return true;
}

} // namespace tagsmith::ui
