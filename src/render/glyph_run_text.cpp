#include "render/glyph_run_text.h"

#include <QRawFont>
#include <QTextLine>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace tagsmith {

namespace {

// Lines longer than this are not asked character by character; the line's whole text is
// then said once for all its glyphs (still searchable, only not selectable in parts).
constexpr qsizetype kMaxProbedCharacters = 512;
// The same glyph laid out twice lands on the same position; this only absorbs rounding.
constexpr double kSamePosition = 0.01;

using Range = QPair<qsizetype, qsizetype>;

// Glyphs as the font's character map gives them, one for each character: shaping changed
// nothing, so each glyph stands for its own character.
std::optional<QList<GlyphRunText>> nominalTexts(const QString& text, const QList<QGlyphRun>& runs)
{
    if (runs.size() != 1)
        return std::nullopt;
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    if (runs.front().rawFont().glyphIndexesForString(text) != glyphs)
        return std::nullopt;
    GlyphRunText run{text, {}};
    run.clusterOfGlyph.reserve(glyphs.size());
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype next =
            at +
            (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1);
        run.clusterOfGlyph.append({at, next});
        at = next;
    }
    if (run.clusterOfGlyph.size() != glyphs.size())
        return std::nullopt;
    return QList<GlyphRunText>{run};
}

// The whole line for the first run's glyphs, nothing for the others': the text is said once.
QList<GlyphRunText> wholeLineTexts(const QString& text, const QList<QGlyphRun>& runs)
{
    QList<GlyphRunText> texts;
    for (const QGlyphRun& run : runs) {
        const Range range = texts.isEmpty() ? Range{0, text.size()} : Range{0, 0};
        texts.append(GlyphRunText{text, QList<Range>(run.glyphIndexes().size(), range)});
    }
    return texts;
}

class CharacterSets {
public:
    explicit CharacterSets(qsizetype count) : m_parent(std::size_t(count))
    {
        std::iota(m_parent.begin(), m_parent.end(), qsizetype(0));
    }
    qsizetype find(qsizetype i)
    {
        while (m_parent[std::size_t(i)] != i)
            i = m_parent[std::size_t(i)] = m_parent[std::size_t(m_parent[std::size_t(i)])];
        return i;
    }
    void join(qsizetype a, qsizetype b) { m_parent[std::size_t(find(a))] = find(b); }

private:
    std::vector<qsizetype> m_parent;
};

} // namespace

QList<GlyphRunText> glyphRunTexts(const QTextLine& line, const QString& text, const QList<QGlyphRun>& runs)
{
    if (auto nominal = nominalTexts(text, runs))
        return *nominal;
    if (text.isEmpty() || text.size() > kMaxProbedCharacters)
        return wholeLineTexts(text, runs);

    // Qt's layout keeps its cluster map to itself, but hands out the glyphs of any range of
    // characters: each character's glyphs, found again among the line's, say which
    // characters share glyphs. Characters that share a glyph are one cluster.
    std::vector<QList<quint32>> glyphs;
    std::vector<QList<QPointF>> positions;
    std::vector<std::vector<qsizetype>> owner; // a character of each glyph's cluster, or -1
    for (const QGlyphRun& run : runs) {
        glyphs.push_back(run.glyphIndexes());
        positions.push_back(run.positions());
        owner.emplace_back(std::size_t(glyphs.back().size()), qsizetype(-1));
    }
    const auto findGlyph = [&](const QGlyphRun& probe,
                               qsizetype k) -> std::optional<std::pair<std::size_t, qsizetype>> {
        const quint32 id = probe.glyphIndexes()[k];
        const QPointF at = probe.positions()[k];
        for (std::size_t r = 0; r < glyphs.size(); ++r) {
            if (!(runs[qsizetype(r)].rawFont() == probe.rawFont()))
                continue;
            for (qsizetype g = 0; g < glyphs[r].size(); ++g)
                if (glyphs[r][g] == id && std::abs(positions[r][g].x() - at.x()) < kSamePosition &&
                    std::abs(positions[r][g].y() - at.y()) < kSamePosition)
                    return std::pair{r, g};
        }
        return std::nullopt;
    };

    CharacterSets sets(text.size());
    std::vector<bool> drawn(std::size_t(text.size()), false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        for (const QGlyphRun& probe : line.glyphRuns(int(line.textStart() + i), 1)) {
            const qsizetype count = probe.glyphIndexes().size();
            for (qsizetype k = 0; k < count; ++k) {
                const auto found = findGlyph(probe, k);
                if (!found)
                    return wholeLineTexts(text, runs);
                qsizetype& first = owner[found->first][std::size_t(found->second)];
                if (first < 0)
                    first = i;
                else
                    sets.join(first, i);
                drawn[std::size_t(i)] = true;
            }
        }
    }
    // A character drawn by no glyph (a joiner, a mark absorbed by its neighbour) goes with
    // the character before it.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!drawn[std::size_t(i)] && text.size() > 1)
            sets.join(i, i > 0 ? i - 1 : 1);

    // Each cluster as the span of its characters; spans that overlap are one.
    std::vector<Range> spanOf(std::size_t(text.size()), Range{-1, -1});
    for (qsizetype i = 0; i < text.size(); ++i) {
        Range& span = spanOf[std::size_t(sets.find(i))];
        span =
            span.first < 0 ? Range{i, i + 1} : Range{std::min(span.first, i), std::max(span.second, i + 1)};
    }
    std::vector<Range> spans;
    for (const Range& span : spanOf)
        if (span.first >= 0)
            spans.push_back(span);
    std::sort(spans.begin(), spans.end());
    std::vector<Range> merged;
    for (const Range& span : spans) {
        if (!merged.empty() && span.first < merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    const auto clusterOf = [&](qsizetype character) {
        const auto it = std::upper_bound(merged.begin(), merged.end(), character,
                                         [](qsizetype c, const Range& span) { return c < span.first; });
        return *(it - 1);
    };

    QList<GlyphRunText> texts;
    for (std::size_t r = 0; r < glyphs.size(); ++r) {
        GlyphRunText run{text, {}};
        run.clusterOfGlyph.reserve(glyphs[r].size());
        for (const qsizetype character : owner[r]) {
            if (character < 0)
                return wholeLineTexts(text, runs);
            run.clusterOfGlyph.append(clusterOf(character));
        }
        texts.append(std::move(run));
    }
    return texts;
}

} // namespace tagsmith
