#include "ui/canvas/label_view.h"

#include "editor/field_jobs.h"

#include "editor/canvas_elements.h"
#include "editor/design_commands.h"
#include "ui/canvas/canvas_style.h"
#include "ui/canvas/edit_actions.h"
#include "ui/common/ui_text.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tagsmith::ui {

namespace {

constexpr int kRulerSize = 20;
constexpr int kRulerGap = 4;
constexpr int kPad = 24;
constexpr int kLeading = kPad + kRulerSize + kRulerGap;
constexpr double kHandleSize = 10;
constexpr double kDeleteSize = 18;
// How far the selection's outline, handle and button reach beyond the element's box.
constexpr int kOverlayReach = 12;

ProductRow withoutMeals(ProductRow row)
{
    row.erase("meals");
    return row;
}

Json transparentBackground()
{
    return Json{{"color", "transparent"}};
}

QImage gridTile()
{
    QImage tile(LabelView::kGridStep, LabelView::kGridStep, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    tile.setPixelColor(LabelView::kGridDot, LabelView::kGridDot, QColor(0, 0, 0, 51));
    return tile;
}

} // namespace

LabelView::LabelView(EditorServices services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    EditorDocument* document = &m_services.document;
    connect(document, &EditorDocument::templateChanged, this, &LabelView::onTemplateChanged);
    connect(document, &EditorDocument::productsChanged, this, &LabelView::invalidate);
    // Field templates write amounts and dates in the interface language.
    connect(&m_services.locale, &LocaleController::localeChanged, this, &LabelView::invalidate);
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
    m_rowId = m_services.document.state().ui().selectedProductId;
}

void LabelView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, kMinCanvasZoom, kMaxCanvasZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    invalidate();
    updateGeometry();
    setMinimumSize(sizeHint());
}

void LabelView::invalidate()
{
    m_cacheValid = false;
    update();
}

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
    const double scale = kCanvasPxPerMm * m_zoom;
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
    return QPoint(std::max(kLeading, (width() - size.width() + kLeading - kPad) / 2),
                  std::max(kLeading, (height() - size.height() + kLeading - kPad) / 2));
}

QRect LabelView::labelRect() const
{
    return QRect(labelOrigin(), labelPixelSize());
}

QRectF LabelView::faceRect() const
{
    const EditorState& state = m_services.document.state();
    const FaceRect face = editableFace(state.design(), state.sheetLayout().paper);
    const double scale = kCanvasPxPerMm * m_zoom;
    const QPointF origin = labelOrigin();
    return QRectF(origin.x() + face.x * scale, origin.y() + face.y * scale, face.width * scale,
                  face.height * scale);
}

QRectF LabelView::elementRectIn(const TemplateElement& element) const
{
    const QRectF face = faceRect();
    return QRectF(face.x() + element.x() * face.width(), face.y() + element.y() * face.height(),
                  element.w() * face.width(), element.h() * face.height());
}

QRectF LabelView::elementRect(const std::string& id) const
{
    for (const auto& element : m_services.document.state().design().elements())
        if (element.id() == id)
            return elementRectIn(element);
    return {};
}

QRectF LabelView::resizeHandleRect() const
{
    const auto& selected = m_services.document.state().ui().selectedElementId;
    if (!selected)
        return {};
    const QRectF box = elementRect(*selected);
    if (box.isNull())
        return {};
    return QRectF(box.right() - kHandleSize / 2, box.bottom() - kHandleSize / 2, kHandleSize, kHandleSize);
}

QRectF LabelView::deleteButtonRect() const
{
    const auto& selected = m_services.document.state().ui().selectedElementId;
    if (!selected)
        return {};
    const QRectF box = elementRect(*selected);
    if (box.isNull())
        return {};
    return QRectF(box.right() - kDeleteSize / 2, box.top() - kDeleteSize / 2, kDeleteSize, kDeleteSize);
}

QRect LabelView::overlayBounds(const QRectF& element) const
{
    return element.toAlignedRect().adjusted(-kOverlayReach, -kOverlayReach, kOverlayReach, kOverlayReach);
}

