#pragma once

#include "core/document_model.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// The rules behind the sidebar's property panels: what a panel shows for an element or the
// label, and the change an edit makes. Changes are JSON records merged into the element
// (`style` merged into the element's style; null removes a field).

// The fifteen swatches shared by the sidebar and the canvas (COLOR_PALETTE).
const std::vector<std::string>& colorPalette();
inline constexpr const char* kTransparent = "transparent";

// One entry of the designer's font list (FONT_CHOICES): the name shown and the value stored
// in `fontFamily` (embedded families as a list: "\"Lora\", serif").
struct FontChoice {
    std::string name;
    std::string value;
    bool embedded = false;
};
const std::vector<FontChoice>& fontChoices();
// The entry a stored `fontFamily` selects: its first family without quotes; "Times New Roman"
// when absent or not in the list.
const FontChoice& fontChoiceFor(const std::optional<std::string>& fontFamily);

// The element types "Display as" offers, in order.
const std::vector<std::string>& displayTypes();
// Static text of an element that has none: the maker's site for QR codes, "12345678" for
// barcodes, "Text" otherwise.
std::string defaultStaticText(const std::string& type);

// The design with the element `id` merged with `changes` (a `style` member merges into the
// element's style). Unchanged when no element has that id.
Template withElementChanged(const Template& design, const std::string& id, const Json& changes);
Template withoutElement(const Template& design, const std::string& id);

// "Connected to column:": a column binds the element (static text goes, and an image's
// picture); none means "Fixed content" (the binding goes, the static text stays or becomes the
// type's default).
Json bindingChanges(const TemplateElement& element, const std::optional<std::string>& column);

// "Display as": the changes that turn the element into `type`. The binding is kept; the format
// resolves for the new type from the old one; codes get a background, centred text and
// `showText` (barcodes only).
Json displayAsChanges(const TemplateElement& element, const std::string& type);

// The four text style toggles, in their order.
enum class TextStyleToggle { Bold, Italic, Underline, LineThrough };
bool textStyleActive(const ElementStyle& style, TextStyleToggle toggle);
// The style changes of pressing a toggle (underline and line-through exclude each other).
Json textStyleToggled(const ElementStyle& style, TextStyleToggle toggle);

// Position and size fields show whole percent. A typed entry is clamped to [min, max] percent
// and stored as a fraction; an entry that is not a number is ignored.
int percentShown(double fraction);
std::optional<double> percentEntered(const QString& text, double minPercent, double maxPercent);
// "X (12.5 mm)": the field letter and its length, rounded to 0.1 mm.
QString positionTooltip(const QString& letter, double fraction, double labelLengthMm);

// Image opacity typed in percent: within 10 ... 100, a non-number or 0 counting as 100;
// stored as a fraction.
double opacityEntered(const QString& text);

// "Line direction": the other orientation swaps the line's width and height; choosing the
// current one changes nothing (empty changes).
Json lineDirectionChanges(const TemplateElement& element, const std::string& orientation);

// Label width or height typed in the canvas properties: a decimal number replaces the size;
// any other entry is ignored.
std::optional<double> labelLengthEntered(const QString& text);

// A change of one background field (`color`, `borderColor`, `borderWidth`, `borderRadius`):
// the whole new background, starting from a white one when the design has none.
Json backgroundChanges(const Template& design, const std::string& key, const Json& value);

// The caption under a selected element's header: its column; for a shape the kind's label;
// for an image `imageText`; else its static text, else its type.
std::string elementCaption(const TemplateElement& element, const std::string& imageText = "Image");

} // namespace tagsmith
