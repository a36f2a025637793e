/*
 * Shows the label design at the chosen zoom and converts between millimetres on its editable face
 * and widget pixels. Painting fills the background, then draws rulers, label and overlays in that
 * order. At rest the label comes from one cached image, which the document's signals mark stale
 * and the next paint renews. Once a gesture has moved, the label is put together from a layer
 * below, the changing elements and a layer above, so the unchanged layers need not be drawn again
 * for each step. Sizes and positions derive from pixelsPerMm() and labelOrigin(), which keeps
 * drawing and conversion in agreement.
 */
#include "ui/canvas/label_view.h"

#include "editor/print_check_monitor.h"

#include "editor/canvas_elements.h"
#include "editor/design_commands.h"
#include "editor/field_jobs.h"
#include "render/element_geometry.h"
#include "ui/canvas/label_view_metrics.h"
#include "ui/common/screen_scale.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tagsmith::ui {

namespace {

// Works on its own copy, so the caller's row keeps its entry. During a gesture the layer below and
// the changing elements are drawn with this reduced row, and the top layer alone gets the full
// one.
ProductRow withoutMeals(ProductRow row)
{
    row.erase("meals");
    return row;
}

// Given to the parts drawn over the bottom layer; the design's own background there would cover
// what lies beneath.
Json transparentBackground()
{
    return Json{{"color", "transparent"}};
}

} // namespace

LabelView::LabelView(EditorServices services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setFocusPolicy(Qt::StrongFocus);
    // Move events arrive even with no button pressed.
    setMouseTracking(true);
    // Qt no longer clears the widget before painting, so paintEvent() must cover each dirty pixel
    // itself, which its background fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    EditorDocument* document = &m_services.document;
    connect(document, &EditorDocument::templateChanged, this, &LabelView::onTemplateChanged);
    connect(document, &EditorDocument::productsChanged, this, &LabelView::invalidate);
    // Field templates write amounts and dates in the interface language.
    connect(&m_services.locale, &LocaleController::localeChanged, this, &LabelView::invalidate);
    // Another sheet can bring another paper and so another label size, hence the layout is told as
    // well.
    connect(document, &EditorDocument::sheetChanged, this, [this] {
        invalidate();
        updateGeometry();
    });
    connect(document, &EditorDocument::selectionChanged, this, [this] {
        // The label is drawn again only for another row; another element only moves overlays.
        const auto rowId = m_services.document.state().ui().selectedProductId;
        if (rowId != m_rowId) {
            m_rowId = rowId;
            m_cacheValid = false;
        }
        update();
    });
    // Starts from the current row, so the first selection change is not mistaken for a change of
    // row.
    m_rowId = m_services.document.state().ui().selectedProductId;
    // The check's marks on the elements of the row shown.
    if (m_services.checks)
        connect(m_services.checks, &PrintCheckMonitor::reportChanged, this, qOverload<>(&QWidget::update));
}

void LabelView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, kMinCanvasZoom, kMaxCanvasZoom);
    // Compared after clamping, so asking again for a zoom beyond the limit does no work.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    invalidate();
    updateGeometry();
    // Has to follow the assignment of m_zoom, because sizeHint() is computed from it.
    setMinimumSize(sizeHint());
}

// Only marks the image stale and schedules a paint; labelImage() draws it again when it is next
// needed, so several calls in a row cost one drawing.
void LabelView::invalidate()
{
    m_cacheValid = false;
    update();
}

// Put together afresh on each call, so paper, language and settings are the current ones.
// labelPixelSize() measures with the same options that renderLayer() draws with, so image and
// drawing agree in size.
LabelPaintOptions LabelView::paintOptions() const
{
    LabelPaintOptions options;
    options.paper = m_services.document.state().sheetLayout().paper;
    options.fieldPlaceholders = true;
    options.job =
        windowFieldJob(m_services.document.state().design(), m_services.locale.locale(), m_services.settings);
    return options;
}

ProductRow LabelView::row() const
{
    const EditorState& state = m_services.document.state();
    return canvasRow(state.products(), state.ui().selectedProductId);
}

