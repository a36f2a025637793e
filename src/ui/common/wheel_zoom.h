#pragma once

#include <QObject>

#include <functional>

class QAbstractScrollArea;

namespace tagsmith::ui {

// Ctrl and the mouse wheel zoom a scroll area's content as document programs do: each notch
// one zoom step, the point under the pointer staying where it is. Without Ctrl the wheel
// scrolls as ever.
class WheelZoom : public QObject {
public:
    // `zoomBy(steps)` zooms in (steps > 0) or out by whole steps; false when nothing changed
    // (the zoom is at its limit).
    WheelZoom(QAbstractScrollArea* area, std::function<bool(int steps)> zoomBy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractScrollArea* m_area;
    std::function<bool(int)> m_zoomBy;
    int m_remainder = 0; // eighths of a degree not yet a whole notch (touchpads send fractions)
};

} // namespace tagsmith::ui
