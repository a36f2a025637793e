#include "render/text_fit.h"

#include "render/label_fonts.h"
#include "render/line_breaks.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tagsmith {

namespace {

// Fitted texts kept for reuse: a sheet's labels, the canvas and the preview ask again.
constexpr int kCachedFits = 4096;
constexpr std::size_t kCacheParts = 16;
constexpr double kHeightSlack = 1e-6;
const QString kEllipsis = QString(QChar(0x2026));

// The text measured once at its own size: its paragraphs ready to break at any width, and the
// font's vertical metrics. Every other size is this one scaled.
class MeasuredText {
public:
    explicit MeasuredText(const TextFitRequest& request)
        : m_request(request), m_font(fontAt(request.fontSizePt)),
          m_boxWidth(request.boxMm.width() * kTextUnitsPerMm),
          m_boxHeight(request.boxMm.height() * kTextUnitsPerMm)
    {
        m_text = request.text;
        if (m_text.size() > kFittedTextChars) {
            m_text.truncate(kFittedTextChars);
            if (m_text.back().isHighSurrogate())
                m_text.chop(1);
            m_cut = true;
        }
        const QFontMetricsF metrics(m_font);
        m_lineSpacing = metrics.lineSpacing();
        m_ascent = metrics.ascent();
        m_leading = metrics.leading();
    }

    QFont fontAt(double sizePt) const
    {
        return textFont(m_request.family, sizePt, m_request.bold, m_request.italic);
    }

    // How much larger a font of `sizePt` is than the measured one: its units are the same
    // hundredths of a millimetre, so the scale is the ratio of their sizes as drawn.
    double scaleAt(double sizePt) const
    {
        return double(textUnitsForFontSize(sizePt / kPointsPerMm)) / m_font.pixelSize();
    }

    // The lines the box holds at `scale`: its height's worth, at most the line limit, at least one.
    qsizetype lineRoomAt(double scale) const
    {
        const auto byHeight = qsizetype(std::floor(m_boxHeight / (m_lineSpacing * scale) + kHeightSlack));
        const int limit = m_request.rule.maxLines;
        return limit > 0 ? std::min<qsizetype>(limit, byHeight) : byHeight;
    }

    struct Lines {
        QStringList lines;
        double widest = 0; // font units of the measured size
        bool more = false; // the text goes on past the last line
    };

    // The whole text on one line at its own size, measured as it is drawn: most label texts,
    // which then need no breaking.
    std::optional<Lines> oneLine() const
    {
        if (m_cut || lineRoomAt(1) < 1 || m_text.contains(u'\n') || m_text.contains(u'\r'))
            return std::nullopt;
        QString line = withoutTrailingSpaces(m_text);
        const double advance = textAdvance(line, m_font);
        if (advance > m_boxWidth)
            return std::nullopt;
        return Lines{{std::move(line)}, advance, false};
    }

    // The text's first `maxLines` lines at `scale`.
    Lines linesAt(double scale, qsizetype maxLines) const
    {
        if (m_paragraphs.empty())
            forEachParagraph(m_text, [&](QStringView paragraph) {
                m_paragraphs.emplace_back(paragraph.toString(), m_font);
                return true;
            });
        Lines out;
        const double width = m_boxWidth / scale;
        for (const ParagraphBreaker& paragraph : m_paragraphs) {
            const qsizetype room = maxLines - out.lines.size();
            if (room <= 0) {
                out.more = true;
                return out;
            }
            // One line more than there is room for tells whether the paragraph goes on.
            const auto spans = paragraph.lines(width, room + 1);
            for (const LineSpan& span : spans) {
                if (out.lines.size() >= maxLines) {
                    out.more = true;
                    return out;
                }
                out.lines.append(withoutTrailingSpaces(paragraph.text().sliced(span.start, span.length)));
                out.widest = std::max(out.widest, span.width);
            }
        }
        out.more = m_cut;
        return out;
    }

    // Whether the whole text fits the box at `sizePt`.
    bool fitsAt(double sizePt) const
    {
        if (m_cut)
            return false;
        const double scale = scaleAt(sizePt);
        const qsizetype room = lineRoomAt(scale);
        if (room < 1)
            return false;
        const Lines lines = linesAt(scale, room);
        return !lines.more && lines.widest * scale <= m_boxWidth + kHeightSlack;
    }

