/*
 * Turns an element's fractional placement into millimetres on a face, for drawing, bounds and hit
 * tests. The results all start from elementBoxMm, and nothing is kept between calls. Outline,
 * bounds and hit test ignore mirroring, since a flip about the centre maps the box onto itself.
 */
#include "render/element_geometry.h"

namespace tagsmith {

// On a 100 by 50 face, x 0.1 and w 0.2 give left 10 and width 20. A negative w or h stays negative
// here.
QRectF elementBoxMm(const TemplateElement& element, QSizeF face)
{
    return QRectF(element.x() * face.width(), element.y() * face.height(), element.w() * face.width(),
                  element.h() * face.height());
}

bool canFlip(const TemplateElement& element)
{
    const std::string type = element.type();
    return type == "image" || type == "shape";
}

bool isTransformed(const TemplateElement& element)
{
    return element.rotation() != 0 ||
           (canFlip(element) && (element.flipHorizontal() || element.flipVertical()));
}

QTransform elementTransform(const TemplateElement& element, QSizeF face)
{
    if (!isTransformed(element))
        return QTransform();
    const QPointF centre = elementBoxMm(element, face).center();
    const bool flips = canFlip(element);
    QTransform transform;
    // QTransform applies the last call first: a point is moved to the origin, mirrored, turned,
    // then moved back. With rotate and scale swapped, a single flip would reverse the turn.
    transform.translate(centre.x(), centre.y());
    transform.rotate(element.rotation());
    transform.scale(flips && element.flipHorizontal() ? -1 : 1, flips && element.flipVertical() ? -1 : 1);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

QPolygonF elementOutlineMm(const TemplateElement& element, QSizeF face)
{
    const QRectF box = elementBoxMm(element, face);
    // The corners as the box had them before turning: a mirror must not reorder them.
    QTransform turn;
    if (element.rotation() != 0) {
        turn.translate(box.center().x(), box.center().y());
        turn.rotate(element.rotation());
        turn.translate(-box.center().x(), -box.center().y());
    }
    return turn.map(QPolygonF{box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()});
}

QRectF elementBoundsMm(const TemplateElement& element, QSizeF face)
{
    if (element.rotation() == 0)
        return elementBoxMm(element, face).normalized();
    return elementOutlineMm(element, face).boundingRect();
}

bool elementContainsMm(const TemplateElement& element, QSizeF face, QPointF point)
{
    // Normalised so that left <= right and top <= bottom hold in the comparisons even for a
    // negative size.
    const QRectF box = elementBoxMm(element, face).normalized();
    if (element.rotation() == 0)
        return point.x() >= box.left() && point.x() <= box.right() && point.y() >= box.top() &&
               point.y() <= box.bottom();
    // Turn the point back into the box's own frame.
    QTransform back;
    back.translate(box.center().x(), box.center().y());
    back.rotate(-element.rotation());
    back.translate(-box.center().x(), -box.center().y());
    const QPointF local = back.map(point);
    // Turning back rounds, so a point exactly on an edge may land slightly outside; this slack
    // still counts it.
    constexpr double kEdge = 1e-9;
    return local.x() >= box.left() - kEdge && local.x() <= box.right() + kEdge &&
           local.y() >= box.top() - kEdge && local.y() <= box.bottom() + kEdge;
}

} // namespace tagsmith
