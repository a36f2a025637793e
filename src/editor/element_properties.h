#pragma once

#include "core/document_model.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// The rules behind what the sidebar's property panels show for an element or the label; the
// changes their edits make are editor/element_edits'.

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

// A fraction as the whole percent a field shows (opacity: 0.125 shows 13).
int percentShown(double fraction);

// Image opacity typed in percent: within 10 ... 100, a non-number or 0 counting as 100;
// stored as a fraction.
double opacityEntered(const QString& text);

// Label width or height typed in the canvas properties: a decimal number replaces the size;
// any other entry is ignored.
std::optional<double> labelLengthEntered(const QString& text);

// The caption under a selected element's header: its column; for a shape the kind's label;
// for an image `imageText`; else its static text, else its type.
std::string elementCaption(const TemplateElement& element, const std::string& imageText = "Image");

} // namespace tagsmith
