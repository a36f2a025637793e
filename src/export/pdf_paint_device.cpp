#include "export/pdf_paint_device.h"

#include "export/pdf_fonts.h"
#include "export/pdf_part.h"
#include "export/pdf_syntax.h"
#include "render/glyph_run_sink.h"

#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace tagsmith {

namespace {

constexpr double kMmPerInch = 25.4;

// A path with more elements than this is written in its own coordinates under a matrix of
// its own (`q ... cm ... Q`): a barcode's bars in module units are short numbers that repeat
// from label to label, which deflate packs far better than page coordinates.
constexpr int kLocalPathElements = 24;

// Text glyphs are moved by a kerning adjustment only where the written widths would put them
// more than this far (points) from where the shaping put them.
constexpr double kGlyphTolerancePt = 0.01;

bool isUniformScale(const QTransform& m)
{
    return m.type() <= QTransform::TxScale && m.m11() > 0 && std::abs(m.m11() - m.m22()) <= 1e-9 * m.m11();
}

double scaleOf(const QTransform& m)
{
    return std::sqrt(std::abs(m.determinant()));
}

void appendColor(std::string& out, const QColor& color, bool stroke)
{
    const QRgb rgb = color.rgb();
    const auto part = [](int value) { return value / 255.0; };
    if (qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb)) {
        appendNumber(out, part(qRed(rgb)), 4);
        appendOperator(out, stroke ? "G" : "g");
        return;
    }
    appendNumber(out, part(qRed(rgb)), 4);
    appendNumber(out, part(qGreen(rgb)), 4);
    appendNumber(out, part(qBlue(rgb)), 4);
    appendOperator(out, stroke ? "RG" : "rg");
}

void appendMatrix(std::string& out, const QTransform& m)
{
    for (const double v : {m.m11(), m.m12(), m.m21(), m.m22()})
        appendNumber(out, v, 6);
    appendNumber(out, m.dx(), 3);
    appendNumber(out, m.dy(), 3);
}

// A subpath that is an axis-aligned rectangle (four lines back to its start), as `re`
// operands: the corner it starts from and signed sides, so that it turns the same way.
std::optional<QRectF> rectangleOf(const QPointF* p)
{
    if (p[4] != p[0])
        return std::nullopt;
    if (p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x())
        return QRectF(p[0].x(), p[0].y(), p[1].x() - p[0].x(), p[2].y() - p[1].y());
    if (p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y())
        return QRectF(p[3].x(), p[3].y(), p[0].x() - p[3].x(), p[1].y() - p[0].y());
    return std::nullopt;
}

// The path's construction operators, its points mapped by `m` and written to `decimals`.
void appendPath(std::string& out, const QPainterPath& path, const QTransform& m, int decimals)
{
    const int count = path.elementCount();
    const auto point = [&](int i) { return m.map(QPointF(path.elementAt(i).x, path.elementAt(i).y)); };
    const auto xy = [&](QPointF p) {
        appendNumber(out, p.x(), decimals);
        appendNumber(out, p.y(), decimals);
    };
    int i = 0;
    while (i < count) {
        // One subpath: a move and what follows it.
        int end = i + 1;
        while (end < count && path.elementAt(end).type != QPainterPath::MoveToElement)
            ++end;
        if (end - i == 5 && path.elementAt(i + 1).isLineTo() && path.elementAt(i + 2).isLineTo() &&
            path.elementAt(i + 3).isLineTo() && path.elementAt(i + 4).isLineTo()) {
            const QPointF corners[5] = {point(i), point(i + 1), point(i + 2), point(i + 3), point(i + 4)};
            if (const auto rect = rectangleOf(corners)) {
                // Sides as differences of the rounded corners, so that edges shared by
                // neighbouring bars stay shared.
                const double unit = std::pow(10.0, decimals);
                const auto round = [&](double v) { return std::round(v * unit) / unit; };
                xy(rect->topLeft());
                appendNumber(out, round(rect->x() + rect->width()) - round(rect->x()), decimals);
                appendNumber(out, round(rect->y() + rect->height()) - round(rect->y()), decimals);
                appendOperator(out, "re");
                i = end;
                continue;
            }
        }
        const QPointF start = point(i);
        xy(start);
        appendOperator(out, "m");
        QPointF last = start;
        for (int k = i + 1; k < end; ++k) {
            const auto& element = path.elementAt(k);
            if (element.type == QPainterPath::CurveToElement && k + 2 < end) {
                xy(point(k));
                xy(point(k + 1));
                last = point(k + 2);
                xy(last);
                appendOperator(out, "c");
                k += 2;
            } else {
                last = point(k);
                xy(last);
                appendOperator(out, "l");
            }
        }
        // Closed where it ends at its start, as Qt's writer closes it: a stroke then joins
        // there instead of capping both ends.
        if (end - i > 1 && last == start)
            appendOperator(out, "h");
        i = end;
    }
}

