// The designer's marks over the painted label: the dot grid, snap guides, the selection's
// outlines, the handles and delete button of one selected element, lock marks, the rubber band
// and the badge. They keep their screen size whatever the zoom.

#include "ui/canvas/label_view.h"

#include "editor/canvas_elements.h"
#include "editor/design_commands.h"
#include "editor/print_check_monitor.h"
#include "i18n/message_format.h"
#include "ui/canvas/canvas_style.h"
#include "ui/canvas/label_view_metrics.h"
#include "ui/common/ui_text.h"

#include <QHelpEvent>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tagsmith::ui {

namespace {

// One dot in a transparent square, at a fifth of full opacity (51 of 255). Repeated as a brush, it
// puts dots 10, 30, 50 and so on pixels from the label's corner in both directions.
QImage gridTile()
{
    QImage tile(LabelView::kGridStep, LabelView::kGridStep, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    tile.setPixelColor(LabelView::kGridDot, LabelView::kGridDot, QColor(0, 0, 0, 51));
    return tile;
}

QRectF squareAround(QPointF centre, double side)
{
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

// Where the rotate handle of an outline sits: above the middle of its top edge, as the
// element's own "up" points.
QPointF rotateHandleCentre(const QPolygonF& outline)
{
    // The outline needs four corners, in order from the element's own top left: 0 and 1 bound the
    // top edge, 2 is the bottom right and 3 the bottom left. They turn with the element, so this
    // order holds at any angle.
    const QPointF top = (outline[0] + outline[1]) / 2;
    // The left edge, taken from bottom to top, gives the direction. For corners 0, 1 and 3 at
    // (100, 100), (200, 100) and (100, 150) the middle is (150, 100) and the handle lands at (150,
    // 78).
    QLineF up(outline[3], outline[0]);
    // An element without height has no left edge to take a direction from, and setLength() cannot
    // stretch a line without length. The handle then goes straight up on the screen, so it does
    // not fall onto the edge.
    if (up.length() <= 0)
        return top - QPointF(0, kRotateHandleDistance);
    up.setLength(kRotateHandleDistance);
    return top + (up.p2() - up.p1());
}

// A small padlock in the selection colour on a white disc, at `at` (its top-left corner).
void paintLockMark(QPainter& painter, QPointF at)
{
    painter.save();
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(canvasSelectionColor());
    const QRectF badge(at, QSizeF(14, 14));
    painter.drawRoundedRect(badge, 3, 3);
    painter.setPen(QPen(Qt::white, 1.4));
    painter.setBrush(Qt::NoBrush);
    // drawArc() counts in sixteenths of a degree, counterclockwise from three o'clock, so this is
    // the upper half of the ellipse: the shackle over the body drawn next.
    painter.drawArc(QRectF(badge.left() + 4.5, badge.top() + 2.5, 5, 6), 0, 180 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(badge.left() + 3.5, badge.top() + 6, 7, 5.5));
    painter.restore();
}

} // namespace

// Decides for the handle rectangles, the painting and the mouse alike whether there are handles,
// so what is drawn and what can be pressed agree. The index is used without a check, which relies
// on selectedElementsIn() returning only ids the design holds.
std::optional<TemplateElement> LabelView::handledElement() const
{
    const EditorState& state = m_services.document.state();
    const ElementIds selected = selectedElementsIn(state);
    if (selected.size() != 1)
        return std::nullopt;
    const Template& design = state.design();
    const TemplateElement& element = design.elements()[*elementIndex(design, selected.front())];
    if (element.locked())
        return std::nullopt;
    return element;
}

// Centred on the element's own bottom right corner, also when it is turned. The empty rectangle
// returned without a handled element contains no point, so callers can test it directly.
QRectF LabelView::resizeHandleRect() const
{
    const auto element = handledElement();
    return element ? squareAround(outlineOf(*element)[2], kHandleSize) : QRectF();
}

// Centred on the element's own top right corner, half inside the outline and half outside it.
QRectF LabelView::deleteButtonRect() const
{
    const auto element = handledElement();
    return element ? squareAround(outlineOf(*element)[1], kDeleteSize) : QRectF();
}

QRectF LabelView::rotateHandleRect() const
{
    const auto element = handledElement();
    return element ? squareAround(rotateHandleCentre(outlineOf(*element)), kRotateHandleSize) : QRectF();
}

// Empty until the pointer has passed the threshold, so a click never shows a band. The corners are
// put in order because the band can be drawn towards any side.
QRectF LabelView::bandRect() const
{
    if (!m_gesture || m_gesture->kind != GestureKind::Band || !m_gesture->moved)
        return {};
    return QRectF(m_gesture->start, m_gesture->bandEnd).normalized();
}

// Paints from the bottom up: grid, guides, lock marks, selection, the check's marks, rubber band.
// Only the grid and the guides are clipped to a round label; the first restore() ends that clip,
// since handles and outlines may reach past the label's edge.
void LabelView::paintOverlays(QPainter& painter) const
{
    const QRect label = labelRect();
    const EditorState& state = m_services.document.state();
    painter.save();
    if (state.sheetLayout().paper.isRound()) {
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(label));
        // Intersecting keeps a clip the painter already has; replacing it would let the grid paint
        // outside the region being redrawn.
        painter.setClipPath(ellipse, Qt::IntersectClip);
    }
    static const QBrush grid(gridTile());
    // A texture brush is laid out from the painter's origin, so without this the dots would shift
    // against the label whenever its place in the widget changes.
    painter.setBrushOrigin(label.topLeft());
    painter.fillRect(label, grid);

    const QRectF face = faceRect();
    painter.setPen(QPen(canvasGuideColor(), 1));
    for (const SnapGuide& guide : m_guides) {
        if (guide.direction == GuideDirection::Vertical) {
            // A guide's position is a fraction of the face. With the face at 48 and 300 wide, 0.25
            // gives 123, and the added half puts the one-pixel line on the middle of that column,
            // so it does not straddle two.
            const double x = std::floor(face.x() + guide.position * face.width()) + 0.5;
            painter.drawLine(QPointF(x, face.top()), QPointF(x, face.bottom()));
        } else {
            const double y = std::floor(face.y() + guide.position * face.height()) + 0.5;
            painter.drawLine(QPointF(face.left(), y), QPointF(face.right(), y));
        }
    }
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Locked elements carry their mark whether selected or not.
    for (const TemplateElement& element : state.design().elements())
        if (element.locked())
            paintLockMark(painter, outlineOf(element).boundingRect().topLeft() + QPointF(2, 2));
    painter.restore();

    paintSelection(painter);
    paintCheckMarkers(painter, checkMarks());

    // A band without width or height counts as empty and is not drawn.
    if (const QRectF band = bandRect(); !band.isEmpty()) {
        painter.save();
        QColor fill = canvasSelectionColor();
        fill.setAlpha(40);
        painter.setBrush(fill);
        painter.setPen(QPen(canvasSelectionColor(), 1, Qt::DashLine));
        // Half a pixel inwards on each side keeps the one-pixel border within the band's
        // rectangle.
        painter.drawRect(band.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }
}

void LabelView::paintSelection(QPainter& painter) const
{
    const EditorState& state = m_services.document.state();
    const ElementIds selected = selectedElementsIn(state);
    if (selected.empty())
        return;
    const Template& design = state.design();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(canvasSelectionColor(), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const TemplateElement& element : elementsOf(design, selected)) {
        // The outline lies a pixel outside the element's turned box, as the upright one did.
        QPolygonF outline = outlineOf(element);
        // Taken before the loop, because moving the corners would shift the bounding box they are
        // measured from.
        const QPointF centre = outline.boundingRect().center();
        for (QPointF& corner : outline) {
            QLineF out(centre, corner);
            // Each corner moves outwards along the line from the centre. For a square that is one
            // pixel across and one down, as the diagonal of a one-pixel square is the root of two;
            // for oblong elements the two shares differ.
            out.setLength(out.length() + std::sqrt(2.0));
            corner = out.p2();
        }
        painter.drawPolygon(outline);
    }
    if (const auto element = handledElement()) {
        const QPolygonF outline = outlineOf(*element);
        const QPointF handle = rotateHandleCentre(outline);
        painter.setPen(QPen(canvasSelectionColor(), 1.5));
        // The stem is drawn first so that the round handle covers its end.
        painter.drawLine((outline[0] + outline[1]) / 2, handle);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(canvasSelectionColor());
        painter.drawEllipse(rotateHandleRect());
        painter.drawRect(resizeHandleRect());

        const QRectF button = deleteButtonRect();
        painter.setBrush(canvasDeleteColor());
        painter.drawEllipse(button);
        const QPointF c = button.center();
        // 18 times 0.2 is 3.6, so the cross spans 7.2 pixels inside the 18-pixel button.
        const double arm = kDeleteSize * 0.2;
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    }
    painter.restore();
    // Reached only with something selected, which paintBadge depends on.
    paintBadge(painter, faceRect());
}

// Needs at least one selected element, since the branch for a single one takes the first id
// without a check.
void LabelView::paintBadge(QPainter& painter, const QRectF& face) const
{
    const EditorState& state = m_services.document.state();
    const ElementIds selected = selectedElementsIn(state);
    // The badge names what is selected: the bound column, the text, the kind, or how many.
    QString badge;
    if (selected.size() > 1) {
        // The message picks its plural form by the count and the locale; the English text gives "3
        // elements selected" for three.
        badge =
            formatMessage(uiText(m_services.locale, "editor.selection.count",
                                 u"{count, plural, one {# element selected} other {# elements selected}}"),
                          m_services.locale.locale(), {{QStringLiteral("count"), int(selected.size())}});
    } else {
        const Template& design = state.design();
        badge = QString::fromStdString(
            elementBadgeText(design.elements()[*elementIndex(design, selected.front())]));
        // This one text is replaced by its translation; other badge texts are shown as
        // elementBadgeText() returns them.
        if (badge == QLatin1String("QR code"))
            badge = uiText(m_services.locale, "editor.toolbar.add_qr", u"QR code");
    }
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Line breaks and runs of spaces become single spaces, as the badge has one line. On a label
    // 200 pixels wide the text gets 184, which with the 4-pixel margin and 12 pixels of padding
    // makes 200 again. The minimum of 40 keeps a few letters readable on a very narrow label,
    // where the badge may then reach past the edge.
    badge = metrics.elidedText(badge.simplified(), Qt::ElideRight, std::max(40, labelRect().width() - 16));
    // On a tent card the badge sits on the face being edited.
    const QRectF badgeRect(face.left() + 4, face.top() + 4, metrics.horizontalAdvance(badge) + 12, 18);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(canvasSelectionColor());
    painter.drawRoundedRect(badgeRect, 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(badgeRect, Qt::AlignCenter, badge);
    painter.restore();
}

// Worked out anew for each painting and each tooltip from the design as it is now, so the marks
// follow an element that moves. Without a check service there are none.
std::vector<CheckMarker> LabelView::checkMarks() const
{
    if (!m_services.checks)
        return {};
    const Template& design = m_services.document.state().design();
    return checkMarkers(
        m_services.checks->findingsOfShownRow(),
        [&](int element) -> std::optional<QPolygonF> {
            // A finding names its element by position in the design. A number below zero or past
            // the last element gets no outline, which also keeps the lookup below within the list.
            if (element < 0 || std::size_t(element) >= design.elements().size())
                return std::nullopt;
            return outlineOf(design.elements()[std::size_t(element)]);
        },
        m_services.locale.translations());
}

bool LabelView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const LocaleController& locale = m_services.locale;
        // Kept in a variable because checkMarkerAt() returns a pointer to one of these marks,
        // which has to stay valid while its text is shown.
        const auto marks = checkMarks();
        // The check's marks are asked first, as they are painted above the handles.
        if (const CheckMarker* mark = checkMarkerAt(marks, help->pos()))
            QToolTip::showText(help->globalPos(), mark->tooltip, this);
        else if (resizeHandleRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(),
                               uiText(locale, "editor.canvas.drag_to_resize", u"Drag to resize"), this);
        else if (rotateHandleRect().contains(help->pos()))
            QToolTip::showText(
                help->globalPos(),
                uiText(locale, "editor.canvas.drag_to_rotate", u"Drag to turn (Shift: 15° steps)"), this);
        else if (deleteButtonRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), uiText(locale, "editor.sidebar.design.delete", u"Delete"),
                               this);
        else
            QToolTip::hideText();
        // The event counts as handled even where there is nothing to say, so the base class does
        // not show a tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}

} // namespace tagsmith::ui
