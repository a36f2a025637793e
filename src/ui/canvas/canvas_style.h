#pragma once

#include <QColor>

namespace tagsmith::ui {

// The designer's overlay colours. They sit on the label, which is white whatever the theme,
// so they are fixed rather than taken from the palette.
inline QColor canvasSelectionColor()
{
    return QColor(0x3b, 0x82, 0xf6);
}
inline QColor canvasGuideColor()
{
    return QColor(0xef, 0x44, 0x44);
}
inline QColor canvasDeleteColor()
{
    return QColor(0xef, 0x44, 0x44);
}
inline QColor unsavedDotColor()
{
    return QColor(0xea, 0xb3, 0x08);
}
inline QColor syncedDotColor()
{
    return QColor(0x22, 0xc5, 0x5e);
}
inline QColor notSavedColor()
{
    return QColor(0xdc, 0x26, 0x26);
}

} // namespace tagsmith::ui
