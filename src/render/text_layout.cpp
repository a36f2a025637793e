#include "render/text_layout.h"

#include "render/glyph_run_sink.h"
#include "render/label_fonts.h"

#include "core/recent_values.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tagsmith {

namespace {

constexpr qsizetype kWholeParagraphChars = 256;

// One line of text shaped: its glyphs with the baseline at y = 0 and the line starting at
// x = 0, its advance and the rectangle its ink covers (font units).
struct ShapedLine {
    QList<QGlyphRun> runs;
    QList<GlyphRunText> texts; // what each run stands for
    QList<QRectF> rules;       // underline, strike-through
    double advance = 0;
    QRectF ink;
};

// Lines under or through the text where Qt's own text drawing puts them: at the font's
// underline position, and a third of the ascent above the baseline. Qt draws a glyph run's
// own at the wrong place once the painter is scaled.
QList<QRectF> decorationRules(const QFont& font, double advance)
{
    QList<QRectF> rules;
    if (!font.underline() && !font.strikeOut())
        return rules;
    const QFontMetricsF metrics(font);
    const double thickness = metrics.lineWidth();
    const auto rule = [&](double y) { rules.append(QRectF(0, y - thickness / 2, advance, thickness)); };
    if (font.underline())
        rule(metrics.underlinePos());
    if (font.strikeOut())
        rule(-metrics.ascent() / 3);
    return rules;
}

// The rectangle a glyph's ink covers, asked of the font once per thread: the font engine
// loads the glyph's outline from the font file at every ask.
QRectF glyphInk(const QRawFont& font, quint32 glyph)
{
    constexpr std::size_t kFonts = 16;
    thread_local std::vector<std::pair<QRawFont, QHash<quint32, QRectF>>> fonts;
    auto known =
        std::find_if(fonts.begin(), fonts.end(), [&](const auto& entry) { return entry.first == font; });
    if (known == fonts.end()) {
        if (fonts.size() >= kFonts)
            fonts.clear();
        known = fonts.insert(fonts.end(), {font, {}});
    }
    auto ink = known->second.constFind(glyph);
    if (ink == known->second.constEnd())
        ink = known->second.insert(glyph, font.boundingRect(glyph));
    return *ink;
}

ShapedLine shapeLine(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // Keeps the glyphs of the layout for glyphRuns(), which would otherwise shape them again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedLine shaped;
    if (!line.isValid())
        return shaped;
    shaped.advance = line.horizontalAdvance();
    const QPointF origin(line.x(), line.y() + line.ascent());
    const QList<QGlyphRun> runs = line.glyphRuns();
    shaped.texts = glyphRunTexts(line, text, runs);
    for (QGlyphRun run : runs) {
        QList<QPointF> positions = run.positions();
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        for (qsizetype i = 0; i < positions.size(); ++i) {
            positions[i] -= origin;
            shaped.ink |= glyphInk(raw, glyphs[i]).translated(positions[i]);
        }
        run.setPositions(positions);
        run.setUnderline(false);
        run.setStrikeOut(false);
        shaped.runs.append(run);
    }
    shaped.rules = decorationRules(font, shaped.advance);
    for (const QRectF& rule : shaped.rules)
        shaped.ink |= rule;
    return shaped;
}

// The lines shaped last on this thread. A label's texts are measured while they are wrapped
// and shaped again to be drawn, and a sheet repeats the design's fixed texts on every label:
// shaping is the larger part of drawing a label, so each is shaped once.
const ShapedLine& shapedLine(const QString& text, const QFont& font)
{
    thread_local RecentValues<std::pair<QString, QFont>, ShapedLine, 32> recent;
    return recent.get({text, font}, [&] { return shapeLine(text, font); });
}

// Greedy wrapping of one text, line by line, that can stop after any line: a text of
// megabytes is looked at only as far as its lines are wanted.
class LineWrapper {
public:
    LineWrapper(const QFont& font, double maxWidth, qsizetype maxLines)
        : m_font(font), m_metrics(font), m_maxWidth(maxWidth), m_maxLines(maxLines)
    {
    }

    bool full() const { return m_lines.size() >= m_maxLines; }
    QStringList takeLines() { return std::move(m_lines); }

    void wrapParagraph(QStringView paragraph)
    {
        if (paragraph.isEmpty()) {
            m_lines.append(QString());
            return;
        }
        // Most label texts fit their box whole: one measurement instead of one per word. A
        // long paragraph is not measured whole, as only its start may be wanted.
        if (paragraph.size() <= kWholeParagraphChars &&
            shapedLine(paragraph.toString(), m_font).advance <= m_maxWidth) {
            m_lines.append(paragraph.toString());
            return;
        }
        QString current;
        bool started = false;
        qsizetype start = 0;
        while (!full()) {
            qsizetype end = paragraph.indexOf(QLatin1Char(' '), start);
            if (end < 0)
                end = paragraph.size();
            addWord(paragraph.sliced(start, end - start).toString(), current, started);
            if (end >= paragraph.size())
                break;
            start = end + 1;
        }
        if (!full())
            m_lines.append(current);
    }

private:
    bool fits(const QString& text) const { return m_metrics.horizontalAdvance(text) <= m_maxWidth; }

