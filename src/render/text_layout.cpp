#include "render/text_layout.h"

#include "render/label_fonts.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace tagsmith {

namespace {

// The grapheme clusters of a word, so a long word never breaks inside a character.
QStringList graphemes(const QString& word)
{
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            parts.append(word.mid(start, end - start));
        start = end;
    }
    return parts;
}

QString withoutTrailingSpaces(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

} // namespace

QStringList wrapText(const QString& value, const QFont& font, double maxWidth)
{
    const QFontMetricsF metrics(font);
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= maxWidth; };
    QStringList lines;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString& paragraph : value.split(lineBreak)) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QString current;
        bool started = false;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = started ? current + QLatin1Char(' ') + word : word;
            if (fits(candidate)) {
                current = candidate;
                started = true;
                continue;
            }
            if (started && fits(word)) {
                lines.append(current);
                current = word;
                continue;
            }
            // A word wider than the box: break it between characters. Every line takes at
            // least one character, so a box narrower than one letter still ends.
            QString line = started ? current + QLatin1Char(' ') : QString();
            bool lineHasText = started;
            for (const QString& g : graphemes(word)) {
                if (lineHasText && !fits(line + g)) {
                    lines.append(withoutTrailingSpaces(line));
                    line.clear();
                }
                line += g;
                lineHasText = true;
            }
            current = line;
            started = true;
        }
        lines.append(current);
    }
    return lines;
}

HorizontalAlign horizontalAlignFrom(const std::string& textAlign)
{
    if (textAlign == "center")
        return HorizontalAlign::Center;
    if (textAlign == "right")
        return HorizontalAlign::Right;
    return HorizontalAlign::Left;
}

VerticalAlign verticalAlignFrom(const std::string& verticalAlign)
{
    if (verticalAlign == "top")
        return VerticalAlign::Top;
    if (verticalAlign == "bottom")
        return VerticalAlign::Bottom;
    return VerticalAlign::Middle;
}

TextBlockLayout layoutTextBlock(const QString& value, const QFont& font, double fontSizeMm,
                                const QRectF& boxMm, VerticalAlign vertical)
{
    TextBlockLayout layout;
    layout.lines = wrapText(value, font, boxMm.width() * kTextUnitsPerMm);
    layout.fontSizeMm = fontSizeMm;
    layout.lineHeightMm = fontSizeMm * kLineHeightFactor;
    const double blockHeight = layout.lines.size() * layout.lineHeightMm;
    const double firstBaseline = kFirstBaselineFactor * fontSizeMm;
    switch (vertical) {
    case VerticalAlign::Top:
        layout.firstBaselineMm = firstBaseline;
        break;
    case VerticalAlign::Bottom:
        layout.firstBaselineMm = boxMm.height() - blockHeight + firstBaseline;
        break;
    case VerticalAlign::Middle:
        layout.firstBaselineMm = (boxMm.height() - blockHeight) / 2 + firstBaseline;
        break;
    }
    return layout;
}

void drawTextRun(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                 const QPointF& baselineMm, HorizontalAlign align)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.scale(1 / kTextUnitsPerMm, 1 / kTextUnitsPerMm);
    painter.setFont(font);
    painter.setPen(color);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    double x = baselineMm.x() * kTextUnitsPerMm;
    if (align == HorizontalAlign::Center)
        x -= width / 2;
    else if (align == HorizontalAlign::Right)
        x -= width;
    painter.drawText(QPointF(x, baselineMm.y() * kTextUnitsPerMm), text);
    painter.restore();
}

void drawTextBlock(QPainter& painter, const TextBlockLayout& layout, const QFont& font, const QColor& color,
                   const QRectF& boxMm, HorizontalAlign horizontal)
{
    double anchor = boxMm.left();
    if (horizontal == HorizontalAlign::Center)
        anchor = boxMm.center().x();
    else if (horizontal == HorizontalAlign::Right)
        anchor = boxMm.right();
    double baseline = boxMm.top() + layout.firstBaselineMm;
    for (const QString& line : layout.lines) {
        drawTextRun(painter, withoutTrailingSpaces(line), font, color, QPointF(anchor, baseline), horizontal);
        baseline += layout.lineHeightMm;
    }
}

} // namespace tagsmith
