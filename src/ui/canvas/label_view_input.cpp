// What the mouse and the keys do on the label: choosing elements (a click, Shift or Ctrl with a
// click, a rubber band), and the gestures that move, resize and turn them, each one undo step.

#include "ui/canvas/label_view.h"

#include "editor/canvas_elements.h"
#include "editor/design_commands.h"
#include "render/element_geometry.h"
#include "ui/canvas/edit_actions.h"
#include "ui/canvas/label_view_metrics.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace tagsmith::ui {

namespace {

// A linear search through the id list. The selection code asks it before appending an id, so that
// no element is selected twice.
bool contains(const ElementIds& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Either key is enough, and both together mean the same as one.
bool adds(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

} // namespace

// A face without area has nothing to hit, and the early return also keeps such a face out of the
// conversion from pixels to millimetres.
std::optional<std::string> LabelView::elementUnder(QPointF pos) const
{
    const QRectF face = faceRect();
    if (face.width() <= 0 || face.height() <= 0)
        return std::nullopt;
    const EditorState& state = m_services.document.state();
    return elementAt(state.design(), toFaceMm(pos), editableFaceSize(state), state.ui().selectedElementIds);
}

void LabelView::setContextMenuActions(EditActions* actions)
{
    m_contextActions = actions;
}

// A selection equal to the present one is not sent to the session, so callers may call this freely
// without causing a needless change.
void LabelView::select(ElementIds ids)
{
    if (ids == m_services.document.state().ui().selectedElementIds)
        return;
    m_services.session.selectElements(std::move(ids));
}

// Keeps a copy of the whole design, which every later step of the gesture starts from. A drag
// takes its elements from the selection in the document, so a caller that changes the selection
// has to do so before this call. Locked elements are left out of the moving list; if nothing else
// is selected the list stays empty and followGesture ignores the drag. The document itself is not
// touched here.
void LabelView::startGesture(GestureKind kind, const std::string& id, QPointF pos)
{
    const EditorState& state = m_services.document.state();
    Gesture g{kind, id, {}, pos, state.design(), {}, false, false, {}, pos, {}};
    if (kind == GestureKind::Drag) {
        std::vector<TemplateElement> moving;
        for (const TemplateElement& element : elementsOf(g.before, selectedElementsIn(state)))
            if (!element.locked()) {
                g.moving.push_back(element.id());
                moving.push_back(element);
            }
        if (const auto bounds = boundsOf(moving, editableFaceSize(state)))
            g.startBounds = *bounds;
    }
    m_gesture = std::move(g);
}

void LabelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF pos = event->position();
    // The handles and the button are tested before the elements because they sit on the outline's
    // corners and above its top edge. A press there could otherwise reach another element, or
    // empty canvas, and change the selection.
    if (const auto element = handledElement()) {
        if (deleteButtonRect().contains(pos)) {
            Q_EMIT deleteRequested(QString::fromStdString(element->id()));
            return;
        }
        if (rotateHandleRect().contains(pos)) {
            startGesture(GestureKind::Rotate, element->id(), pos);
            return;
        }
        if (resizeHandleRect().contains(pos)) {
            startGesture(GestureKind::Resize, element->id(), pos);
            return;
        }
    }
    // A copy rather than a reference, since select() below replaces the selection in the document
    // while this function still needs the one the press found.
    const ElementIds selected = m_services.document.state().ui().selectedElementIds;
    const auto hit = elementUnder(pos);
    if (adds(event->modifiers())) {
        if (!hit) {
            startGesture(GestureKind::Band, {}, pos);
            // The band adds to what was selected, so the selection is kept here and finishGesture
            // joins it with what the band touches.
            m_gesture->bandBase = selected;
            return;
        }
        if (contains(selected, *hit)) {
            // Shift or Ctrl on a selected element takes it out of the selection.
            ElementIds fewer = selected;
            fewer.erase(std::remove(fewer.begin(), fewer.end(), *hit), fewer.end());
            select(fewer);
            // No gesture starts, so moving the mouse after taking an element out drags nothing.
            return;
        }
        ElementIds more = selected;
        more.push_back(*hit);
        // Selecting comes before startGesture, which reads the selection; in the other order the
        // new element would stay behind in the drag.
        select(more);
        startGesture(GestureKind::Drag, *hit, pos);
        return;
    }
    if (!hit) {
        // The selection is cleared at the press, so a plain click on empty canvas needs no further
        // work at the release.
        select({});
        startGesture(GestureKind::Band, {}, pos);
        return;
    }
    const bool partOfSelection = contains(selected, *hit);
    if (!partOfSelection)
        select({*hit});
    startGesture(GestureKind::Drag, *hit, pos);
    // With A, B and C selected, a press on B sets this: movement drags all three, while a release
    // without movement leaves only B selected. With B selected alone there is nothing to collapse.
    m_gesture->collapseOnClick = partOfSelection && selected.size() > 1;
}

// Without a gesture only the cursor shape follows the pointer. The handle rectangles are empty
// when no element has handles, and an empty rectangle contains no point, so the arrow remains.
void LabelView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    if (!m_gesture) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (resizeHandleRect().contains(pos))
            shape = Qt::SizeFDiagCursor;
        else if (rotateHandleRect().contains(pos))
            shape = Qt::CrossCursor;
        else if (deleteButtonRect().contains(pos))
            shape = Qt::PointingHandCursor;
        if (cursor().shape() != shape)
            setCursor(shape);
        return;
    }
    followGesture(pos, event->modifiers());
}

