#pragma once

#include <QRectF>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace tagsmith {

// How each printed slot is marked for cutting.
enum class CutLineStyle {
    Corner, // short solid strokes along the edges at each corner
    Full,   // the whole slot outline, dashed
    None,
};

// "corner", "full" or "none"; anything else is not a style.
std::optional<CutLineStyle> cutLineStyleFromText(std::string_view text);
std::string cutLineStyleText(CutLineStyle style);

inline constexpr double kCutMarkLengthMm = 5.0;
inline constexpr double kCutLineWidthMm = 0.05;
inline constexpr double kCutLineDashMm = 1.0;

// A slot's edge: its inscribed ellipse, else its rectangle, the corners rounded to
// `cornerRadius` millimetres (0: square).
struct SlotShape {
    bool round = false;
    double cornerRadius = 0;
};

// The slot's edge with the painter's pen and brush.
void drawSlotOutline(QPainter& painter, const QRectF& slotMm, const SlotShape& shape);

// Draws the cut lines of the given slots, all in one go (a PDF gets one pen for a page's marks
// instead of one for each label); the painter's logical unit is the millimetre. Round
// slots get the dashed inscribed ellipse whatever the style (unless None); full lines follow
// the slot's edge, rounded corners too, while corner marks stay on the square corner. With
// `atLeastOnePixel` (screen images) a line thinner than a device pixel is drawn one pixel
// wide, as PDF viewers show hairlines; at 0.05 mm it would otherwise fade to nothing at
// screen sizes. Leaves the painter's pen and brush as it found them.
void drawCutLines(QPainter& painter, const std::vector<QRectF>& slotsMm, CutLineStyle style,
                  const SlotShape& shape, bool atLeastOnePixel = false);

} // namespace tagsmith
