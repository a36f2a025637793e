#include "render/label_painter.h"

#include "render/barcode_check.h"
#include "render/barcode_formats.h"
#include "render/barcode_symbol.h"
#include "render/css_color.h"
#include "render/element_geometry.h"
#include "render/label_fonts.h"
#include "render/label_values.h"
#include "render/meal_icons.h"
#include "render/picture_cache.h"
#include "render/shapes.h"
#include "render/text_layout.h"

#include <QLineF>
#include <QList>
#include <QLoggingCategory>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace tagsmith {

namespace {
Q_LOGGING_CATEGORY(lcPainter, "tagsmith.render.painter")

constexpr double kMmPerPoint = 1 / kPointsPerMm;
const QColor kFoldLineColor(0x9c, 0xa3, 0xaf);
const QColor kErrorFill(0xf3, 0xf4, 0xf6);
const QColor kErrorText(0xef, 0x44, 0x44);

// Restores the painter on every way out of a scope.
class PainterStateGuard {
public:
    explicit PainterStateGuard(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~PainterStateGuard() { m_painter.restore(); }
    PainterStateGuard(const PainterStateGuard&) = delete;
    PainterStateGuard& operator=(const PainterStateGuard&) = delete;

private:
    QPainter& m_painter;
};

struct FaceContext {
    const Template& design;
    const ProductRow& row;
    const LabelPaintOptions& options;
    PictureCache& pictures;
    double width;  // mm
    double height; // mm
    const DesignFields* fields;
    FieldScope scope;
};

QPen strokePen(const QColor& color, double widthMm, const std::string& strokeDash)
{
    QPen pen(color, widthMm);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    // Dash lengths follow the border width in CSS pixels, as the designer shows them.
    const double widthPx = widthMm / kMmPerCssPixel;
    if (const auto dashes = dashPatternFor(strokeDash, widthPx); !dashes.empty() && widthPx > 0) {
        QList<qreal> pattern;
        for (const double d : dashes)
            pattern.append(d / widthPx); // QPen counts dashes in line widths
        pen.setDashPattern(pattern);
    }
    return pen;
}

void drawPicture(QPainter& painter, PictureCache& pictures, const QString& address, const Picture& picture,
                 const QRectF& box, const std::string& fit, double radiusMm, bool forPdf)
{
    if (forPdf) {
        // The prepared image is the same object for every label, so the PDF embeds it once.
        const QRectF target = fit == "cover" || fit == "fill" || radiusMm > 0
                                  ? box
                                  : fittedPictureRect(QSizeF(picture.size), box, fit);
        const QImage prepared = pictures.preparedForPdf(address, picture, target.size(), fit, radiusMm);
        // Qt's PDF writer stores every picture as JPEG unless asked for lossless output; the
        // prepared pictures that carry alpha are the ones that must stay sharp (logos, PNG,
        // SVG, rounded corners).
        const bool lossless = painter.testRenderHint(QPainter::LosslessImageRendering);
        painter.setRenderHint(QPainter::LosslessImageRendering, prepared.hasAlphaChannel());
        painter.drawImage(target, prepared);
        painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
        return;
    }
    const QRectF target = fittedPictureRect(QSizeF(picture.size), box, fit);
    if (picture.isSvg()) {
        QSvgRenderer renderer(picture.svg);
        renderer.render(&painter, target);
    } else {
        painter.drawImage(target, picture.image);
    }
}

// A text far longer than its box is converted and laid out from its start only: when the
// start already runs past what the box shows, the rest cannot change the lines that show. It
// is cut after a space, so that no word is cut short.
constexpr std::size_t kTextStartBytes = 1 << 16;

TextBlockLayout layoutLongText(const std::string& value, const QFont& font, double sizeMm, const QRectF& box,
                               VerticalAlign vertical)
{
    if (value.size() > kTextStartBytes) {
        std::size_t cut = value.rfind(' ', kTextStartBytes);
        if (cut == std::string::npos || cut == 0) {
            cut = kTextStartBytes; // one enormous word: cut between characters
            while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
                --cut;
        }
        auto start =
            layoutTextBlock(QString::fromUtf8(value.data(), qsizetype(cut)), font, sizeMm, box, vertical);
        if (start.truncated)
            return start;
    }
    return layoutTextBlock(QString::fromStdString(value), font, sizeMm, box, vertical);
}

// `clipped`: the painter already clips to the element's box.
// A template that cannot be filled for this row: the box in grey with the reason in red.
void paintFieldError(QPainter& painter, const QRectF& box, const FieldError& error, const FaceContext& face)
{
    const PainterStateGuard guard(painter);
    painter.setClipRect(box, Qt::IntersectClip);
    painter.fillRect(box, kErrorFill);
    const QString message =
        fieldErrorMessage(error, face.scope.job ? face.scope.job->locale : QStringLiteral("en"));
    const double sizeMm = std::clamp(box.height() * 0.3, 0.8, 7 * kMmPerPoint);
    const QFont font = labelFont("Arial", sizeMm);
    const QRectF inner = box.adjusted(sizeMm * 0.2, 0, -sizeMm * 0.2, 0);
    const auto layout = layoutTextBlock(message, font, sizeMm, inner, VerticalAlign::Middle);
    drawTextBlock(painter, linesInsideBox(layout, inner), font, kErrorText, inner, HorizontalAlign::Center,
                  false);
}

// Set only when wanted: setting either, even to false, gives the font a new engine lookup.
QFont decorated(QFont font, const ElementStyle& style)
{
    if (const std::string decoration = style.textDecoration(); decoration == "underline")
        font.setUnderline(true);
    else if (decoration == "line-through")
        font.setStrikeOut(true);
    return font;
}

// A plain text: wrapped at spaces, its block placed by its vertical alignment whatever its
// height, cut at the box. The lines outside the box are left out (they would only be hidden
// text in a PDF) and counted.
FittedText plainTextLayout(const std::string& value, const QFont& font, double sizePt, const QRectF& box,
                           VerticalAlign vertical)
{
    FittedText plain;
    plain.fontSizePt = sizePt;
    const auto all = layoutLongText(value, font, sizePt * kMmPerPoint, box, vertical);
    plain.block = linesInsideBox(all, box);
    plain.overflowMm = std::max(0.0, double(all.lines.size()) * all.lineHeightMm - box.height());
    plain.hiddenLines = int(all.lines.size() - plain.block.lines.size()) + (all.truncated ? 1 : 0);
    plain.fits = plain.overflowMm <= 0 && !all.truncated;
    return plain;
}

// A text element of one face: its lines, or why its template cannot be filled.
struct FaceText {
    LabelText text;
    std::optional<FieldError> error;
};

// The texts of one face, laid out before anything is drawn: the members of a fit group take
// the smallest size any of them chose. Texts without a value are left out.
std::vector<FaceText> layOutTexts(const FaceContext& face)
{
    std::vector<FaceText> texts;
    std::vector<std::pair<std::size_t, TextFitRequest>> grouped; // texts in fit groups
    std::map<std::string, double> groupSizes;
    const auto& elements = face.design.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TemplateElement& element = elements[i];
        if (element.type() != "text")
            continue;
        const ElementFields* fields = face.fields ? face.fields->of(i) : nullptr;
        ElementValue filled = textElementValue(element, fields, face.scope);
        FaceText faceText;
        LabelText& text = faceText.text;
        text.element = i;
        text.boxMm = elementBoxMm(element, QSizeF(face.width, face.height));
        if (filled.error) {
            faceText.error = std::move(filled.error);
            texts.push_back(std::move(faceText));
            continue;
        }
        std::string value = std::move(filled.text);
        if (value.empty() && face.options.fieldPlaceholders && !(fields && fields->field))
            if (const auto field = element.field())
                value = "{" + *field + "}";
        if (value.empty())
            continue;
        const auto style = element.style();
        text.align = horizontalAlignFrom(style.textAlign());
        const std::string family = resolveFontFamily(element, face.options.fontFamilyOverride);
        const bool bold = style.fontWeight() == "bold", italic = style.fontStyle() == "italic";
        const double sizePt = fontSizeOf(style);
        const VerticalAlign vertical = verticalAlignFrom(style.verticalAlign());
        const TextFitRule rule = textFitRuleOf(style);
        text.fitted = isFittedText(rule);
        if (text.fitted) {
            TextFitRequest request{fittedTextStart(value), family,   bold, italic, sizePt,
                                   text.boxMm.size(),      vertical, rule};
            text.layout = fitText(request);
            if (rule.shrink && !rule.group.empty()) {
                auto [group, added] = groupSizes.emplace(rule.group, text.layout.fontSizePt);
                if (!added)
                    group->second = std::min(group->second, text.layout.fontSizePt);
                grouped.emplace_back(texts.size(), std::move(request));
            }
            text.font = decorated(textFont(family, text.layout.fontSizePt, bold, italic), style);
        } else {
            text.font = decorated(labelFont(family, sizePt * kMmPerPoint, bold, italic), style);
            text.layout = plainTextLayout(value, text.font, sizePt, text.boxMm, vertical);
        }
        texts.push_back(std::move(faceText));
    }
    for (auto& [index, request] : grouped) {
        const double size = groupSizes.at(request.rule.group);
        LabelText& text = texts[index].text;
        if (text.layout.fontSizePt <= size)
            continue;
        request.sizePt = size;
        text.layout = fitText(request);
        text.font = decorated(textFont(request.family, size, request.bold, request.italic),
                              elements[text.element].style());
    }
    return texts;
}

// `clipped`: the painter already clips to the element's box.
void paintText(QPainter& painter, const FaceText& text, const ElementStyle& style, const FaceContext& face,
               bool clipped)
{
    if (text.error)
        paintFieldError(painter, text.text.boxMm, *text.error, face);
    else if (const auto color = visibleColor(style.color()))
        drawTextBlock(painter, text.text.layout.block, text.text.font, *color, text.text.boxMm,
                      text.text.align, !clipped);
}

// The grey box of a code that cannot be drawn: "Error", and under it why, where the box has
// room for a line ("EAN-13 needs 12 or 13 digits, got 11").
void paintBarcodeError(QPainter& painter, const QRectF& box, const QString& reason)
{
    painter.fillRect(box, kErrorFill);
    const double sizeMm = std::min(10 * kMmPerPoint, box.height() * 0.8);
    const double reasonMm = std::clamp(box.height() * 0.2, 0.8, 6 * kMmPerPoint);
    const bool withReason = !reason.isEmpty() && box.height() >= sizeMm + reasonMm * 1.6;
    const double top = withReason ? box.center().y() - reasonMm * 0.8 : box.center().y();
    drawTextRun(painter, QStringLiteral("Error"), labelFont("Arial", sizeMm), kErrorText,
                QPointF(box.center().x(), top + sizeMm * 0.35), HorizontalAlign::Center);
    if (!withReason)
        return;
    const PainterStateGuard guard(painter);
    painter.setClipRect(box, Qt::IntersectClip);
    const QFont font = labelFont("Arial", reasonMm);
    const QRectF below(box.left() + reasonMm * 0.3, top + sizeMm * 0.5, box.width() - reasonMm * 0.6,
                       box.bottom() - top - sizeMm * 0.5);
    const auto layout = layoutTextBlock(reason, font, reasonMm, below, VerticalAlign::Top);
    drawTextBlock(painter, linesInsideBox(layout, below), font, kErrorText, below, HorizontalAlign::Center,
                  false);
}

void paintSymbolElement(QPainter& painter, const TemplateElement& element, const ElementFields* fields,
                        const FaceContext& face, const QRectF& box)
{
    const ElementValue filled = symbolElementValue(element, fields, face.scope, kDefaultBarcodeValue);
    if (filled.error) {
        paintFieldError(painter, box, *filled.error, face);
        return;
    }
    const std::string& value = filled.text;
    if (value.empty())
        return;
    const std::string symbology =
        resolveSymbology(element.type(), element.barcodeFormat()).value_or("code128");
    const auto request = buildSymbolRequest(element, symbology, normalizeBarcodeValue(symbology, value));
    QRectF target = box;
    if (element.type() == "qrcode" && isSquareSymbology(symbology)) {
        const double side = std::min(box.width(), box.height());
        target = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    const auto result = renderSymbolVector(painter, target, request);
    if (!result.ok()) {
        qCDebug(lcPainter) << "Barcode render error:" << result.error().message;
        const QString locale = face.scope.job ? face.scope.job->locale : QStringLiteral("en");
        paintBarcodeError(painter, box, formatMessageText(barcodeRefusalText(request), locale));
    }
}

void paintImageElement(QPainter& painter, const TemplateElement& element, const ElementStyle& style,
                       const FaceContext& face, const QRectF& box)
{
    const QString address = imageElementAddress(element, face.row);
    if (address.isEmpty())
        return;
    const PicturePtr picture = face.pictures.loadImage(address);
    if (!picture)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawPicture(painter, face.pictures, address, *picture, box, style.objectFit(), style.borderRadius(),
                face.options.forPdf);
}

// `text`: a text element's lines, none when it has no value.
void paintElement(QPainter& painter, const TemplateElement& element, const ElementFields* fields,
                  const FaceContext& face, const FaceText* text)
{
    const QSizeF faceSize(face.width, face.height);
    const QRectF box = elementBoxMm(element, faceSize);
    const auto style = element.style();
    const std::string type = element.type();
    const bool isShape = type == "shape";
    const std::string kind = shapeKindOf(element);
    const double radius = std::max(0.0, style.borderRadius());
    const QPainterPath outline =
        isShape ? traceShapePath(kind, box.x(), box.y(), box.width(), box.height(), radius,
                                 lineOrientationOf(element))
                : traceShapePath("rect", box.x(), box.y(), box.width(), box.height(), radius);
    const auto background = visibleColor(style.backgroundColor());
    const double borderMm = style.borderWidth() * kMmPerCssPixel;
    const auto borderColor = visibleColor(style.borderColor());
    const bool bordered = (isShape || background) && borderMm > 0 && borderColor;
    // Everything but a shape is cut at its outline (half a border lies outside it). A square
    // text box without a border is cut only where its text would reach outside it.
    const bool clipped = !isShape && (type != "text" || radius > 0 || bordered);
    const double opacity = std::clamp(style.opacity(), 0.0, 1.0);
    // A plain text leaves nothing to undo but its pen, which whatever draws next sets anew;
    // every restore costs a PDF its whole graphics state written out again.
    // A turned or mirrored element is drawn upright in its own box through a transform about
    // its centre, so that codes stay vector paths and text stays text on every target.
    const bool transformed = isTransformed(element);
    std::optional<PainterStateGuard> guard;
    if (type != "text" || clipped || opacity != 1 || transformed)
        guard.emplace(painter);
    if (transformed)
        painter.setTransform(elementTransform(element, faceSize), true);
    if (clipped)
        painter.setClipPath(outline, Qt::IntersectClip);
    if (opacity != 1)
        painter.setOpacity(painter.opacity() * opacity);

    if (isShape || background) {
        if (background && !(isShape && kind == "line"))
            painter.fillPath(outline, *background);
        if (bordered)
            painter.strokePath(outline, strokePen(*borderColor, borderMm, style.strokeDash()));
    }

    if (type == "text") {
        if (text)
            paintText(painter, *text, style, face, clipped);
    } else if (type == "barcode" || type == "qrcode")
        paintSymbolElement(painter, element, fields, face, box);
    else if (type == "image")
        paintImageElement(painter, element, style, face, box);
}

void paintMealIcons(QPainter& painter, const FaceContext& face)
{
    const auto names = mealIconNames(face.row);
    if (names.empty())
        return;
    const double count = double(names.size());
    const double size = std::min(5.0, face.width / (count + 1));
    const double gap = 0.3 * size;
    const double total = count * size + (count - 1) * gap;
    const double left = (face.width - total) / 2;
    const double top = face.height - size - 1.5;
    const PainterStateGuard guard(painter);
    painter.setOpacity(painter.opacity() * 0.85);
    for (size_t i = 0; i < names.size(); ++i) {
        const QString address = mealIconAddress(names[i]);
        const PicturePtr icon = face.pictures.loadImage(address);
        if (!icon)
            continue;
        const QRectF box(left + double(i) * (size + gap), top, size, size);
        drawPicture(painter, face.pictures, address, *icon, box, "contain", 0, face.options.forPdf);
    }
}

// Leaves the painter's pen, brush and font changed, and on round paper its clip: the callers
// restore what they need (each restore costs a PDF its whole graphics state written out again).
void paintFace(QPainter& painter, const FaceContext& face)
{
    const double W = face.width, H = face.height;
    const bool round = face.options.paper.isRound();
    const QRectF bounds(0, 0, W, H);
    const auto background = face.design.background();
    // The label's outline: the background fill follows the rounded corners the designer shows.
    QPainterPath labelShape;
    if (round) {
        labelShape.addEllipse(bounds);
        painter.setClipPath(labelShape, Qt::IntersectClip);
    } else if (background.borderRadius() > 0) {
        labelShape.addRoundedRect(bounds, background.borderRadius(), background.borderRadius());
    } else {
        labelShape.addRect(bounds);
    }

    if (const auto fill = visibleColor(background.color());
        fill && !(face.options.onWhitePage && fill->rgba() == qRgba(255, 255, 255, 255)))
        painter.fillPath(labelShape, *fill);
    if (const auto image = background.image(); image && !image->empty()) {
        const QString address = QString::fromStdString(*image);
        if (const PicturePtr picture = face.pictures.loadImage(address)) {
            const PainterStateGuard pictureGuard(painter);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            drawPicture(painter, face.pictures, address, *picture, bounds, "fill", 0, face.options.forPdf);
        }
    }
    const double border = background.borderWidth() * kMmPerCssPixel;
    if (const auto color = visibleColor(background.borderColor()); border > 0 && color) {
        const double b = border / 2;
        QPainterPath path;
        if (round)
            path.addEllipse(QPointF(W / 2, H / 2), std::max(0.0, W / 2 - b), std::max(0.0, H / 2 - b));
        else if (background.borderRadius() > 0)
            path.addRoundedRect(bounds.adjusted(b, b, -b, -b), background.borderRadius(),
                                background.borderRadius());
        else
            path.addRect(bounds.adjusted(b, b, -b, -b));
        painter.strokePath(path, strokePen(*color, border, "solid"));
    }

    const std::vector<FaceText> texts = layOutTexts(face);
    auto text = texts.begin();
    const auto& elements = face.design.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const bool hasText = text != texts.end() && text->text.element == i;
        paintElement(painter, elements[i], face.fields ? face.fields->of(i) : nullptr, face,
                     hasText ? &*text : nullptr);
        if (hasText)
            ++text;
    }
    paintMealIcons(painter, face);
}

} // namespace