    void addWord(const QString& word, QString& current, bool& started)
    {
        const QString candidate = started ? current + QLatin1Char(' ') + word : word;
        if (fits(candidate)) {
            current = candidate;
            started = true;
            return;
        }
        if (started && fits(word)) {
            m_lines.append(current);
            current = word;
            return;
        }
        // A word wider than the box: break it between characters. Every line takes at
        // least one character, so a box narrower than one letter still ends.
        QString line = started ? current + QLatin1Char(' ') : QString();
        bool lineHasText = started;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
        qsizetype from = 0;
        while (finder.toNextBoundary() != -1) {
            const qsizetype to = finder.position();
            if (to <= from)
                continue;
            const QString g = word.sliced(from, to - from);
            from = to;
            if (lineHasText && !fits(line + g)) {
                m_lines.append(withoutTrailingSpaces(line));
                line.clear();
                if (full())
                    return;
            }
            line += g;
            lineHasText = true;
        }
        current = line;
        started = true;
    }

    QFont m_font;
    QFontMetricsF m_metrics;
    double m_maxWidth;
    qsizetype m_maxLines;
    QStringList m_lines;
};

} // namespace

void forEachParagraph(QStringView text, const std::function<bool(QStringView)>& paragraph)
{
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (!paragraph(text.sliced(start, end - start)) || end >= text.size())
            return;
        const bool crlf = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
        start = end + (crlf ? 2 : 1);
    }
}

