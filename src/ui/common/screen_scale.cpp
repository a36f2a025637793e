/*
 * Divides a widget's horizontal logical dots per inch by 25.4: 96 gives about 3.78.
 */
#include "ui/common/screen_scale.h"

#include <QWidget>

namespace tagsmith::ui {

double screenPixelsPerMm(const QWidget& widget)
{
    constexpr double kMmPerInch = 25.4;
    const int dpi = widget.logicalDpiX();
    return (dpi > 0 ? dpi : 96) / kMmPerInch;
}

} // namespace tagsmith::ui
