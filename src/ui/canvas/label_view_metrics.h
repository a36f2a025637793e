#pragma once

// The label view's screen measures, in pixels, shared by its painting, overlay and input code.

namespace tagsmith::ui {

inline constexpr int kRulerSize = 20;
inline constexpr int kRulerGap = 4;
inline constexpr int kPad = 24;
inline constexpr int kLeading = kPad + kRulerSize + kRulerGap;
inline constexpr double kHandleSize = 10;
inline constexpr double kDeleteSize = 18;
inline constexpr double kRotateHandleSize = 12;
// How far above the element's top edge the rotate handle sits.
inline constexpr double kRotateHandleDistance = 22;
// How far the selection's outline, handles and button reach beyond the element's bounds.
inline constexpr int kOverlayReach = int(kRotateHandleDistance + kRotateHandleSize) + 2;
// A press that moves less than this far is a click, not a rubber band.
inline constexpr double kBandThreshold = 3;

} // namespace tagsmith::ui
