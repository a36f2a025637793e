#pragma once

#include "core/document_model.h"
#include "editor/element_properties.h" // colorPalette(), shared with the sidebar

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// MIME type of an element copied from the canvas; the data is the element's JSON text.
inline constexpr const char* kElementMimeType = "application/x-tagsmith-element";

std::optional<std::size_t> elementIndex(const Template& design, const std::string& id);

// An element id made of the type and the time in milliseconds, moved on by a millisecond
// while another element of the design already has it (two pastes in one millisecond).
std::string newElementId(const Template& design, const std::string& type, qint64 nowMs);

// The `elements` list of the design with the element `id` changed: its fields replaced by
// `changes`, and its style fields by `styleChanges` (a null value removes a field).
Json elementsWithChange(const Template& design, const std::string& id, const Json& changes,
                        const Json& styleChanges = Json::object());
Json elementsWithout(const Template& design, const std::string& id);
Json elementsWithAppended(const Template& design, const TemplateElement& element);

// A new element from the toolbar's add commands, centred: "text", "barcode", "qrcode", or
// "shape" of `shapeKind` ("rect" when empty). `qrText` is the sample content of a QR code.
TemplateElement newToolbarElement(const Template& design, const std::string& type,
                                  const std::string& shapeKind, const std::string& qrText, qint64 nowMs);

// The copy Ctrl+D makes: a new id, 0.02 to the right and down (not kept on the label).
TemplateElement duplicatedElement(const Template& design, const TemplateElement& element, qint64 nowMs);

// A text element for pasted text (trimmed); none when nothing but white space was pasted.
std::optional<TemplateElement> pastedTextElement(const Template& design, const std::string& text,
                                                 qint64 nowMs);

// An image element 20 mm wide with the picture's aspect (width / height), centred, holding
// the picture as `src`. Pasted pictures are contained in their box.
TemplateElement pictureElement(const Template& design, const std::string& src, double aspect, bool pasted,
                               qint64 nowMs);

// The line with the other orientation: w and h swap. Choosing the current one only stores it.
TemplateElement withLineOrientation(const TemplateElement& line, const std::string& orientation);
bool isLineShape(const TemplateElement& element);

// The badge of the selected element: its field, else its static text, else "QR code" for a QR
// element, else its type.
std::string elementBadgeText(const TemplateElement& element);

// The element as clipboard text, and back: a copied element pasted as a new one (new id, and
// moved by 0.02 while the original is still on the design). None for text that is not an
// element of a known type with numeric x, y, w and h.
std::string elementClipboardText(const TemplateElement& element);
std::optional<TemplateElement> elementFromClipboard(const Template& design, const std::string& text,
                                                    qint64 nowMs);

// The element under a point given in fractions of the face: the selected one first (it is
// drawn with its handles), then the topmost in drawing order.
std::optional<std::string> elementAt(const Template& design, double x, double y,
                                     const std::optional<std::string>& selectedId);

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