QSizeF labelSizeFor(const Template& design, const LabelPaintOptions& options)
{
    if (options.labelSizeMm && options.labelSizeMm->width() > 0 && options.labelSizeMm->height() > 0)
        return *options.labelSizeMm;
    return QSizeF(design.width(), design.height());
}

QString imageElementAddress(const TemplateElement& element, const ProductRow& row)
{
    if (const auto field = element.field()) {
        if (const QString attached = attachedImageAddress(row); !attached.isEmpty())
            return attached;
        if (const auto v = row.value(*field); v && !v->empty() && isImageAddress(*v)) {
            // A row from the web naming a file here draws nothing (the data manager says so
            // once, when the rows arrive).
            if (cameFromTheWeb(row) && !isWebPictureAddress(*v))
                return {};
            return QString::fromStdString(*v);
        }
    }
    return QString::fromStdString(element.src().value_or(""));
}

void paintLabel(QPainter& painter, const Template& design, const ProductRow& row,
                const LabelPaintOptions& options, const LabelPosition* position)
{
    const PainterStateGuard guard(painter);
    paintLabelUnsaved(painter, design, row, options, position);
}

namespace {

// A single label (the canvas, a thumbnail) parses its templates itself; a sheet has them parsed
// once for all its labels.
DesignFieldsPtr fieldsFor(const Template& design, const LabelPaintOptions& options)
{
    if (options.fields)
        return options.fields;
    return designHoldsFieldTemplates(design) ? compileDesignFields(design) : nullptr;
}

} // namespace