QSize LabelView::labelPixelSize() const
{
    const QSizeF mm = labelSizeFor(m_services.document.state().design(), paintOptions());
    const double scale = pixelsPerMm();
    // Rounds up so that a partial pixel at the edge is kept, but first takes off a sliver for
    // floating-point noise: 200.0000001 stays 200, while 200.3 becomes 201. The minimum of 1 keeps
    // the image from being empty, which a QPainter could not draw on.
    return QSize(std::max(1, int(std::ceil(mm.width() * scale - 1e-6))),
                 std::max(1, int(std::ceil(mm.height() * scale - 1e-6))));
}

QSize LabelView::sizeHint() const
{
    return labelPixelSize() + QSize(kLeading + kPad, kLeading + kPad);
}

QSize LabelView::minimumSizeHint() const
{
    return sizeHint();
}

QPoint LabelView::labelOrigin() const
{
    const QSize size = labelPixelSize();
    // Centres the label in the space between the leading margin and the trailing pad. With a width
    // of 540, a label of 400 and, say, a leading of 30 and a pad of 10, x is (540 - 400 + 30 - 10)
    // / 2 = 80, which leaves 50 spare pixels on either side. In a widget that is too small, the
    // maximum keeps the leading margin free for the rulers.
    return QPoint(std::max(kLeading, (width() - size.width() + kLeading - kPad) / 2),
                  std::max(kLeading, (height() - size.height() + kLeading - kPad) / 2));
}

QRect LabelView::labelRect() const
{
    return QRect(labelOrigin(), labelPixelSize());
}

// The face can be a part of the label, so its own offset in millimetres is scaled and added to the
// label's origin. The result stays fractional, unlike labelRect().
QRectF LabelView::faceRect() const
{
    const EditorState& state = m_services.document.state();
    const FaceRect face = editableFace(state.design(), state.sheetLayout().paper);
    const double scale = pixelsPerMm();
    const QPointF origin = labelOrigin();
    return QRectF(origin.x() + face.x * scale, origin.y() + face.y * scale, face.width * scale,
                  face.height * scale);
}

double LabelView::pixelsPerMm() const
{
    // 100 % is the label's true size on this screen.
    return screenPixelsPerMm(*this) * m_zoom;
}

QPointF LabelView::toWidget(QPointF faceMm) const
{
    return faceRect().topLeft() + faceMm * pixelsPerMm();
}

// The inverse of toWidget(). At 4 pixels per mm with the face starting at (100, 60), the widget
// point (120, 80) becomes (5, 5) mm. Points outside the face are not clamped and can come out
// negative.
QPointF LabelView::toFaceMm(QPointF widget) const
{
    return (widget - faceRect().topLeft()) / pixelsPerMm();
}

QPolygonF LabelView::outlineOf(const TemplateElement& element) const
{
    QPolygonF outline = elementOutlineMm(element, editableFaceSize(m_services.document.state()));
    for (QPointF& corner : outline)
        corner = toWidget(corner);
    return outline;
}

// An element's x, y, w and h are fractions of the face: x = 0.25 on a face 200 pixels wide that
// starts at 50 lands at 100. Nothing else is read, so for the corners as drawn use outlineOf().
QRectF LabelView::elementRectIn(const TemplateElement& element) const
{
    const QRectF face = faceRect();
    return QRectF(face.x() + element.x() * face.width(), face.y() + element.y() * face.height(),
                  element.w() * face.width(), element.h() * face.height());
}

QRectF LabelView::elementRect(const std::string& id) const
{
    const Template& design = m_services.document.state().design();
    const auto index = elementIndex(design, id);
    // An unknown id gives an empty rectangle, so a caller holding an id of a deleted element needs
    // no separate check; elementOutline() answers with an empty polygon likewise.
    return index ? elementRectIn(design.elements()[*index]) : QRectF();
}

QPolygonF LabelView::elementOutline(const std::string& id) const
{
    const Template& design = m_services.document.state().design();
    const auto index = elementIndex(design, id);
    return index ? outlineOf(design.elements()[*index]) : QPolygonF();
}

