#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace tagsmith {
class LocalSettings;
}

namespace tagsmith::ui {

// Where the window stands: the first time at 1440 × 900 or the screen's free area, whichever
// is smaller; later where the user left it (size, position, maximised), pulled back onto a
// screen when that screen is gone. The minimum is 1024 × 700, less where the screen is smaller.

inline constexpr const char* kWindowPlacementSettingKey = "window_placement_v1";
inline constexpr QSize kFirstWindowSize{1440, 900};
inline constexpr QSize kMinimumWindowSize{1024, 700};

// The size of the first start on a screen whose free area (without panels and docks) is this.
QSize firstWindowSize(const QRect& available);
// The smallest the window may be made on that screen.
QSize minimumWindowSize(const QRect& available);

// Gives the window its minimum and its place (from the settings when they hold one). Call
// before the window is first shown.
void placeWindow(QWidget* window, LocalSettings* settings);
// Keeps the window's size, position and maximised state for the next start.
void rememberWindowPlacement(const QWidget* window, LocalSettings* settings);
// The minimum follows the screen the window is on (a move to a smaller screen lowers it).
void fitMinimumToScreen(QWidget* window);

} // namespace tagsmith::ui
