#pragma once

class QWidget;

namespace tagsmith::ui {

// Screen pixels a millimetre at 100 % zoom: a label or a sheet shown at its true size, from
// the logical dots per inch Qt gives the widget's screen (96 on most desktops).
double screenPixelsPerMm(const QWidget& widget);

} // namespace tagsmith::ui