QRegion LabelView::guideRegion(const std::vector<SnapGuide>& guides) const
{
    QRegion region;
    const QRectF face = faceRect();
    for (const SnapGuide& guide : guides) {
        if (guide.direction == GuideDirection::Vertical) {
            const int x = int(std::floor(face.x() + guide.position * face.width()));
            region += QRect(x - 2, int(face.top()) - 1, 5, int(face.height()) + 3);
        } else {
            const int y = int(std::floor(face.y() + guide.position * face.height()));
            region += QRect(int(face.left()) - 1, y - 2, int(face.width()) + 3, 5);
        }
    }
    return region;
}

QImage LabelView::renderLayer(const Template& design, const ProductRow& row, bool screenMarks) const
{
    QImage image(labelPixelSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double scale = kCanvasPxPerMm * m_zoom;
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

void LabelView::buildGestureLayers()
{
    const Gesture& g = *m_gesture;
    const auto elements = g.before.elements();
    Json below = Json::array(), above = Json::array();
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (i < g.index)
            below.push_back(elements[i].json);
        else if (i > g.index)
            above.push_back(elements[i].json);
    const ProductRow shown = row();
    const ProductRow plain = withoutMeals(shown);
    m_below = renderLayer(g.before.merged(Json{{"elements", below}}), plain, false);
    m_above = renderLayer(g.before.merged(Json{{"elements", above}, {"background", transparentBackground()}}),
                          shown, true);
    m_sprite = QImage();
    const EditorState& state = m_services.document.state();
    const bool tent = g.before.isTent() || state.sheetLayout().paper.foldable();
    if (g.kind == GestureKind::Drag && !tent) {
        // The moving element alone, drawn once and moved by whole pixels while the drag lasts.
        const TemplateElement& element = elements[g.index];
        const double scale = kCanvasPxPerMm * m_zoom;
        const QPointF origin = labelOrigin();
        const QRectF box = elementRectIn(element).translated(-origin);
        const int reach = 4 + int(std::ceil(element.style().borderWidth() * kMmPerCssPixel * scale));
        const QRect bounds = box.toAlignedRect().adjusted(-reach, -reach, reach, reach);
        m_sprite = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        m_sprite.fill(Qt::transparent);
        QPainter painter(&m_sprite);
        painter.translate(-bounds.topLeft());
        painter.scale(scale, scale);
        LabelPaintOptions options = paintOptions();
        options.paper.json.erase("shape"); // the round clip is applied where the sprite lands
        options.screenMarks = false;
        const Template single = g.before.merged(
            Json{{"elements", Json::array({element.json})}, {"background", transparentBackground()}});
        paintLabel(painter, single, plain, options);
        m_spriteOrigin = bounds.topLeft();
        m_spriteStartRect = box;
    }
    m_layersValid = true;
}

void LabelView::dropGestureLayers()
{
    m_below = m_above = m_sprite = QImage();
    m_layersValid = false;
}

void LabelView::onTemplateChanged()
{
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
    const double scale = kCanvasPxPerMm * m_zoom;
    painter.save();
    painter.fillRect(top, base);
    painter.fillRect(left, base);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(ink);
    for (const int tick : rulerTicksMm(mm.width())) {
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
    const auto blit = [&](const QImage& image) {
        for (const QRect& r : dirty) {
            const QRect target = r & label;
            if (!target.isEmpty())
                painter.drawImage(target, image, target.translated(-origin));
        }
    };
    if (!m_gesture || !m_gesture->moved || !m_layersValid) {
        labelImage();
        blit(m_cache);
        return;
    }
    blit(m_below);
    const EditorState& state = m_services.document.state();
    const auto elements = state.design().elements();
    if (m_gesture->index < elements.size()) {
        const TemplateElement& element = elements[m_gesture->index];
        painter.save();
        painter.setClipRegion(dirty & label);
        if (state.sheetLayout().paper.isRound()) {
            QPainterPath ellipse;
            ellipse.addEllipse(QRectF(label));
            painter.setClipPath(ellipse, Qt::IntersectClip);
        }
        if (!m_sprite.isNull()) {
            const QPointF moved =
                elementRectIn(element).translated(-QPointF(origin)).topLeft() - m_spriteStartRect.topLeft();
            painter.drawImage(origin + m_spriteOrigin +
                                  QPoint(int(std::round(moved.x())), int(std::round(moved.y()))),
                              m_sprite);
        } else {
            const double scale = kCanvasPxPerMm * m_zoom;
            painter.translate(origin);
            painter.scale(scale, scale);
            LabelPaintOptions options = paintOptions();
            options.screenMarks = false;
            const Template single = state.design().merged(
                Json{{"elements", Json::array({element.json})}, {"background", transparentBackground()}});
            paintLabel(painter, single, withoutMeals(row()), options);
        }
        painter.restore();
    }
    blit(m_above);
}

void LabelView::paintOverlays(QPainter& painter) const
{
    const QRect label = labelRect();
    const EditorState& state = m_services.document.state();
    painter.save();
    if (state.sheetLayout().paper.isRound()) {
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(label));
        painter.setClipPath(ellipse, Qt::IntersectClip);
    }
    static const QBrush grid(gridTile());
    painter.setBrushOrigin(label.topLeft());
    painter.fillRect(label, grid);

    const QRectF face = faceRect();
    painter.setPen(QPen(canvasGuideColor(), 1));
    for (const SnapGuide& guide : m_guides) {
        if (guide.direction == GuideDirection::Vertical) {
            const double x = std::floor(face.x() + guide.position * face.width()) + 0.5;
            painter.drawLine(QPointF(x, face.top()), QPointF(x, face.bottom()));
        } else {
            const double y = std::floor(face.y() + guide.position * face.height()) + 0.5;
            painter.drawLine(QPointF(face.left(), y), QPointF(face.right(), y));
        }
    }
    painter.restore();

    const auto& selectedId = state.ui().selectedElementId;
    if (!selectedId)
        return;
    const auto index = elementIndex(state.design(), *selectedId);
    if (!index)
        return;
    const TemplateElement element = state.design().elements()[*index];
    const QRectF box = elementRectIn(element);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(canvasSelectionColor(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(-1, -1, 1, 1));

    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(canvasSelectionColor());
    painter.drawRect(resizeHandleRect());

    const QRectF button = deleteButtonRect();
    painter.setBrush(canvasDeleteColor());
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(button);
    const QPointF c = button.center();
    const double arm = kDeleteSize * 0.2;
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));

    // The badge names what is selected: the bound column, the text, or the kind.
    QString badge = QString::fromStdString(elementBadgeText(element));
    if (badge == QLatin1String("QR code"))
        badge = uiText(m_services.locale, "editor.toolbar.add_qr", u"QR code");
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    badge = metrics.elidedText(badge.simplified(), Qt::ElideRight, std::max(40, label.width() - 16));
    // On a tent card the badge sits on the face being edited.
    const QRectF badgeRect(face.left() + 4, face.top() + 4, metrics.horizontalAdvance(badge) + 12, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(canvasSelectionColor());
    painter.drawRoundedRect(badgeRect, 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(badgeRect, Qt::AlignCenter, badge);
    painter.restore();
}

bool LabelView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (resizeHandleRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(),
                               uiText(m_services.locale, "editor.canvas.drag_to_resize", u"Drag to resize"),
                               this);
        else if (deleteButtonRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(),
                               uiText(m_services.locale, "editor.sidebar.design.delete", u"Delete"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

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

void LabelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF pos = event->position();
    const EditorState& state = m_services.document.state();
    const auto& selected = state.ui().selectedElementId;
    if (selected && deleteButtonRect().contains(pos)) {
        Q_EMIT deleteRequested(QString::fromStdString(*selected));
        return;
    }
    std::optional<std::string> hit;
    GestureKind kind = GestureKind::Drag;
    if (selected && resizeHandleRect().contains(pos)) {
        hit = selected;
        kind = GestureKind::Resize;
    } else {
        hit = elementUnder(pos);
    }
    if (!hit) {
        if (selected)
            m_services.session.selectElement(std::nullopt);
        return;
    }
    if (selected != hit)
        m_services.session.selectElement(hit);
    const Template design = m_services.document.state().design();
    const auto index = elementIndex(design, *hit);
    if (!index)
        return;
    const TemplateElement element = design.elements()[*index];
    m_gesture = Gesture{kind, *hit, *index, pos, element.x(), element.y(), element.w(), element.h(), design};
}

void LabelView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    if (!m_gesture) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (resizeHandleRect().contains(pos))
            shape = Qt::SizeFDiagCursor;
        else if (deleteButtonRect().contains(pos))
            shape = Qt::PointingHandCursor;
        if (cursor().shape() != shape)
            setCursor(shape);
        return;
    }
    Gesture& g = *m_gesture;
    const QPointF delta = pos - g.start;
    if (!g.moved && delta.isNull())
        return;
    const QRectF face = faceRect();
    const QRectF oldBox = elementRect(g.id);
    const std::vector<SnapGuide> oldGuides = m_guides;
    Template next;
    if (g.kind == GestureKind::Drag) {
        const DragOutcome outcome = dragPosition(g.before.elements(), g.index, g.startX, g.startY, delta.x(),
                                                 delta.y(), face.width(), face.height());
        next = movedElements(g.before, {g.id}, outcome.x - g.startX, outcome.y - g.startY);
        m_guides = outcome.guides;
    } else {
        const ElementSize size =
            resizedSize(g.startW, g.startH, delta.x(), delta.y(), face.width(), face.height());
        next = withElementBox(g.before, g.id, FaceBox{g.startX, g.startY, size.w, size.h});
    }
    const bool first = !g.moved;
    if (first)
        buildGestureLayers();
    g.moved = true;
    m_applying = true;
    // The first change records the design as it was before the gesture; the rest follow the
    // pointer without adding undo steps.
    const bool record = !g.recorded && !next.sameValueAs(m_services.document.state().design());
    m_services.document.editDesign(
        next, record ? Recording(g.kind == GestureKind::Drag ? EditStep::Move : EditStep::Resize)
                     : kFoldIntoLastStep);
    g.recorded = g.recorded || record;
    m_applying = false;
    m_cacheValid = false;

    const EditorState& state = m_services.document.state();
    const bool tent = g.before.isTent() || state.sheetLayout().paper.foldable();
    if (first || tent) {
        update();
        return;
    }
    QRegion dirty = QRegion(overlayBounds(oldBox)) + overlayBounds(elementRect(g.id));
    dirty += guideRegion(oldGuides);
    dirty += guideRegion(m_guides);
    update(dirty);
}

void LabelView::finishGesture()
{
    if (!m_gesture)
        return;
    const Gesture g = *m_gesture;
    m_gesture.reset();
    m_guides.clear();
    dropGestureLayers();
    // The label is painted again whole, exactly as the painter draws it.
    m_cacheValid = false;
    update();
}

void LabelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        finishGesture();
    else
        QWidget::mouseReleaseEvent(event);
}

void LabelView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto hit = elementUnder(event->position())) {
        // The double click's own press started a gesture; it must not outlive the dialog.
        m_gesture.reset();
        Q_EMIT quickEditRequested(QString::fromStdString(*hit));
    }
}

