#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tagsmith {

inline constexpr double kLineHeightFactor = 1.15;
inline constexpr double kFirstBaselineFactor = 0.8;
// A block is laid out whole while it overflows its box by at most this many lines, so a
// centred or bottom-aligned text that is a little too long shows its middle or end as it
// should; beyond that only the lines at the top of the box are laid out.
inline constexpr qsizetype kOverflowLines = 200;
// Lines of one box, however tall, against absurd sizes.
inline constexpr qsizetype kMaxLaidOutLines = 10000;

// Calls `paragraph` with each paragraph of `text` (split at line feeds, CR LF and CRs; an empty
// one between two breaks, and after a last break) until it returns false.
void forEachParagraph(QStringView text, const std::function<bool(QStringView)>& paragraph);

QString withoutTrailingSpaces(QString line);

// Breaks a value into the lines drawn in a box `maxWidth` wide (in the font's units): line
// breaks are kept, each paragraph is wrapped greedily at spaces, and a word wider than the
// box is broken between characters, its first part filling the rest of the current line.
QStringList wrapText(const QString& value, const QFont& font, double maxWidth);

struct WrappedText {
    QStringList lines;
    bool truncated = false; // the text goes on beyond the last line
};

// The same, stopping after `maxLines` lines: the rest of the text is not looked at.
WrappedText wrapTextLines(QStringView value, const QFont& font, double maxWidth, qsizetype maxLines);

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
    bool truncated = false; // more text than kOverflowLines beyond the box: only its start
};

// Lays out `value` in `box` with `font` (a labelFont of `fontSizeMm`): lines 1.15 x the size
// apart, the first baseline 0.8 x the size below the top of the block, the block placed by
// `vertical`. A text overflowing the box by more than kOverflowLines is laid out only as far
// as the box shows it, from the top.
TextBlockLayout layoutTextBlock(const QString& value, const QFont& font, double fontSizeMm,
                                const QRectF& boxMm, VerticalAlign vertical);

// The lines of a block that reach into its box (with the first baseline moved to the first
// of them): what a drawing clipped to the box shows. The PDF then carries no hidden text.
TextBlockLayout linesInsideBox(const TextBlockLayout& layout, const QRectF& boxMm);

// Draws a laid-out block; each line is aligned to the box's left edge, centre or right edge.
// With `clipToBox`, the block is clipped to the box when some glyph would reach outside it.
// The painter keeps its transform and clip; its pen becomes the text's colour.
void drawTextBlock(QPainter& painter, const TextBlockLayout& layout, const QFont& font, const QColor& color,
                   const QRectF& boxMm, HorizontalAlign horizontal, bool clipToBox);

// Where drawTextBlock puts each line (millimetres): as wide as its advance, from the font's
// ascent above its baseline to its descent below.
std::vector<QRectF> lineBoxes(const TextBlockLayout& layout, const QFont& font, const QRectF& boxMm,
                              HorizontalAlign horizontal);

// The advance of `text` drawn as one line with `font` (its units), as drawTextBlock draws it.
double textAdvance(const QString& text, const QFont& font);

// One run of text at a baseline point (millimetres), aligned on that point. The painter keeps
// its transform; its pen becomes the text's colour.
void drawTextRun(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                 const QPointF& baselineMm, HorizontalAlign align);

} // namespace tagsmith