    // The text laid out at `sizePt`, from its lines there (all of them, up to the most a box
    // lays out).
    FittedText layOutAt(double sizePt, Lines all) const;
    FittedText layOutAt(double sizePt) const
    {
        return layOutAt(sizePt, linesAt(scaleAt(sizePt), kMaxLaidOutLines));
    }

private:
    QString ellipsized(const QString& line, const QFont& font) const;

    const TextFitRequest& m_request;
    QFont m_font;
    double m_boxWidth;  // text units
    double m_boxHeight; // text units
    QString m_text;
    mutable std::vector<ParagraphBreaker> m_paragraphs; // broken when first asked for
    bool m_cut = false;
    double m_lineSpacing = 0;
    double m_ascent = 0;
    double m_leading = 0;
};

// The last shown line with "…" at its end, graphemes taken off its end until it fits.
QString MeasuredText::ellipsized(const QString& line, const QFont& font) const
{
    const auto fits = [&](const QString& text) { return textAdvance(text + kEllipsis, font) <= m_boxWidth; };
    if (fits(line))
        return line + kEllipsis;
    std::vector<qsizetype> ends; // grapheme ends before the line's end, shortest first
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    while (graphemes.toNextBoundary() != -1 && graphemes.position() < line.size())
        ends.push_back(graphemes.position());
    // The longest start that fits, found by halving: a shorter start is never wider.
    std::size_t low = 0, high = ends.size(); // ends[0, low) fit; ends[high, ...) do not
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (fits(withoutTrailingSpaces(line.first(ends[middle]))))
            low = middle + 1;
        else
            high = middle;
    }
    return low == 0 ? kEllipsis : withoutTrailingSpaces(line.first(ends[low - 1])) + kEllipsis;
}

FittedText MeasuredText::layOutAt(double sizePt, Lines all) const
{
    FittedText fitted;
    fitted.fontSizePt = sizePt;
    const double scale = scaleAt(sizePt);
    const qsizetype room = std::max<qsizetype>(1, lineRoomAt(scale));
    const qsizetype total = all.lines.size();
    const double lineHeight = m_lineSpacing * scale;
    fitted.overflowMm = std::max({0.0, (double(total) * lineHeight - m_boxHeight) / kTextUnitsPerMm,
                                  (all.widest * scale - m_boxWidth) / kTextUnitsPerMm});
    const bool hidden = total > room || all.more;
    fitted.hiddenLines = int(std::max<qsizetype>(0, total - room)) + (all.more ? 1 : 0);
    fitted.fits = !hidden && fitted.overflowMm <= 0;
    if (all.lines.size() > room)
        all.lines.resize(room);
    if (hidden && m_request.rule.ellipsis && !all.lines.isEmpty()) {
        all.lines.back() = ellipsized(all.lines.back(), fontAt(sizePt));
        fitted.ellipsized = true;
    }

    TextBlockLayout& block = fitted.block;
    block.fontSizeMm = m_font.pixelSize() * scale / kTextUnitsPerMm;
    block.lineHeightMm = lineHeight / kTextUnitsPerMm;
    block.lines = std::move(all.lines);
    const double boxHeightMm = m_request.boxMm.height();
    const double blockHeightMm = double(block.lines.size()) * block.lineHeightMm;
    double topMm = 0;
    if (m_request.vertical == VerticalAlign::Middle)
        topMm = (boxHeightMm - blockHeightMm) / 2;
    else if (m_request.vertical == VerticalAlign::Bottom)
        topMm = boxHeightMm - blockHeightMm;
    // Half the line gap above each line, as below it.
    block.firstBaselineMm = topMm + (m_leading / 2 + m_ascent) * scale / kTextUnitsPerMm;
    return fitted;
}

// The text at its own size when it fits there on one line: most label texts, cheaper to see
// than to look up.
std::optional<FittedText> onOneLine(const MeasuredText& text, const TextFitRequest& request)
{
    if (request.sizePt && *request.sizePt != request.fontSizePt)
        return std::nullopt;
    auto line = text.oneLine();
    if (!line)
        return std::nullopt;
    return text.layOutAt(request.fontSizePt, std::move(*line));
}

