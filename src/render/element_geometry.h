#pragma once

#include "core/document_model.h"

#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace tagsmith {

// Where an element lies on a face of `face` millimetres. Its fractions give the box before
// it is turned; the rotation (clockwise, about the box's centre) and the mirroring happen in
// millimetres, so that a square stays square on a label that is not.

// The element's box before its rotation, in millimetres.
QRectF elementBoxMm(const TemplateElement& element, QSizeF face);

// Maps the box's own coordinates (millimetres, as elementBoxMm gives them) to where they
// land: mirrored inside the box (pictures and shapes only), then turned about its centre.
// The identity for an element that is neither turned nor mirrored.
QTransform elementTransform(const TemplateElement& element, QSizeF face);

// Whether the painter must draw the element through elementTransform.
bool isTransformed(const TemplateElement& element);

// Only pictures and shapes are mirrored: a mirrored text or code would not read or scan.
bool canFlip(const TemplateElement& element);

// The four corners of the turned box (top-left, top-right, bottom-right, bottom-left of the
// box before turning), in millimetres.
QPolygonF elementOutlineMm(const TemplateElement& element, QSizeF face);

// The smallest upright rectangle holding the turned box, in millimetres.
QRectF elementBoundsMm(const TemplateElement& element, QSizeF face);

// Whether a point (millimetres) lies on the turned box, edges included.
bool elementContainsMm(const TemplateElement& element, QSizeF face, QPointF point);

} // namespace tagsmith