void LabelView::keyPressEvent(QKeyEvent* event)
{
    const auto& selected = m_services.document.state().ui().selectedElementId;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selected) {
        Q_EMIT quickEditRequested(QString::fromStdString(*selected));
        return;
    }
    if (event->key() == Qt::Key_Escape && selected) {
        m_services.session.selectElement(std::nullopt);
        return;
    }
    QWidget::keyPressEvent(event);
}

std::optional<std::string> LabelView::elementUnder(QPointF pos) const
{
    const QRectF face = faceRect();
    if (face.width() <= 0 || face.height() <= 0)
        return std::nullopt;
    const double scale = kCanvasPxPerMm * m_zoom;
    const EditorState& state = m_services.document.state();
    return elementAt(state.design(), (pos - face.topLeft()) / scale, editableFaceSize(state),
                     state.ui().selectedElementIds);
}

void LabelView::setContextMenuActions(EditActions* actions)
{
    m_contextActions = actions;
}

void LabelView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_contextActions)
        return;
    // The element under the pointer becomes the selection unless it is part of it already.
    if (const auto hit = elementUnder(event->pos())) {
        const auto& ids = m_services.document.state().ui().selectedElementIds;
        if (std::find(ids.begin(), ids.end(), *hit) == ids.end())
            m_services.session.selectElement(hit);
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("canvasContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_contextActions->fillContextMenu(menu);
    menu->popup(event->globalPos());
}

bool LabelView::focusNextPrevChild(bool next)
{
    if (hasFocus()) {
        const EditorState& state = m_services.document.state();
        const auto target = nextElementId(state.design(), state.ui().selectedElementId, !next);
        if (target) {
            m_services.session.selectElement(target);
            return true;
        }
        if (state.ui().selectedElementId)
            m_services.session.selectElement(std::nullopt);
    }
    return QWidget::focusNextPrevChild(next);
}

} // namespace tagsmith::ui