QRect LabelView::overlayBounds(const TemplateElement& element) const
{
    // Rounded outwards to whole pixels and then widened, so that a repaint of this area includes
    // overlay marks that stick out past the outline.
    return outlineOf(element).boundingRect().toAlignedRect().adjusted(-kOverlayReach, -kOverlayReach,
                                                                      kOverlayReach, kOverlayReach);
}

QRegion LabelView::guideRegion(const std::vector<SnapGuide>& guides) const
{
    QRegion region;
    const QRectF face = faceRect();
    for (const SnapGuide& guide : guides) {
        if (guide.direction == GuideDirection::Vertical) {
            // The guide's position is a fraction of the face. The band is five pixels wide around
            // the line's pixel, so a line at x = 120 covers 118 to 122, and it runs slightly past
            // both ends of the face to allow for rounding.
            const int x = int(std::floor(face.x() + guide.position * face.width()));
            region += QRect(x - 2, int(face.top()) - 1, 5, int(face.height()) + 3);
        } else {
            const int y = int(std::floor(face.y() + guide.position * face.height()));
            region += QRect(int(face.left()) - 1, y - 2, int(face.width()) + 3, 5);
        }
    }
    return region;
}

// Starts from a transparent image so that layers can be stacked, and scales the painter so that
// paintLabel() works in millimetres. The image is the size of the whole label, which lets blit()
// use one offset for each layer.
QImage LabelView::renderLayer(const Template& design, const ProductRow& row, bool screenMarks) const
{
    QImage image(labelPixelSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double scale = pixelsPerMm();
    painter.scale(scale, scale);
    LabelPaintOptions options = paintOptions();
    options.screenMarks = screenMarks;
    paintLabel(painter, design, row, options);
    return image;
}

QImage LabelView::labelImage()
{
    if (!m_cacheValid) {
        m_cache = renderLayer(m_services.document.state().design(), row(), true);
        m_cacheValid = true;
    }
    return m_cache;
}

// Needs an active gesture and draws from g.before, the design as it was when the gesture began.
void LabelView::buildGestureLayers()
{
    const Gesture& g = *m_gesture;
    const auto& elements = g.before.elements();
    // The elements a gesture changes lie between the lowest and the highest of them; those
    // below and above are drawn once into two layers.
    const ElementIds changing = g.kind == GestureKind::Drag ? g.moving : ElementIds{g.id};
    std::size_t low = elements.size(), high = 0;
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (std::find(changing.begin(), changing.end(), elements[i].id()) != changing.end()) {
            low = std::min(low, i);
            high = std::max(high, i);
        }
    // In a design that has elements, a search without a match leaves low above high. m_layersValid
    // is then not set here. With five elements and only index 2 changing, low and high are both 2,
    // the layer below holds 0 and 1, and the layer above holds 3 and 4.
    if (low > high)
        return;
    Json below = Json::array(), above = Json::array();
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (i < low)
            below.push_back(elements[i].json);
        else if (i > high)
            above.push_back(elements[i].json);
    const ProductRow shown = row();
    const ProductRow plain = withoutMeals(shown);
    // The bottom layer keeps the design's background and leaves out the screen marks; the top one
    // has a clear background and carries the marks, so they stay above the elements being moved.
    m_below = renderLayer(g.before.merged(Json{{"elements", below}}), plain, false);
    m_above = renderLayer(g.before.merged(Json{{"elements", above}, {"background", transparentBackground()}}),
                          shown, true);
    m_sprites.clear();
    const EditorState& state = m_services.document.state();
    const bool tent = foldsAsTentCard(g.before, state.sheetLayout().paper);
    if (g.kind == GestureKind::Drag && !tent) {
        // Each element between them drawn once alone; those that move are moved by whole pixels
        // while the drag lasts.
        const double scale = pixelsPerMm();
        const QSizeF face = editableFaceSize(state);
        LabelPaintOptions options = paintOptions();
        options.paper.json.erase("shape"); // the round clip is applied where the sprites land
        options.screenMarks = false;
        for (std::size_t i = low; i <= high; ++i) {
            const TemplateElement& element = elements[i];
            const QRectF bounds = elementBoundsMm(element, face);
            // Room around the bounds for antialiasing and the border, whose width is turned from
            // CSS pixels into screen pixels. At 4 pixels per mm a border of 2 CSS pixels, about
            // 0.53 mm, needs 3 pixels, so the reach is 7.
            const int reach = 4 + int(std::ceil(element.style().borderWidth() * kMmPerCssPixel * scale));
            const QRect pixels = QRectF(bounds.topLeft() * scale, bounds.size() * scale)
                                     .toAlignedRect()
                                     .adjusted(-reach, -reach, reach, reach);
            Sprite sprite;
            sprite.id = element.id();
            // Elements that stay put but lie between moving ones become sprites too, because the
            // stacking order must hold while the others pass over or under them.
            sprite.moves = std::find(g.moving.begin(), g.moving.end(), sprite.id) != g.moving.end();
            sprite.image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
            sprite.image.fill(Qt::transparent);
            QPainter painter(&sprite.image);
            // Moved before scaling, so the offset counts in pixels; the other way round it would
            // be multiplied by the scale.
            painter.translate(-pixels.topLeft());
            painter.scale(scale, scale);
            const Template single = g.before.merged(
                Json{{"elements", Json::array({element.json})}, {"background", transparentBackground()}});
            paintLabel(painter, single, plain, options);
            sprite.origin = pixels.topLeft();
            // Where the element stood at the start, in widget pixels. paintLabelLayers() subtracts
            // it from the current position to get the shift.
            sprite.startTopLeft = elementRectIn(element).topLeft();
            m_sprites.push_back(std::move(sprite));
        }
    }
    // Set last, and also when no sprites were made: an empty sprite list tells paintLabelLayers()
    // to draw the changing elements afresh.
    m_layersValid = true;
}

void LabelView::dropGestureLayers()
{
    m_below = m_above = QImage();
    m_sprites.clear();
    m_layersValid = false;
}

void LabelView::onTemplateChanged()
{
    // The change comes from this view's own work while the flag is set, so it must not end the
    // gesture.
    if (m_applying)
        return;
    if (m_gesture) {
        // The design changed under the gesture (an undo from the menu): the gesture ends.
        m_gesture.reset();
        m_guides.clear();
        dropGestureLayers();
    }
    m_cacheValid = false;
    updateGeometry();
    setMinimumSize(sizeHint());
    update();
}

void LabelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The label is centred, so a new size can shift all of it; repainting just the newly exposed
    // strip would leave the old picture behind.
    update();
}