std::vector<LabelText> labelTexts(const Template& design, const ProductRow& row,
                                  const LabelPaintOptions& options, const LabelPosition* position)
{
    PictureCache& pictures = options.pictures ? *options.pictures : PictureCache::shared();
    const QSizeF size = labelSizeFor(design, options);
    const bool tent = foldsAsTentCard(design, options.paper);
    const DesignFieldsPtr fields = fieldsFor(design, options);
    const FaceContext face{design,       row,
                           options,      pictures,
                           size.width(), tent ? size.height() / 2 : size.height(),
                           fields.get(), FieldScope{&row, position, options.job.get()}};
    std::vector<LabelText> texts;
    for (FaceText& text : layOutTexts(face))
        if (!text.error)
            texts.push_back(std::move(text.text));
    return texts;
}

void paintLabelUnsaved(QPainter& painter, const Template& design, const ProductRow& row,
                       const LabelPaintOptions& options, const LabelPosition* position)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PictureCache& pictures = options.pictures ? *options.pictures : PictureCache::shared();
    const QSizeF size = labelSizeFor(design, options);
    const bool tent = foldsAsTentCard(design, options.paper);
    const DesignFieldsPtr parsed = fieldsFor(design, options);
    const DesignFields* fields = parsed.get();
    const FieldScope scope{&row, position, options.job.get()};
    if (!tent) {
        // A round label's clip would cut the next label.
        std::optional<PainterStateGuard> clipped;
        if (options.paper.isRound())
            clipped.emplace(painter);
        paintFace(painter,
                  FaceContext{design, row, options, pictures, size.width(), size.height(), fields, scope});
        return;
    }
    // A tent card: the design twice in the two halves, the upper one upside down so that the
    // folded card reads upright from both sides.
    const double half = size.height() / 2;
    const FaceContext face{design, row, options, pictures, size.width(), half, fields, scope};
    {
        const PainterStateGuard lower(painter);
        painter.translate(0, half);
        paintFace(painter, face);
    }
    {
        const PainterStateGuard upper(painter);
        painter.translate(size.width(), half);
        painter.rotate(180);
        paintFace(painter, face);
    }
    if (options.screenMarks)
        drawFoldLines(painter, {QRectF(QPointF(0, 0), size)});
}