// Each step is worked out from the design at the press and the whole distance since then, not from
// the previous step. Going 40 pixels right and 10 back therefore gives a move of 30, and rounding
// or snapping does not add up. Once something has moved, a distance of zero is handled too, so the
// pointer can bring the element back to its start.
void LabelView::followGesture(QPointF pos, Qt::KeyboardModifiers modifiers)
{
    Gesture& g = *m_gesture;
    const QPointF delta = pos - g.start;
    if (!g.moved && delta.isNull())
        return;
    if (g.kind == GestureKind::Band) {
        // The larger of the two distances counts: 2 across and 2 down is still a click, 3 across
        // begins a band. Once begun, the band may shrink below the threshold again.
        if (!g.moved && std::max(std::abs(delta.x()), std::abs(delta.y())) < kBandThreshold)
            return;
        // Both the old and the new band are repainted, so the old one is read before bandEnd
        // changes. The two extra pixels leave room for the border.
        QRegion dirty = QRegion(bandRect().toAlignedRect().adjusted(-2, -2, 2, 2));
        g.moved = true;
        g.bandEnd = pos;
        dirty += bandRect().toAlignedRect().adjusted(-2, -2, 2, 2);
        update(dirty);
        return;
    }
    // A drag of nothing but locked elements goes nowhere.
    if (g.kind == GestureKind::Drag && g.moving.empty())
        return;
    const EditorState& state = m_services.document.state();
    const QSizeF faceMm = editableFaceSize(state);
    const QRectF face = faceRect();
    const Template& current = state.design();
    const ElementIds changing = g.kind == GestureKind::Drag ? g.moving : ElementIds{g.id};
    // Collects the places of the old guides and outlines before m_guides and the document change;
    // without them, traces of the previous step would stay on screen.
    QRegion dirty = guideRegion(m_guides);
    for (const TemplateElement& element : elementsOf(current, changing))
        dirty += overlayBounds(element);

    Template next = g.before;
    EditStep step = EditStep::Move;
    const auto start = elementIndex(g.before, g.id);
    if (g.kind == GestureKind::Drag) {
        // Everything that stays put is handed to the snapping, including locked elements that are
        // part of the selection.
        std::vector<FaceBox> others;
        for (const TemplateElement& element : g.before.elements())
            if (!contains(g.moving, element.id()))
                others.push_back(elementBounds(element, faceMm));
        const DragOutcome outcome =
            dragOffset(g.startBounds, others, delta.x(), delta.y(), face.width(), face.height());
        next = movedElements(g.before, g.moving, outcome.dx, outcome.dy);
        m_guides = outcome.guides;
    } else if (g.kind == GestureKind::Resize && start) {
        const TemplateElement& element = g.before.elements()[*start];
        step = EditStep::Resize;
        // The pointer's distance is in pixels and the box in millimetres: at 4 pixels per
        // millimetre, 20 pixels make 5.
        const QPointF mm = delta / pixelsPerMm();
        next =
            withElementBox(g.before, g.id, resizedBox(element, faceMm, mm.x(), mm.y(), keepsAspect(element)));
    } else if (g.kind == GestureKind::Rotate && start) {
        const TemplateElement& element = g.before.elements()[*start];
        step = EditStep::Rotate;
        // The turn follows the pointer's position around the element's centre, not the distance it
        // has moved. The centre comes from the design at the press, so it stays fixed during the
        // gesture.
        const QPointF centre = elementBoxMm(element, faceMm).center();
        next = withRotation(g.before, {g.id},
                            handleRotation(centre, toFaceMm(pos), modifiers & Qt::ShiftModifier));
    }
    // The layers are built once, at the first real change and while the document still holds the
    // design from before the gesture. A click without movement builds none.
    const bool first = !g.moved;
    if (first)
        buildGestureLayers();
    g.moved = true;
    m_applying = true;
    // The first change records the design as it was before the gesture; the rest follow the
    // pointer within that one undo step.
    g.stretch.apply(m_services.document, next, step);
    m_applying = false;
    m_cacheValid = false;

    // The first step switches to the gesture's layers and repaints everything. On a tent card each
    // step does so, instead of only the regions gathered in dirty.
    const bool tent = foldsAsTentCard(g.before, state.sheetLayout().paper);
    if (first || tent) {
        update();
        return;
    }
    // Read from the document again, because these are the places the elements have after the
    // change.
    for (const TemplateElement& element : elementsOf(m_services.document.state().design(), changing))
        dirty += overlayBounds(element);
    dirty += guideRegion(m_guides);
    update(dirty);
}

