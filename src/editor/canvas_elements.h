#pragma once

#include "core/document_model.h"
#include "editor/element_edits.h"
#include "editor/element_properties.h" // colorPalette(), shared with the sidebar

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// MIME type of an element copied from the canvas; the data is the element's JSON text.
inline constexpr const char* kElementMimeType = "application/x-tagsmith-element";

// A new element from the toolbar's add commands, centred: "text", "barcode", "qrcode", or
// "shape" of `shapeKind` ("rect" when empty). `qrText` is the sample content of a QR code.
TemplateElement newToolbarElement(const Template& design, const std::string& type,
                                  const std::string& shapeKind, const std::string& qrText, qint64 nowMs);

// A text element for pasted text (trimmed); none when nothing but white space was pasted.
std::optional<TemplateElement> pastedTextElement(const Template& design, const std::string& text,
                                                 qint64 nowMs);

// An image element 20 mm wide with the picture's aspect (width / height), centred, holding
// the picture as `src`. Pasted pictures are contained in their box.
TemplateElement pictureElement(const Template& design, const std::string& src, double aspect, bool pasted,
                               qint64 nowMs);

// The badge of the selected element: its field, else its static text, else "QR code" for a QR
// element, else its type.
std::string elementBadgeText(const TemplateElement& element);

// The element under a point given in millimetres on a face of `face` millimetres, turned
// elements by their turned box: a selected one first (it is drawn with its handles), then the
// topmost in drawing order.
std::optional<std::string> elementAt(const Template& design, QPointF pointMm, QSizeF face,
                                     const ElementIds& selected = {});

// The elements whose turned box touches a rectangle (a rubber band) given in millimetres, in
// drawing order.
ElementIds elementsTouching(const Template& design, const QRectF& bandMm, QSizeF face);

// The next element for Tab (previous for Shift+Tab) in document order; none past either end.
std::optional<std::string> nextElementId(const Template& design, const std::optional<std::string>& current,
                                         bool backwards);

// The row the canvas shows: the selected one, else the first, else a row with only the id
// "empty".
ProductRow canvasRow(const ProductList& rows, const std::optional<std::string>& selectedId);

// The quick-edit dialog's rules.
// Only ASCII letters, digits and underscore survive in a column name.
std::string sanitizeFieldName(const std::string& typed);
// "guestName", "tableNo", then the row's keys except "id" whose value is not an object, in
// row order, without repeats.
std::vector<std::string> quickEditFieldKeys(const ProductRow& row);

} // namespace tagsmith