FittedText computeFit(const MeasuredText& text, const TextFitRequest& request)
{
    const double size = request.fontSizePt;
    if (request.sizePt)
        return text.layOutAt(*request.sizePt);
    const double minimum = request.rule.shrink ? std::min(request.rule.minFontSizePt, size) : size;
    // The ladder: size - i * step for i in [0, steps].
    const auto steps = std::size_t(std::floor((size - minimum) / kFitStepPt + 1e-9));
    const auto sizeAt = [&](std::size_t i) { return size - double(i) * kFitStepPt; };
    // Most texts fit at their own size: asked first. Smaller sizes fit at least as well, so
    // the first step that fits is found by halving.
    if (text.fitsAt(size))
        return text.layOutAt(size);
    if (steps == 0 || !text.fitsAt(sizeAt(steps)))
        return text.layOutAt(minimum);
    std::size_t low = 0, high = steps; // low does not fit, high does
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        (text.fitsAt(sizeAt(middle)) ? high : low) = middle;
    }
    return text.layOutAt(sizeAt(high));
}

struct FitKey {
    QString text;
    std::string family;
    bool bold;
    bool italic;
    double fontSizePt;
    double boxWidth;
    double boxHeight;
    int vertical;
    bool shrink;
    double minFontSizePt;
    int maxLines;
    bool ellipsis;
    double sizePt; // NaN: chosen

    explicit FitKey(const TextFitRequest& r)
        : text(r.text), family(r.family), bold(r.bold), italic(r.italic), fontSizePt(r.fontSizePt),
          boxWidth(r.boxMm.width()), boxHeight(r.boxMm.height()), vertical(int(r.vertical)),
          shrink(r.rule.shrink), minFontSizePt(r.rule.minFontSizePt), maxLines(r.rule.maxLines),
          ellipsis(r.rule.ellipsis), sizePt(r.sizePt.value_or(-1))
    {
    }
    bool operator==(const FitKey&) const = default;
};

size_t qHash(const FitKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, QByteArrayView(key.family.data(), qsizetype(key.family.size())),
                      key.bold, key.italic, key.fontSizePt, key.boxWidth, key.boxHeight, key.vertical,
                      key.shrink, key.minFontSizePt, key.maxLines, key.ellipsis, key.sizePt);
}

} // namespace

TextFitRule textFitRuleOf(const ElementStyle& style)
{
    TextFitRule rule;
    const double size = fontSizeOf(style);
    rule.shrink = style.fit() == "shrink";
    const auto minimum = style.minFontSize();
    rule.minFontSizePt = std::min(
        size, minimum && *minimum > 0 ? *minimum : std::max(kSmallestDefaultMinFontSizePt, size / 2));
    const double lines = style.maxLines();
    rule.maxLines = std::isfinite(lines) && lines >= 1 ? int(std::min(lines, double(kMaxLaidOutLines))) : 0;
    rule.ellipsis = style.overflow() == "ellipsis";
    rule.group = style.fitGroup();
    return rule;
}

bool isFittedText(const TextFitRule& rule)
{
    return rule.shrink || rule.maxLines > 0 || rule.ellipsis;
}

double fontSizeOf(const ElementStyle& style)
{
    return style.fontSize().value_or(12);
}

QFont textFont(const std::string& family, double sizePt, bool bold, bool italic)
{
    return labelFont(family, sizePt / kPointsPerMm, bold, italic);
}

QString fittedTextStart(const std::string& value)
{
    // Every character takes at most four bytes, so this many bytes hold more characters than
    // are measured whenever the value has more.
    constexpr std::size_t kBytes = 4 * std::size_t(kFittedTextChars) + 4;
    std::size_t cut = std::min(value.size(), kBytes);
    while (cut < value.size() && cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(value.data(), qsizetype(cut));
}

FittedText fitText(const TextFitRequest& request)
{
    const MeasuredText text(request);
    if (auto fitted = onOneLine(text, request))
        return std::move(*fitted);
    // In parts, each with its own lock: the export fits texts on every core at once.
    struct Part {
        QMutex mutex;
        QCache<FitKey, FittedText> fits{kCachedFits / kCacheParts};
    };
    static Part parts[kCacheParts];
    FitKey key(request);
    Part& part = parts[qHash(key) % kCacheParts];
    {
        const QMutexLocker lock(&part.mutex);
        if (const FittedText* known = part.fits.object(key))
            return *known;
    }
    FittedText fitted = computeFit(text, request);
    const QMutexLocker lock(&part.mutex);
    part.fits.insert(std::move(key), new FittedText(fitted));
    return fitted;
}

} // namespace tagsmith
