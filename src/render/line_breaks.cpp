#include "render/line_breaks.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <optional>
#include <utility>

namespace tagsmith {

namespace {

// Widths are compared with this much slack (font units), so that a line measured to fit
// exactly is not refused for a rounding of its sum.
constexpr double kWidthSlack = 1e-6;

bool holdsRightToLeft(const QString& text)
{
    for (const char32_t c : QStringView(text).toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Where the text of a line ending at `end` ends: its trailing spaces hang.
qsizetype contentEndOf(const QString& text, qsizetype from, qsizetype end)
{
    while (end > from && text.at(end - 1).isSpace())
        --end;
    return end;
}

} // namespace

ParagraphBreaker::ParagraphBreaker(const QString& text, const QFont& font)
    : m_text(text), m_layout(std::make_unique<QTextLayout>(text, font)), m_rightToLeft(holdsRightToLeft(text))
{
    if (m_rightToLeft)
        return;
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    m_layout->createLine();
    m_layout->endLayout();
    if (const QList<QGlyphRun> runs = m_layout->glyphRuns(); !runs.isEmpty())
        m_rawFont = runs.front().rawFont();
    m_graphemeStart.assign(std::size_t(m_text.size()) + 1, false);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, m_text);
    for (qsizetype at = 0; at != -1; at = graphemes.toNextBoundary())
        m_graphemeStart[std::size_t(at)] = true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_text);
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end <= 0)
            continue;
        Opportunity o;
        o.end = end;
        o.contentEnd = contentEndOf(m_text, 0, end);
        o.contentX = lineEndX(o.contentEnd);
        o.startX = xAt(end);
        o.mandatory =
            finder.boundaryReasons().testFlag(QTextBoundaryFinder::MandatoryBreak) && end < m_text.size();
        m_opportunities.push_back(o);
    }
}

ParagraphBreaker::~ParagraphBreaker() = default;
ParagraphBreaker::ParagraphBreaker(ParagraphBreaker&&) noexcept = default;
ParagraphBreaker& ParagraphBreaker::operator=(ParagraphBreaker&&) noexcept = default;

double ParagraphBreaker::xAt(qsizetype position) const
{
    return m_layout->lineAt(0).cursorToX(int(position));
}

// Where a line ending at `position` ends when it is drawn on its own: in the paragraph its last
// glyph is kerned against the next one ("T" before a space is narrower), alone it is not.
double ParagraphBreaker::lineEndX(qsizetype position) const
{
    const double x = xAt(position);
    if (position <= 0 || position >= m_text.size() || !m_rawFont.isValid())
        return x;
    // Only a grapheme of one character has an advance of its own to compare with.
    qsizetype last = position - 1;
    if (last > 0 && m_text.at(last).isLowSurrogate() && m_text.at(last - 1).isHighSurrogate())
        --last;
    if (!m_graphemeStart[std::size_t(last)])
        return x;
    quint32 glyph = 0;
    int glyphs = 1;
    QPointF alone;
    if (!m_rawFont.glyphIndexesForChars(m_text.constData() + last, int(position - last), &glyph, &glyphs) ||
        glyphs != 1 || glyph == 0 || !m_rawFont.advancesForGlyphIndexes(&glyph, &alone, 1))
        return x;
    return x + (alone.x() - (x - xAt(last)));
}

LineSpan ParagraphBreaker::graphemeBreak(qsizetype start, double startX, qsizetype limit, double width) const
{
    LineSpan span{start, 0, 0};
    for (qsizetype end = start + 1; end <= limit; ++end) {
        if (!m_graphemeStart[std::size_t(end)])
            continue;
        const double reach = lineEndX(end) - startX;
        if (span.length > 0 && reach > width + kWidthSlack)
            break;
        span.length = end - start;
        span.width = reach;
    }
    return span;
}

std::vector<LineSpan> ParagraphBreaker::lines(double width, qsizetype maxLines) const
{
    if (maxLines <= 0)
        return {};
    if (m_text.isEmpty())
        return {LineSpan{}};
    return m_rightToLeft ? linesByQtLayout(width, maxLines) : linesLeftToRight(width, maxLines);
}

// Greedy breaking over the measured opportunities: each line ends at the last opportunity
// whose text still fits; a line whose first word does not fit takes that word's graphemes
// as far as they fit.
std::vector<LineSpan> ParagraphBreaker::linesLeftToRight(double width, qsizetype maxLines) const
{
    std::vector<LineSpan> lines;
    const qsizetype size = m_text.size();
    qsizetype start = 0;
    double startX = 0;
    std::size_t next = 0; // the first opportunity after `start`
    while (start < size && qsizetype(lines.size()) < maxLines) {
        std::optional<std::size_t> best;
        for (std::size_t i = next; i < m_opportunities.size(); ++i) {
            const Opportunity& o = m_opportunities[i];
            // A line of nothing but spaces is no place to end (spaces leading a paragraph).
            if (o.contentEnd > start) {
                if (o.contentX - startX > width + kWidthSlack)
                    break;
                best = i;
            }
            if (o.mandatory)
                break;
        }
        if (best) {
            const Opportunity& o = m_opportunities[*best];
            lines.push_back({start, o.end - start, o.contentX - startX});
            start = o.end;
            startX = o.startX;
            next = *best + 1;
            continue;
        }
        const qsizetype limit = next < m_opportunities.size() ? m_opportunities[next].end : size;
        const LineSpan part = graphemeBreak(start, startX, limit, width);
        lines.push_back(part);
        start += part.length;
        startX = xAt(start);
        while (next < m_opportunities.size() && m_opportunities[next].end <= start)
            ++next;
    }
    return lines;
}

// Right-to-left and mixed text is broken by Qt's own layout, which orders each line's runs:
// shaped again for every width asked, which only such text pays.
std::vector<LineSpan> ParagraphBreaker::linesByQtLayout(double width, qsizetype maxLines) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    std::vector<LineSpan> lines;
    m_layout->beginLayout();
    while (qsizetype(lines.size()) < maxLines) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.push_back({line.textStart(), line.textLength(), line.naturalTextWidth()});
    }
    m_layout->endLayout();
    return lines;
}

} // namespace tagsmith
