#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tagsmith {

inline constexpr double kLineHeightFactor = 1.15;
inline constexpr double kFirstBaselineFactor = 0.8;

// Breaks a value into the lines drawn in a box `maxWidth` wide (in the font's units): line
// breaks are kept, each paragraph is wrapped greedily at spaces, and a word wider than the
// box is broken between characters, its first part filling the rest of the current line.
QStringList wrapText(const QString& value, const QFont& font, double maxWidth);

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

HorizontalAlign horizontalAlignFrom(const std::string& textAlign);
VerticalAlign verticalAlignFrom(const std::string& verticalAlign);

// Where the lines of a text block sit in a box (millimetres).
struct TextBlockLayout {
    QStringList lines;
    double fontSizeMm = 0;
    double firstBaselineMm = 0; // from the box top
    double lineHeightMm = 0;
};

// Lays out `value` in `box` with `font` (a labelFont of `fontSizeMm`): lines 1.15 x the size
// apart, the first baseline 0.8 x the size below the top of the block, the block placed by
// `vertical`.
TextBlockLayout layoutTextBlock(const QString& value, const QFont& font, double fontSizeMm,
                                const QRectF& boxMm, VerticalAlign vertical);

// Draws a laid-out block; each line is aligned to the box's left edge, centre or right edge.
// The painter's state is left as it was.
void drawTextBlock(QPainter& painter, const TextBlockLayout& layout, const QFont& font, const QColor& color,
                   const QRectF& boxMm, HorizontalAlign horizontal);

// One run of text at a baseline point (millimetres), aligned on that point.
void drawTextRun(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                 const QPointF& baselineMm, HorizontalAlign align);

} // namespace tagsmith