// The clip as the content stream holds it: paths in page points, each intersected with
// those before.
using ClipPaths = std::vector<QPainterPath>;

// Glyphs of a run whose text the content stream says itself, in a marked span with an
// ActualText: what a viewer then copies and searches instead of what the glyphs map to.
struct SaidText {
    qsizetype firstGlyph = 0;
    qsizetype endGlyph = 0;
    std::string text; // a UTF-16 hex string, "<>" for no text
};

std::string utf16Hex(QStringView text)
{
    if (text.isEmpty())
        return "<>";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex = "<FEFF";
    for (const QChar c : text) {
        const unsigned unit = c.unicode();
        hex += {kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15], kHex[unit & 15]};
    }
    return hex + '>';
}

// Whether the glyphs, read through the document's character map, give back `typed`.
bool readsBackAs(const PdfFonts::Font& font, const QList<quint32>& glyphs, qsizetype first, qsizetype end,
                 QStringView typed)
{
    qsizetype at = 0;
    for (qsizetype k = first; k < end; ++k) {
        const quint32 glyph = glyphs[k];
        const char32_t shown = glyph < font.characters.size() ? font.characters[glyph] : 0;
        if (shown == 0)
            continue; // a glyph no character maps to reads as nothing
        if (at >= typed.size())
            return false;
        char32_t character = typed[at++].unicode();
        if (QChar::isHighSurrogate(character) && at < typed.size() && typed[at].isLowSurrogate())
            character = QChar::surrogateToUcs4(char16_t(character), typed[at++].unicode());
        if (character != shown)
            return false;
    }
    return at == typed.size();
}

// The clusters of a run whose glyphs would not read back as their characters: a ligature, a
// contextual form, a conjunct, a character that shares its glyph with a lower one (a no-break
// space). A cluster whose glyphs come apart says its text once.
std::vector<SaidText> textToSay(const QList<quint32>& glyphs, const GlyphRunText& text,
                                const PdfFonts::Font& font)
{
    std::vector<SaidText> said;
    if (text.clusterOfGlyph.size() != glyphs.size())
        return said;
    std::vector<QPair<qsizetype, qsizetype>> spoken;
    for (qsizetype i = 0; i < glyphs.size();) {
        const auto cluster = text.clusterOfGlyph[i];
        qsizetype end = i + 1;
        while (end < glyphs.size() && text.clusterOfGlyph[end] == cluster)
            ++end;
        const qsizetype from = std::clamp<qsizetype>(cluster.first, 0, text.line.size());
        const qsizetype to = std::clamp<qsizetype>(cluster.second, from, text.line.size());
        QStringView typed = QStringView(text.line).sliced(from, to - from);
        if (std::find(spoken.begin(), spoken.end(), cluster) != spoken.end())
            typed = {};
        else if (!typed.isEmpty())
            spoken.push_back(cluster);
        if (!readsBackAs(font, glyphs, i, end, typed))
            said.push_back({i, end, utf16Hex(typed)});
        i = end;
    }
    return said;
}

} // namespace