void LabelView::paintRulers(QPainter& painter, const QRect& dirty) const
{
    const QRect label = labelRect();
    const QRect top(label.left(), label.top() - kRulerGap - kRulerSize, label.width(), kRulerSize);
    const QRect left(label.left() - kRulerGap - kRulerSize, label.top(), kRulerSize, label.height());
    if (!dirty.intersects(top) && !dirty.intersects(left))
        return;
    const QColor base = palette().color(QPalette::Base);
    const QColor ink = palette().color(QPalette::PlaceholderText);
    const QSizeF mm = labelSizeFor(m_services.document.state().design(), paintOptions());
    const double scale = pixelsPerMm();
    painter.save();
    painter.fillRect(top, base);
    painter.fillRect(left, base);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(ink);
    for (const int tick : rulerTicksMm(mm.width())) {
        // Rounded from the exact position each time, so errors do not add up along the ruler: at
        // 3.78 pixels per mm, tick 10 falls on pixel 38.
        const int x = label.left() + int(std::round(tick * scale));
        painter.drawLine(x, top.bottom() - 5, x, top.bottom());
        if (tick > 0)
            painter.drawText(QRect(x - 20, top.top(), 40, kRulerSize - 6), Qt::AlignCenter,
                             QString::number(tick));
    }
    for (const int tick : rulerTicksMm(mm.height())) {
        const int y = label.top() + int(std::round(tick * scale));
        painter.drawLine(left.right() - 5, y, left.right(), y);
        if (tick > 0) {
            painter.save();
            // Moves to the tick and turns, so the number reads upwards along the left ruler. The
            // inner save and restore keep one tick's turn from affecting the next.
            painter.translate(left.left() + (kRulerSize - 6) / 2.0, y);
            painter.rotate(-90);
            painter.drawText(QRect(-20, -7, 40, 14), Qt::AlignCenter, QString::number(tick));
            painter.restore();
        }
    }
    painter.restore();
}