void drawFoldLines(QPainter& painter, const std::vector<QRectF>& labelsMm)
{
    if (labelsMm.empty())
        return;
    const QPen before = painter.pen();
    QPen pen(kFoldLineColor, 0.5 * kMmPerPoint);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({10, 10}); // in line widths: 5 pt on, 5 pt off at a half-point line
    painter.setPen(pen);
    QList<QLineF> lines;
    lines.reserve(qsizetype(labelsMm.size()));
    for (const QRectF& label : labelsMm)
        lines.append(QLineF(label.left(), label.center().y(), label.right(), label.center().y()));
    painter.drawLines(lines);
    painter.setPen(before);
}

bool inkStaysInLabel(const Template& design, QSizeF labelMm)
{
    const QRectF label(QPointF(0, 0), labelMm);
    constexpr double kRounding = 1e-9;
    for (const auto& element : design.elements()) {
        const QRectF box = elementBoundsMm(element, labelMm);
        // Every element but a shape is cut at its box; a shape's stroke reaches past it (a
        // line's caps by up to its whole width).
        const double reach =
            element.type() == "shape" ? std::max(0.0, element.style().borderWidth()) * kMmPerCssPixel : 0;
        if (!label.adjusted(-kRounding, -kRounding, kRounding, kRounding)
                 .contains(box.adjusted(-reach, -reach, reach, reach)))
            return false;
    }
    return true;
}