class PdfPaintEngine : public QPaintEngine, public GlyphRunSink {
public:
    PdfPaintEngine(double pageHeightPt, PdfPart& part, PdfFonts& fonts)
        : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths | AlphaBlend | Antialiasing |
                       ConstantOpacity | BrushStroke),
          m_pageHeight(pageHeightPt), m_part(part), m_fonts(fonts)
    {
        beginPage();
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override
    {
        finish();
        return true;
    }
    Type type() const override { return Type(User + 32); }

    // Writes the page begun last, and what the part's pages used of the document's fonts.
    void finish()
    {
        if (!m_pageOpen)
            return;
        endPage();
        for (const auto& [index, glyphs] : m_glyphs)
            m_fonts.useGlyphs(index, glyphs);
        m_glyphs.clear();
    }

    void newPage()
    {
        endPage();
        beginPage();
    }

    void updateState(const QPaintEngineState& state) override
    {
        const auto flags = state.state();
        // The state's matrix, whatever the flags say: a clip comes in the coordinates of the
        // matrix it was set with, which QPainter does not always mark as changed when a
        // transform was put back between two draws.
        m_matrix = state.transform();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyOpacity)
            m_opacity = state.opacity();
        if (flags & DirtyHints)
            m_hints = state.renderHints();
        if (flags & DirtyClipEnabled)
            m_clipEnabled = state.isClipEnabled();
        if (flags & DirtyClipPath)
            setClip(state.clipPath(), state.clipOperation());
        if (flags & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            setClip(path, state.clipOperation());
        }
    }

    void drawPath(const QPainterPath& path) override
    {
        if (path.isEmpty())
            return;
        if (m_brush.style() != Qt::NoBrush)
            fill(path);
        if (m_pen.style() != Qt::NoPen)
            stroke(path);
    }

    void drawRects(const QRectF* rects, int count) override
    {
        QPainterPath path;
        for (int i = 0; i < count; ++i)
            path.addRect(rects[i]);
        drawPath(path);
    }

    void drawRects(const QRect* rects, int count) override
    {
        QPainterPath path;
        for (int i = 0; i < count; ++i)
            path.addRect(QRectF(rects[i]));
        drawPath(path);
    }

    void drawLines(const QLineF* lines, int count) override
    {
        if (m_pen.style() == Qt::NoPen)
            return;
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            path.moveTo(lines[i].p1());
            path.lineTo(lines[i].p2());
        }
        stroke(path);
    }

    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count < 2)
            return;
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode == PolylineMode) {
            if (m_pen.style() != Qt::NoPen)
                stroke(path);
            return;
        }
        path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        drawPath(path);
    }

    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        QList<QPointF> converted;
        converted.reserve(count);
        for (int i = 0; i < count; ++i)
            converted.append(QPointF(points[i]));
        drawPolygon(converted.constData(), count, mode);
    }

    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override
    {
        if (image.isNull() || target.isEmpty())
            return;
        const QRect whole = image.rect();
        const QImage shown =
            source.toAlignedRect() == whole || source.isNull() ? image : image.copy(source.toAlignedRect());
        const int index = m_part.addImage(shown, m_hints.testFlag(QPainter::LosslessImageRendering));
        syncClip();
        setAlpha(alphaOf(Qt::white), std::nullopt);
        appendOperator(m_out, "q");
        // The image's unit square, its first row at the top, onto the target.
        appendMatrix(m_out, QTransform(target.width(), 0, 0, -target.height(), target.x(), target.bottom()) *
                                m_matrix);
        appendOperator(m_out, "cm");
        m_out += "/I" + std::to_string(index) + " Do\nQ\n";
    }

    void drawGlyphRun(const QPointF& origin, const QGlyphRun& run, const GlyphRunText* text) override;

    // QPainter::drawText gives an engine of our own the text and its font: shaped again here,
    // it becomes glyphs of the embedded font like the label painter's text. An item without
    // its characters (a glyph run QPainter drew) is filled as outlines.
    void drawTextItem(const QPointF& baseline, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.isEmpty()) {
            QPaintEngine::drawTextItem(baseline, item);
            return;
        }
        QTextLayout layout(text, item.font(), paintDevice());
        layout.setCacheEnabled(true);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            return;
        const QList<QGlyphRun> runs = line.glyphRuns();
        const QList<GlyphRunText> texts = glyphRunTexts(line, text, runs);
        for (qsizetype i = 0; i < runs.size(); ++i)
            drawGlyphRun(baseline - QPointF(line.x(), line.y() + line.ascent()), runs[i], &texts[i]);
    }