void LabelView::paintLabelLayers(QPainter& painter, const QRegion& dirty)
{
    const QRect label = labelRect();
    const QPoint origin = label.topLeft();
    // Copies just the dirty parts. The target is in widget pixels, and shifting it back by the
    // origin gives the matching part of the image, so nothing is scaled.
    const auto blit = [&](const QImage& image) {
        for (const QRect& r : dirty) {
            const QRect target = r & label;
            if (!target.isEmpty())
                painter.drawImage(target, image, target.translated(-origin));
        }
    };
    // Until the gesture has really moved and its layers exist, the ordinary image is right and is
    // used. labelImage() is called for its effect of renewing m_cache.
    if (!m_gesture || !m_gesture->moved || !m_layersValid) {
        labelImage();
        blit(m_cache);
        return;
    }
    blit(m_below);
    const EditorState& state = m_services.document.state();
    const Template& design = state.design();
    painter.save();
    // Sprites are drawn whole and could reach over the rulers or beyond the dirty area, so both
    // limits are set as a clip. The round clip below is intersected with this one and makes up for
    // the shape removed from the sprites' paper.
    painter.setClipRegion(dirty & label);
    if (state.sheetLayout().paper.isRound()) {
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(label));
        painter.setClipPath(ellipse, Qt::IntersectClip);
    }
    if (!m_sprites.empty()) {
        for (const Sprite& sprite : m_sprites) {
            QPoint shift;
            if (sprite.moves)
                if (const auto index = elementIndex(design, sprite.id)) {
                    const QPointF moved =
                        elementRectIn(design.elements()[*index]).topLeft() - sprite.startTopLeft;
                    // Whole pixels only, so the sprite is copied without resampling and stays
                    // sharp: a move of 12.4 pixels shifts it by 12. If the element is no longer in
                    // the design, the shift stays zero.
                    shift = QPoint(int(std::round(moved.x())), int(std::round(moved.y())));
                }
            painter.drawImage(origin + sprite.origin + shift, sprite.image);
        }
    } else {
        // Resizing, turning, or a tent card: the changing elements drawn as they are now.
        const ElementIds changing =
            m_gesture->kind == GestureKind::Drag ? m_gesture->moving : ElementIds{m_gesture->id};
        // The range is found in the design from before the gesture, exactly as
        // buildGestureLayers() did, so it fits between the two layers. The elements themselves are
        // then taken from the current design, which holds the new size or turn.
        const auto& before = m_gesture->before.elements();
        std::size_t low = before.size(), high = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (std::find(changing.begin(), changing.end(), before[i].id()) != changing.end()) {
                low = std::min(low, i);
                high = std::max(high, i);
            }
        Json middle = Json::array();
        for (std::size_t i = low; i <= high && i < before.size(); ++i)
            if (const auto index = elementIndex(design, before[i].id()))
                middle.push_back(design.elements()[*index].json);
        const double scale = pixelsPerMm();
        painter.translate(origin);
        painter.scale(scale, scale);
        LabelPaintOptions options = paintOptions();
        options.screenMarks = false;
        paintLabel(painter,
                   design.merged(Json{{"elements", middle}, {"background", transparentBackground()}}),
                   withoutMeals(row()), options);
    }
    // Lifts the clip and the scaling before the top layer is copied, since blit() expects plain
    // widget pixels.
    painter.restore();
    blit(m_above);
}

// The order matters: the background fill replaces the clearing Qt leaves out, and the overlays
// come last so that the label does not cover them.
void LabelView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion dirty = event->region();
    const QColor back = palette().color(QPalette::Window);
    for (const QRect& r : dirty)
        painter.fillRect(r, back);
    paintRulers(painter, event->rect());
    paintLabelLayers(painter, dirty);
    paintOverlays(painter);
}

} // namespace tagsmith::ui