// The gesture is moved out and cleared before select() runs, so whatever the new selection sets
// off finds no gesture under way. A release without a gesture, such as the one after a press on
// the delete button, does nothing.
void LabelView::finishGesture()
{
    if (!m_gesture)
        return;
    const Gesture g = std::move(*m_gesture);
    m_gesture.reset();
    m_guides.clear();
    dropGestureLayers();
    if (g.kind == GestureKind::Band && g.moved) {
        const EditorState& state = m_services.document.state();
        // The band may be drawn in any direction: from (100, 80) to (40, 120) it becomes the
        // rectangle with corners (40, 80) and (100, 120).
        const QRectF band = QRectF(g.start, g.bandEnd).normalized();
        const QRectF bandMm(toFaceMm(band.topLeft()), toFaceMm(band.bottomRight()));
        // Starts from the selection kept at the press, which is empty for a plain band, and skips
        // ids already in it. A plain band that touches nothing thus leaves nothing selected.
        ElementIds chosen = g.bandBase;
        for (const std::string& id : elementsTouching(state.design(), bandMm, editableFaceSize(state)))
            if (!contains(chosen, id))
                chosen.push_back(id);
        select(chosen);
    } else if (g.collapseOnClick && !g.moved) {
        select({g.id});
    }
    // The label is painted again whole, exactly as the painter draws it.
    m_cacheValid = false;
    update();
}

// Releasing another button leaves a gesture of the left button running.
void LabelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        finishGesture();
    else
        QWidget::mouseReleaseEvent(event);
}

// The base class is not called, because its handler treats a double click as another press and
// would start a new gesture.
void LabelView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto hit = elementUnder(event->position())) {
        // The double click's own press started a gesture; it must not outlive the dialog.
        m_gesture.reset();
        select({*hit});
        Q_EMIT quickEditRequested(QString::fromStdString(*hit));
    }
}

// Return needs a selected element and Escape a selection to clear; otherwise the key goes to the
// base class, which lets a parent widget such as a dialog have it.
void LabelView::keyPressEvent(QKeyEvent* event)
{
    const EditorState& state = m_services.document.state();
    const auto& selected = state.ui().selectedElementId;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selected) {
        Q_EMIT quickEditRequested(QString::fromStdString(*selected));
        return;
    }
    if (event->key() == Qt::Key_Escape && !state.ui().selectedElementIds.empty()) {
        select({});
        return;
    }
    QWidget::keyPressEvent(event);
}

// A right click on one of several selected elements keeps them all selected, and one on empty
// canvas leaves the selection as it is.
void LabelView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_contextActions)
        return;
    // The element under the pointer becomes the selection unless it is part of it already.
    if (const auto hit = elementUnder(event->pos())) {
        if (!contains(m_services.document.state().ui().selectedElementIds, *hit))
            select({*hit});
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("canvasContextMenu"));
    // popup() returns at once, so the menu lives on the heap and deletes itself when closed.
    // Otherwise each right click would leave one more child on the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_contextActions->fillContextMenu(menu);
    menu->popup(event->globalPos());
}

// Qt calls this for Tab and Shift+Tab. Returning true keeps the focus here while there is another
// element to select. When there is none, the selection is cleared and the base class moves the
// focus on, so the keyboard does not get stuck in the view.
bool LabelView::focusNextPrevChild(bool next)
{
    if (hasFocus()) {
        const EditorState& state = m_services.document.state();
        const auto target = nextElementId(state.design(), state.ui().selectedElementId, !next);
        if (target) {
            select({*target});
            return true;
        }
        if (!state.ui().selectedElementIds.empty())
            select({});
    }
    return QWidget::focusNextPrevChild(next);
}

} // namespace tagsmith::ui