private:
    // What the content stream's graphics state holds; unset: unknown, written before use.
    struct Written {
        std::optional<QRgb> fill, stroke;
        std::pair<int, int> alpha{255, 255};
        std::optional<double> lineWidth;
        std::optional<int> cap, join;
        std::optional<std::string> dash;
        ClipPaths clip;
    };

    struct RawFontInfo {
        const PdfFonts::Font* font = nullptr;
        bool syntheticBold = false;
        bool syntheticItalic = false;
    };

    void beginPage()
    {
        m_out.clear();
        m_out.reserve(1 << 16);
        // Page points with the origin at the top-left corner, as the painter sees them; the
        // state inside the `q` is what a change of clip throws away.
        m_out += "1 0 0 -1 0 ";
        appendNumber(m_out, m_pageHeight, 3);
        // Stroke adjustment, as Qt's writer asked for it: a viewer then draws a hairline (a
        // cut mark) on whole device pixels instead of spreading it over two.
        m_out += "cm\n/GSa gs\nq\n";
        m_written = Written{};
        m_written.fill = m_written.stroke = qRgb(0, 0, 0);
        m_pageOpen = true;
    }

    void endPage()
    {
        m_out += "Q\n";
        m_part.addPage(m_out);
        m_pageOpen = false;
    }

    void setClip(const QPainterPath& path, Qt::ClipOperation operation)
    {
        switch (operation) {
        case Qt::NoClip:
            m_clip.clear();
            break;
        case Qt::ReplaceClip:
            m_clip = {m_matrix.map(path)};
            break;
        case Qt::IntersectClip:
            m_clip.push_back(m_matrix.map(path));
            break;
        }
    }

    // Brings the stream's clip to the painter's: a clip narrowed further is added to; any
    // other change goes back to the unclipped state (`Q q`) and sets the clip anew.
    void syncClip()
    {
        static const ClipPaths kNone;
        const ClipPaths& wanted = m_clipEnabled ? m_clip : kNone;
        if (wanted == m_written.clip)
            return;
        size_t from = m_written.clip.size();
        if (from > wanted.size() ||
            !std::equal(m_written.clip.begin(), m_written.clip.end(), wanted.begin())) {
            appendOperator(m_out, "Q q");
            m_written = Written{};
            m_written.fill = m_written.stroke = qRgb(0, 0, 0);
            from = 0;
        }
        for (size_t i = from; i < wanted.size(); ++i) {
            appendPath(m_out, wanted[i], QTransform(), 2);
            appendOperator(m_out, wanted[i].fillRule() == Qt::WindingFill ? "W n" : "W* n");
        }
        m_written.clip = wanted;
    }

    int alphaOf(const QColor& color) const
    {
        return std::clamp(int(std::lround(color.alphaF() * m_opacity * 255)), 0, 255);
    }

    // Sets the fill or the stroke alpha (the other stays as written).
    void setAlpha(std::optional<int> fill, std::optional<int> stroke)
    {
        auto wanted = m_written.alpha;
        if (fill)
            wanted.first = *fill;
        if (stroke)
            wanted.second = *stroke;
        if (wanted == m_written.alpha)
            return;
        m_out += m_part.alphaState(wanted.first, wanted.second);
        m_out += " gs\n";
        m_written.alpha = wanted;
    }

    void setFillColor(const QColor& color)
    {
        if (m_written.fill == color.rgb())
            return;
        appendColor(m_out, color, false);
        m_written.fill = color.rgb();
    }

    void setStrokeColor(const QColor& color)
    {
        if (m_written.stroke == color.rgb())
            return;
        appendColor(m_out, color, true);
        m_written.stroke = color.rgb();
    }

    void fill(const QPainterPath& path)
    {
        const QColor color = m_brush.color();
        if (alphaOf(color) == 0)
            return;
        syncClip();
        setAlpha(alphaOf(color), std::nullopt);
        setFillColor(color);
        const char* op = path.fillRule() == Qt::WindingFill ? "f" : "f*";
        if (isUniformScale(m_matrix) && path.elementCount() < kLocalPathElements) {
            appendPath(m_out, path, m_matrix, 2);
        } else {
            appendOperator(m_out, "q");
            appendMatrix(m_out, m_matrix);
            appendOperator(m_out, "cm");
            appendPath(m_out, path, QTransform(), decimalsFor(scaleOf(m_matrix)));
            appendOperator(m_out, op);
            appendOperator(m_out, "Q");
            return;
        }
        appendOperator(m_out, op);
    }

    void stroke(const QPainterPath& path)
    {
        const QColor color = m_pen.color();
        if (alphaOf(color) == 0)
            return;
        syncClip();
        setAlpha(std::nullopt, alphaOf(color));
        setStrokeColor(color);
        const bool cosmetic = m_pen.isCosmetic();
        // A cosmetic pen's width is in device units (points); a zero width is the thinnest
        // line the device draws.
        const bool local = !cosmetic && !isUniformScale(m_matrix);
        const double scale = cosmetic || local ? 1 : m_matrix.m11();
        const int cap = m_pen.capStyle() == Qt::RoundCap ? 1 : m_pen.capStyle() == Qt::SquareCap ? 2 : 0;
        const int join = m_pen.joinStyle() == Qt::RoundJoin ? 1 : m_pen.joinStyle() == Qt::BevelJoin ? 2 : 0;
        if (m_written.cap != cap) {
            m_out += std::to_string(cap) + " J\n";
            m_written.cap = cap;
        }
        if (m_written.join != join) {
            m_out += std::to_string(join) + " j\n";
            m_written.join = join;
        }
        // Width and dashes under a matrix of the path's own are in its units, and are gone
        // again after its `Q`.
        if (local) {
            appendOperator(m_out, "q");
            appendMatrix(m_out, m_matrix);
            appendOperator(m_out, "cm");
        }
        const double width = m_pen.widthF() * scale;
        const int decimals = local ? decimalsFor(scaleOf(m_matrix)) : 2;
        if (local || m_written.lineWidth != width) {
            appendNumber(m_out, width, std::max(decimals, 3));
            appendOperator(m_out, "w");
            if (!local)
                m_written.lineWidth = width;
        }
        std::string dash = "[";
        if (m_pen.style() != Qt::SolidLine) {
            // Qt counts dashes in pen widths, a zero-width pen's as if it were one unit wide.
            const double unit = (m_pen.widthF() > 0 ? m_pen.widthF() : 1) * scale;
            for (const double length : m_pen.dashPattern())
                appendNumber(dash, std::max(length * unit, 0.0001), 3);
            dash += "] ";
            appendNumber(dash, m_pen.dashOffset() * unit, 3);
        } else {
            dash += "] 0 ";
        }
        if (local || m_written.dash != dash) {
            m_out += dash;
            appendOperator(m_out, "d");
            if (!local)
                m_written.dash = dash;
        }
        appendPath(m_out, path, local ? QTransform() : m_matrix, decimals);
        appendOperator(m_out, "S");
        if (local)
            appendOperator(m_out, "Q");
    }

    RawFontInfo infoFor(const QRawFont& raw)
    {
        auto known = m_rawFonts.constFind(raw);
        if (known != m_rawFonts.constEnd())
            return *known;
        RawFontInfo info;
        info.font = m_fonts.fontFor(raw);
        if (info.font) {
            // As Qt's font engine decides: a bold or italic asked of a file without it.
            info.syntheticBold = raw.weight() == QFont::Bold && !info.font->bold;
            info.syntheticItalic = raw.style() != QFont::StyleNormal && !info.font->italic;
        }
        m_rawFonts.insert(raw, info);
        return info;
    }

    void appendGlyphs(const QPointF& origin, const QGlyphRun& run, const RawFontInfo& info, double shift,
                      const std::vector<SaidText>& said);

    double m_pageHeight;
    PdfPart& m_part;
    PdfFonts& m_fonts;
    std::string m_out;
    bool m_pageOpen = false;
    Written m_written;

    QTransform m_matrix;
    QPen m_pen;
    QBrush m_brush;
    double m_opacity = 1;
    QPainter::RenderHints m_hints;
    bool m_clipEnabled = false;
    ClipPaths m_clip;

    QHash<QRawFont, RawFontInfo> m_rawFonts;
    std::map<int, std::vector<bool>> m_glyphs; // used by this part, by font index
};