QString withoutTrailingSpaces(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

WrappedText wrapTextLines(QStringView value, const QFont& font, double maxWidth, qsizetype maxLines)
{
    // One line more than asked tells whether the text goes on.
    LineWrapper wrapper(font, maxWidth, maxLines + 1);
    forEachParagraph(value, [&](QStringView paragraph) {
        wrapper.wrapParagraph(paragraph);
        return !wrapper.full();
    });
    WrappedText wrapped{wrapper.takeLines(), false};
    if (wrapped.lines.size() > maxLines) {
        wrapped.lines.resize(maxLines);
        wrapped.truncated = true;
    }
    return wrapped;
}

QStringList wrapText(const QString& value, const QFont& font, double maxWidth)
{
    return wrapTextLines(value, font, maxWidth, std::numeric_limits<qsizetype>::max() - 1).lines;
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
    layout.fontSizeMm = fontSizeMm;
    layout.lineHeightMm = fontSizeMm * kLineHeightFactor;
    // Only so many lines can show in the box; a block far taller than that is cut short
    // rather than wrapped whole (a cell of megabytes took a minute and gigabytes per label).
    const double boxLines = layout.lineHeightMm > 0 ? boxMm.height() / layout.lineHeightMm : 0;
    const auto shown = qsizetype(std::clamp(std::ceil(boxLines), 0.0, double(kMaxLaidOutLines))) + 1;
    auto wrapped = wrapTextLines(value, font, boxMm.width() * kTextUnitsPerMm, shown + kOverflowLines);
    layout.lines = std::move(wrapped.lines);
    if (wrapped.truncated) {
        // The text's start is what shows, whatever the vertical alignment.
        layout.lines.resize(std::min(layout.lines.size(), shown));
        layout.truncated = true;
        vertical = VerticalAlign::Top;
    }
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

namespace {

// Where a run of text starts (font units) for its alignment on a baseline point.
QPointF runOrigin(const ShapedLine& shaped, const QPointF& baselineMm, HorizontalAlign align)
{
    double x = baselineMm.x() * kTextUnitsPerMm;
    if (align == HorizontalAlign::Center)
        x -= shaped.advance / 2;
    else if (align == HorizontalAlign::Right)
        x -= shaped.advance;
    return QPointF(x, baselineMm.y() * kTextUnitsPerMm);
}

using PlacedLines = std::vector<std::pair<ShapedLine, QPointF>>;

// Draws shaped lines, each at its origin (font units). The transform is put back by hand
// rather than by save() and restore(): Qt's PDF writer writes the whole graphics state out
// again at every restore.
void drawShapedLines(QPainter& painter, const PlacedLines& lines, const QColor& color)
{
    const QTransform before = painter.transform();
    painter.scale(1 / kTextUnitsPerMm, 1 / kTextUnitsPerMm);
    painter.setPen(color);
    for (const auto& [shaped, origin] : lines) {
        for (qsizetype i = 0; i < shaped.runs.size(); ++i)
            drawGlyphRunOn(painter, origin, shaped.runs[i], &shaped.texts[i]);
        for (const QRectF& rule : shaped.rules)
            painter.fillRect(rule.translated(origin), color);
    }
    painter.setTransform(before);
}

} // namespace

void drawGlyphRunOn(QPainter& painter, const QPointF& origin, const QGlyphRun& run, const GlyphRunText* text)
{
    if (auto* sink = dynamic_cast<GlyphRunSink*>(painter.paintEngine())) {
        // QPainter hands its state to an engine only when it draws; the sink draws now.
        painter.paintEngine()->syncState();
        sink->drawGlyphRun(origin, run, text);
    } else {
        painter.drawGlyphRun(origin, run);
    }
}

double textAdvance(const QString& text, const QFont& font)
{
    return shapedLine(text, font).advance;
}

void drawTextRun(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                 const QPointF& baselineMm, HorizontalAlign align)
{
    if (text.isEmpty())
        return;
    const ShapedLine& shaped = shapedLine(text, font);
    drawShapedLines(painter, {{shaped, runOrigin(shaped, baselineMm, align)}}, color);
}

TextBlockLayout linesInsideBox(const TextBlockLayout& layout, const QRectF& boxMm)
{
    TextBlockLayout inside = layout;
    inside.lines.clear();
    // A line shows when any of its glyphs can reach into the box: from an em above its
    // baseline (accents over capitals) to half an em below (descenders).
    const double above = layout.fontSizeMm, below = layout.fontSizeMm / 2;
    double baseline = layout.firstBaselineMm;
    bool first = true;
    for (const QString& line : layout.lines) {
        if (baseline + below >= 0 && baseline - above <= boxMm.height()) {
            if (first)
                inside.firstBaselineMm = baseline;
            first = false;
            inside.lines.append(line);
        }
        baseline += layout.lineHeightMm;
    }
    return inside;
}

namespace {

// The lines of a block shaped and placed at their origins (font units). Copies: the recently
// shaped lines may be replaced while the block is shaped.
PlacedLines placeLines(const TextBlockLayout& layout, const QFont& font, const QRectF& boxMm,
                       HorizontalAlign horizontal)
{
    double anchor = boxMm.left();
    if (horizontal == HorizontalAlign::Center)
        anchor = boxMm.center().x();
    else if (horizontal == HorizontalAlign::Right)
        anchor = boxMm.right();
    PlacedLines lines;
    lines.reserve(size_t(layout.lines.size()));
    double baseline = boxMm.top() + layout.firstBaselineMm;
    for (const QString& line : layout.lines) {
        const ShapedLine& shaped = shapedLine(withoutTrailingSpaces(line), font);
        lines.emplace_back(shaped, runOrigin(shaped, QPointF(anchor, baseline), horizontal));
        baseline += layout.lineHeightMm;
    }
    return lines;
}

} // namespace

std::vector<QRectF> lineBoxes(const TextBlockLayout& layout, const QFont& font, const QRectF& boxMm,
                              HorizontalAlign horizontal)
{
    const QFontMetricsF metrics(font);
    std::vector<QRectF> boxes;
    for (const auto& [shaped, origin] : placeLines(layout, font, boxMm, horizontal))
        boxes.emplace_back(origin.x() / kTextUnitsPerMm, (origin.y() - metrics.ascent()) / kTextUnitsPerMm,
                           shaped.advance / kTextUnitsPerMm, metrics.height() / kTextUnitsPerMm);
    return boxes;
}

void drawTextBlock(QPainter& painter, const TextBlockLayout& layout, const QFont& font, const QColor& color,
                   const QRectF& boxMm, HorizontalAlign horizontal, bool clipToBox)
{
    const PlacedLines lines = placeLines(layout, font, boxMm, horizontal);
    const QRectF box(boxMm.topLeft() * kTextUnitsPerMm, boxMm.size() * kTextUnitsPerMm);
    bool inkInside = true;
    for (const auto& [shaped, origin] : lines) {
        const QRectF ink = shaped.ink.translated(origin);
        inkInside = inkInside && (ink.isEmpty() || box.contains(ink));
    }
    // Clipping costs a PDF the whole graphics state written out twice, so it is left out when
    // every glyph lies inside the box anyway.
    const bool clip = clipToBox && !inkInside;
    if (clip) {
        painter.save();
        painter.setClipRect(boxMm, Qt::IntersectClip);
    }
    drawShapedLines(painter, lines, color);
    if (clip)
        painter.restore();
}

} // namespace tagsmith