QStringList pictureAddresses(const Template& design, const ProductList& rows)
{
    QStringList addresses;
    const auto add = [&](const QString& a) {
        if (!a.isEmpty() && !addresses.contains(a))
            addresses.append(a);
    };
    if (const auto image = design.background().image())
        add(QString::fromStdString(*image));
    const auto elements = design.elements();
    for (const auto& element : elements)
        if (element.type() == "image" && !element.field())
            add(QString::fromStdString(element.src().value_or("")));
    for (const auto& row : rows) {
        for (const auto& element : elements)
            if (element.type() == "image" && element.field())
                add(imageElementAddress(element, row));
        for (const auto& name : mealIconNames(row))
            add(mealIconAddress(name));
    }
    return addresses;
}

void preloadPictures(const Template& design, const ProductList& rows, PictureCache* cache)
{
    (cache ? *cache : PictureCache::shared()).preload(pictureAddresses(design, rows));
}

void registerLabelFonts()
{
    registerBundledFonts();
}

const ProductRow& sampleProductRow()
{
    static const ProductRow row{Json{
        {"id", "dummy"},
        {"name", "Product Name"},
        {"price", "29.99"},
        {"oldPrice", "39.99"},
        {"sku", "12345678"},
        {"description", "Premium Quality Item"},
        {"unit", "pc"},
        {"currency", "$"},
        {"manufacturer", "Brand Co."},
        {"origin", "USA"},
        {"weight", "100g"},
        {"expirationDate", "2024-12-31"},
        {"productCode", "ABC-123"},
        {"gs1Text", "(01)09521234543213(10)LOT-A24-0615(17)260630"},
        {"aiDisplay", "(01)09521234543213(10)LOT-A24-0615(17)260630"},
        {"lotLine", "LOT LOT-A24-0615 | EXP 260630"},
        {"traceabilityLine", "SER 1001 | Line 2 / Carton 04"},
        {"guestName", "John Smith"},
        {"tableNo", "Table 12"},
        {"product_identifier", "Acetone"},
        {"signal_word", "DANGER"},
        {"hazard_statement", "Highly flammable liquid and vapor. Causes serious eye irritation."},
        {"precautionary_statement", "Keep away from heat and open flames. Wear eye protection."},
        {"supplier", "Lab Safety Co. | 555-0134"},
        {"sds_url", "https://example.com/sds/acetone"},
    }};
    return row;
}

} // namespace tagsmith