void PdfPaintEngine::drawGlyphRun(const QPointF& origin, const QGlyphRun& run, const GlyphRunText* text)
{
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    if (glyphs.isEmpty() || alphaOf(m_pen.color()) == 0)
        return;
    const RawFontInfo info = infoFor(raw);
    if (!info.font) {
        // A font that cannot be embedded still shows, as outlines.
        QPainterPath outlines;
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            outlines.addPath(raw.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
        const QBrush brush = m_brush;
        m_brush = QBrush(m_pen.color());
        fill(outlines);
        m_brush = brush;
        return;
    }
    syncClip();
    setAlpha(alphaOf(m_pen.color()), std::nullopt);
    setFillColor(m_pen.color());
    m_part.useFont(info.font->index);
    auto& used = m_glyphs[info.font->index];
    if (used.empty())
        used.resize(info.font->widths.size());
    for (const quint32 glyph : glyphs)
        if (glyph < used.size())
            used[glyph] = true;
    m_out += "BT\n";
    appendGlyphs(origin, run, info, 0, text ? textToSay(glyphs, *text, *info.font) : std::vector<SaidText>{});
    if (info.syntheticBold) {
        // Qt's writer draws a bold asked of a regular file twice, the second time half a line
        // width to the left, marked as no text of its own so that it is extracted once.
        m_out += "/Span << /ActualText <> >> BDC\n";
        appendGlyphs(origin, run, info, -0.5 * raw.lineThickness(), {});
        m_out += "EMC\n";
    }
    m_out += "ET\n";
}

void PdfPaintEngine::appendGlyphs(const QPointF& origin, const QGlyphRun& run, const RawFontInfo& info,
                                  double shift, const std::vector<SaidText>& said)
{
    const double s = scaleOf(m_matrix);
    if (!(s > 0))
        return;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const double size = run.rawFont().pixelSize() * s; // points
    const QTransform direction(m_matrix.m11() / s, m_matrix.m12() / s, m_matrix.m21() / s, m_matrix.m22() / s,
                               0, 0);
    const QPointF first = origin + positions[0] + QPointF(shift, 0);
    QTransform text = QTransform(1, 0, info.syntheticItalic ? 0.3 : 0, -1, 0, 0) * direction;
    const QPointF at = m_matrix.map(first);
    text = QTransform(text.m11(), text.m12(), text.m21(), text.m22(), at.x(), at.y());
    m_out += "/F" + std::to_string(info.font->index) + ' ';
    appendNumber(m_out, size, 3);
    m_out += "Tf\n";
    appendMatrix(m_out, text);
    m_out += "Tm\n";

    // Adjustments are written in thousandths of the em, to as many places as keep them within
    // a few thousandths of a point.
    const int adjustmentDecimals = size > 100 ? 2 : size > 10 ? 1 : 0;
    std::string array;
    bool adjusted = false, inString = false;
    const auto closeString = [&] {
        if (inString)
            array += '>';
        inString = false;
    };
    const auto flush = [&] {
        closeString();
        if (array.empty())
            return;
        if (adjusted) {
            m_out += '[';
            m_out += array;
            m_out += "] TJ\n";
        } else {
            m_out += array;
            m_out += " Tj\n";
        }
        array.clear();
        adjusted = false;
    };
    double lineX = 0, lineY = 0, pen = 0; // text space, points
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto span = said.begin();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (span != said.end() && span->firstGlyph == i) {
            flush();
            m_out += "/Span << /ActualText " + span->text + " >> BDC\n";
        }
        const QPointF offset = (positions[i] - positions[0]) * s;
        const double x = offset.x(), y = -offset.y();
        if (std::abs(y - lineY) > 0.001) {
            // A glyph off the line (a mark placed above or below its base): a new start.
            flush();
            appendNumber(m_out, x - lineX, 3);
            appendNumber(m_out, y - lineY, 3);
            m_out += "Td\n";
            lineX = pen = x;
            lineY = y;
        }
        const double drift = x - pen;
        if (std::abs(drift) > kGlyphTolerancePt) {
            closeString();
            const double unit = std::pow(10.0, adjustmentDecimals);
            const double adjustment = std::round(-drift * 1000 / size * unit) / unit;
            appendNumber(array, adjustment, adjustmentDecimals);
            pen -= adjustment * size / 1000;
            adjusted = true;
        }
        if (!inString) {
            array += '<';
            inString = true;
        }
        const quint32 glyph = glyphs[i];
        array += kHex[(glyph >> 12) & 15];
        array += kHex[(glyph >> 8) & 15];
        array += kHex[(glyph >> 4) & 15];
        array += kHex[glyph & 15];
        pen += (glyph < info.font->widths.size() ? info.font->widths[glyph] : 0) * size / 1000;
        if (span != said.end() && span->endGlyph == i + 1) {
            flush();
            m_out += "EMC\n";
            ++span;
        }
    }
    flush();
}

PdfPageDevice::PdfPageDevice(QSizeF pageMm, PdfPart& part, PdfFonts& fonts)
    : m_pageMm(pageMm),
      m_engine(std::make_unique<PdfPaintEngine>(pageMm.height() / kMmPerInch * kPointsPerInch, part, fonts))
{
}

PdfPageDevice::~PdfPageDevice()
{
    m_engine->finish();
}

QPaintEngine* PdfPageDevice::paintEngine() const
{
    return m_engine.get();
}

void PdfPageDevice::newPage()
{
    m_engine->newPage();
}

int PdfPageDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return qRound(m_pageMm.width() / kMmPerInch * kPointsPerInch);
    case PdmHeight:
        return qRound(m_pageMm.height() / kMmPerInch * kPointsPerInch);
    case PdmWidthMM:
        return qRound(m_pageMm.width());
    case PdmHeightMM:
        return qRound(m_pageMm.height());
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return int(kPointsPerInch);
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace tagsmith
