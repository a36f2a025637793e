// The element edits of style and content: what an element shows and how it looks, and the
// label's own size and background.

#include "editor/element_edits.h"

#include "editor/element_edit_support.h"
#include "editor/element_properties.h"
#include "render/barcode_formats.h"
#include "render/shapes.h"

#include <algorithm>
#include <cmath>

namespace tagsmith {

using detail::editEach;
using detail::setNumber;
using detail::styleJson;
using detail::styleOf;

// The JSON key under which a style field is stored. A new enumerator needs its own case, otherwise
// it falls through to the final return and its value is written as the colour.
std::string_view styleKey(StyleField field)
{
    switch (field) {
    case StyleField::Color:
        return "color";
    case StyleField::BackgroundColor:
        return "backgroundColor";
    case StyleField::FontSize:
        return "fontSize";
    case StyleField::FontWeight:
        return "fontWeight";
    case StyleField::FontStyle:
        return "fontStyle";
    case StyleField::FontFamily:
        return "fontFamily";
    case StyleField::TextDecoration:
        return "textDecoration";
    case StyleField::TextAlign:
        return "textAlign";
    case StyleField::VerticalAlign:
        return "verticalAlign";
    case StyleField::BorderWidth:
        return "borderWidth";
    case StyleField::BorderColor:
        return "borderColor";
    case StyleField::BorderRadius:
        return "borderRadius";
    case StyleField::StrokeDash:
        return "strokeDash";
    case StyleField::Opacity:
        return "opacity";
    case StyleField::ObjectFit:
        return "objectFit";
    case StyleField::ShowText:
        return "showText";
    case StyleField::QrErrorCorrection:
        return "qrErrorCorrection";
    case StyleField::Fit:
        return "fit";
    case StyleField::MinFontSize:
        return "minFontSize";
    case StyleField::MaxLines:
        return "maxLines";
    case StyleField::Overflow:
        return "overflow";
    case StyleField::FitGroup:
        return "fitGroup";
    }
    return "color";
}

// The value is converted once and written to each chosen element under the same key. Element types
// are not checked here, so a text-only field can be stored on another type as well.
Template withStyle(const Template& design, const ElementIds& ids, StyleField field, const StyleValue& value)
{
    const std::string key(styleKey(field));
    const Json stored = styleJson(value);
    return editEach(design, ids, [&](Json& element) { styleOf(element)[key] = stored; });
}

// Names come in the order they first appear in the design. Elements that are not text yield an
// empty name and are skipped along with texts that have no group.
std::vector<std::string> fitGroupNames(const Template& design)
{
    std::vector<std::string> names;
    for (const TemplateElement& element : design.elements()) {
        const std::string name = element.type() == "text" ? element.style().fitGroup() : std::string();
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// Compares with exactly the value that `withTextStyleToggled` writes when switching on, so the two
// must stay in step; any other stored weight or decoration counts as off.
bool textStyleActive(const ElementStyle& style, TextStyleToggle toggle)
{
    switch (toggle) {
    case TextStyleToggle::Bold:
        return style.fontWeight() == "bold";
    case TextStyleToggle::Italic:
        return style.fontStyle() == "italic";
    case TextStyleToggle::Underline:
        return style.textDecoration() == "underline";
    case TextStyleToggle::LineThrough:
        return style.textDecoration() == "line-through";
    }
    return false;
}

Template withTextStyleToggled(const Template& design, const ElementIds& ids, TextStyleToggle toggle)
{
    const std::vector<TemplateElement> chosen = elementsOf(design, ids);
    // `all_of` is true for an empty list, so without this exit an empty selection would count as
    // fully switched on.
    if (chosen.empty())
        return design;
    // A mixed selection is switched on first: with one bold and one normal text, the first toggle
    // makes both bold and the second makes both normal.
    const bool allOn = std::all_of(chosen.begin(), chosen.end(), [&](const TemplateElement& e) {
        return textStyleActive(e.style(), toggle);
    });
    const bool on = !allOn;
    switch (toggle) {
    case TextStyleToggle::Bold:
        return withStyle(design, ids, StyleField::FontWeight, std::string(on ? "bold" : "normal"));
    case TextStyleToggle::Italic:
        return withStyle(design, ids, StyleField::FontStyle, std::string(on ? "italic" : "normal"));
    // Underline and line-through share one field, so switching either on replaces the other.
    case TextStyleToggle::Underline:
        return withStyle(design, ids, StyleField::TextDecoration, std::string(on ? "underline" : "none"));
    case TextStyleToggle::LineThrough:
        return withStyle(design, ids, StyleField::TextDecoration, std::string(on ? "line-through" : "none"));
    }
    return design;
}

// Binds the elements to a column, or unbinds them when the column is absent or empty. A bound
// element gives up its fixed text, and an image its fixed picture too, so that a single source of
// content remains.
Template withBinding(const Template& design, const ElementIds& ids, const std::optional<std::string>& column)
{
    return editEach(design, ids, [&](Json& element) {
        const TemplateElement e{element};
        if (column && !column->empty()) {
            element["field"] = *column;
            element.erase("staticText");
            if (e.type() == "image")
                element.erase("src");
            return;
        }
        element.erase("field");
        // Binding erased the fixed text, so an unbound element would have nothing to show; it gets
        // the sample text of its type unless it still has its own.
        if (e.staticText().empty())
            element["staticText"] = defaultStaticText(e.type());
    });
}

// Removes the binding and nothing else: unlike `withBinding` without a column, it puts no sample
// text in place.
Template withoutBinding(const Template& design, const ElementIds& ids)
{
    return editEach(design, ids, [](Json& element) { element.erase("field"); });
}

Template withStaticText(const Template& design, const ElementIds& ids, const std::string& text)
{
    return editEach(design, ids, [&](Json& element) {
        element["staticText"] = text;
        element.erase("field");
    });
}

// Address, column and fixed text are alternative sources of content, so setting the address clears
// the other two.
Template withPictureAddress(const Template& design, const ElementIds& ids, const std::string& address)
{
    return editEach(design, ids, [&](Json& element) {
        element["src"] = address;
        element.erase("field");
        element.erase("staticText");
    });
}

Template withReplacedPicture(const Template& design, const std::string& id, const std::string& address)
{
    return editEach(design, {id}, [&](Json& element) {
        const ElementStyle style = TemplateElement{element}.style();
        element["src"] = address;
        element.erase("field");
        element.erase("staticText");
        Json& stored = styleOf(element);
        // Writes out the opacity and fit that the style reported before the change, so the new
        // picture is shown the same way and both values are stored explicitly from now on.
        stored["opacity"] = numberJson(style.opacity());
        stored["objectFit"] = style.objectFit();
    });
}

Template withDisplayType(const Template& design, const ElementIds& ids, const std::string& type)
{
    return editEach(design, ids, [&](Json& element) {
        const TemplateElement e{element};
        // An element already of this type is left untouched, which keeps the code styling further
        // down from overwriting its alignment and text setting again.
        if (e.type() == type)
            return;
        element["type"] = type;
        // The present format is offered for the new type and the answer stored; when there is
        // none, the key is removed so that no stale format stays behind.
        if (const auto format = resolveSymbology(type, e.barcodeFormat()))
            element["barcodeFormat"] = *format;
        else
            element.erase("barcodeFormat");
        if (type != "image")
            element.erase("src");
        // An image without a picture keeps the empty text; the others get their sample value.
        if (e.staticText().empty() && type != "image")
            element["staticText"] = defaultStaticText(type);
        // Codes get a fixed look: centred, with readable text for a barcode but not for a QR code,
        // and on white unless a background colour is already set. The earlier alignment is
        // overwritten, so changing the type back does not restore it.
        if (type == "barcode" || type == "qrcode") {
            const ElementStyle style = e.style();
            Json& stored = styleOf(element);
            stored["backgroundColor"] = style.backgroundColor().value_or("#ffffff");
            stored["showText"] = type == "barcode";
            stored["textAlign"] = "center";
            stored["verticalAlign"] = "middle";
        }
    });
}

Template withBarcodeFormat(const Template& design, const ElementIds& ids, const std::string& format)
{
    return editEach(design, ids, [&](Json& element) { element["barcodeFormat"] = format; });
}

Template withShapeKind(const Template& design, const ElementIds& ids, const std::string& kind)
{
    return editEach(design, ids, [&](Json& element) {
        if (TemplateElement{element}.type() == "shape")
            element["shapeKind"] = kind;
    });
}

bool isLineShape(const TemplateElement& element)
{
    return element.type() == "shape" && shapeKindOf(element) == "line";
}

Template withLineOrientation(const Template& design, const ElementIds& ids, const std::string& orientation)
{
    return editEach(design, ids, [&](Json& element) {
        const TemplateElement e{element};
        // Returning when the orientation already matches matters, because repeating the call would
        // otherwise swap the sides back.
        if (!isLineShape(e) || e.lineOrientation() == orientation)
            return;
        element["lineOrientation"] = orientation;
        // Turns the box with the line: 40 wide and 2 high becomes 2 wide and 40 high. The second
        // call needs the old width, so `e` must still hold the element as it was before the first
        // one.
        setNumber(element, "w", e.h());
        setNumber(element, "h", e.w());
    });
}

Template withLabelSize(const Template& design, double widthMm, double heightMm, bool scaleContent)
{
    // The smaller ratio is used so that text fits in both directions. Going from 50 by 30 to 100
    // by 45 gives ratios 2 and 1.5, hence a factor of 1.5, and 12 point text becomes 18.
    const double factor = std::min(widthMm / design.width(), heightMm / design.height());
    Template resized = design.merged(Json{{"width", numberJson(widthMm)}, {"height", numberJson(heightMm)}});
    // With an unusable factor, such as one from dividing by a zero size, the label still gets its
    // new size but font sizes stay as they are.
    if (!scaleContent || !std::isfinite(factor) || factor <= 0 || factor == 1)
        return resized;
    return editEach(resized, elementIdsOf(resized), [&](Json& element) {
        const TemplateElement e{element};
        const auto size = e.style().fontSize();
        // Texts and barcodes show text at their default size when none is stored.
        const std::optional<double> shown = size                    ? size
                                            : e.type() == "text"    ? std::optional(12.0)
                                            : e.type() == "barcode" ? std::optional(10.0)
                                                                    : std::nullopt;
        // Rounded to one decimal: 7 scaled by 1.25 is 8.75 and is stored as 8.8. A default size
        // becomes a stored one here, since an unstored default would not follow the label.
        if (shown)
            styleOf(element)["fontSize"] = numberJson(std::round(*shown * factor * 10) / 10);
    });
}

Template withBackground(const Template& design, BackgroundField field, const StyleValue& value)
{
    const auto it = design.json().find("background");
    // The merge replaces the background whole, so the edit starts from a copy of the existing
    // object to keep its other fields. A missing or non-object background starts as plain white.
    Json background = it != design.json().end() && it->is_object() ? *it : Json{{"color", "#ffffff"}};
    const char* key = field == BackgroundField::Color         ? "color"
                      : field == BackgroundField::BorderColor ? "borderColor"
                      : field == BackgroundField::BorderWidth ? "borderWidth"
                                                              : "borderRadius";
    background[key] = styleJson(value);
    return design.merged(Json{{"background", std::move(background)}});
}

} // namespace tagsmith
