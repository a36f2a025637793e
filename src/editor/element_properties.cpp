/*
 * Turns what the user enters in the property panels into JSON changes for an element or the label
 * background, and stored values into what a panel displays. The functions ending in `Changes` only
 * build records and leave the design alone; an element's record takes effect through
 * `withElementChanged`, where null removes a field and a `style` object is merged. Typed numbers
 * are parsed first: an unreadable percentage or length comes back empty, while an unreadable
 * opacity falls back to full. Nothing is kept between calls except three constant lists, each
 * built on first use.
 */
#include "editor/element_properties.h"

#include "core/maker_links.h"
#include "render/barcode_formats.h"
#include "render/shapes.h"

#include <algorithm>
#include <cmath>

namespace tagsmith {

const std::vector<std::string>& colorPalette()
{
    static const std::vector<std::string> palette = {"#000000", "#333333", "#ffffff", "#b8860b", "#7b4b94",
                                                     "#34495e", "#6d4c51", "#b03a2e", "#22512e", "#c06c84",
                                                     "#d67d3e", "#6e4228", "#b35a38", "#6b8e23", "#4a5d23"};
    return palette;
}

const std::vector<FontChoice>& fontChoices()
{
    // Built once by the lambda, so the references `fontChoiceFor` returns point into a list that
    // does not change afterwards.
    static const std::vector<FontChoice> choices = [] {
        std::vector<FontChoice> list = {{"Times New Roman", "Times New Roman", true},
                                        {"Arial", "Arial", false},
                                        {"Georgia", "Georgia", false},
                                        {"Verdana", "Verdana", false},
                                        {"Courier New", "Courier New", false}};
        // Embedded families are stored with a generic fallback: "Amatic SC" with `cursive` becomes
        // `"Amatic SC", cursive`.
        const auto add = [&list](const char* name, const char* generic) {
            list.push_back({name, std::string("\"") + name + "\", " + generic, true});
        };
        for (const char* serif : {"Lora", "Libre Baskerville", "Cormorant Garamond", "Cinzel", "Forum"})
            add(serif, "serif");
        for (const char* cursive :
             {"Amatic SC", "Atma", "Pacifico", "Great Vibes", "Kalam", "Patrick Hand", "Indie Flower",
              "Satisfy", "Sacramento", "Clicker Script", "Shadows Into Light Two"})
            add(cursive, "cursive");
        return list;
    }();
    return choices;
}

const FontChoice& fontChoiceFor(const std::optional<std::string>& fontFamily)
{
    if (fontFamily) {
        // A stored `"Lora", serif` is cut at the comma and loses its quotes, leaving Lora. Without
        // a comma `find` returns npos and `substr` takes the whole string.
        std::string first = fontFamily->substr(0, fontFamily->find(','));
        first.erase(std::remove_if(first.begin(), first.end(), [](char c) { return c == '"' || c == '\''; }),
                    first.end());
        const auto begin = first.find_first_not_of(' ');
        const auto end = first.find_last_not_of(' ');
        // A family of blanks only has no first character to find, and `substr` would throw if
        // started at npos.
        first = begin == std::string::npos ? std::string() : first.substr(begin, end - begin + 1);
        for (const FontChoice& choice : fontChoices())
            if (choice.name == first)
                return choice;
    }
    // The fallback is whatever stands first in the list, so Times New Roman has to stay at the
    // front. The match above is exact: `arial` in lower case ends up here too.
    return fontChoices().front();
}

const std::vector<std::string>& displayTypes()
{
    static const std::vector<std::string> types = {"text", "barcode", "qrcode", "image"};
    return types;
}

std::string defaultStaticText(const std::string& type)
{
    if (type == "qrcode")
        return makerLinks().site.toStdString();
    if (type == "barcode")
        return kDefaultBarcodeValue;
    return "Text";
}

// Rebuilds the whole element list, because the design's merge is shallow and takes `elements` as
// one value. Only the first element with the id is changed; a later duplicate is copied as it
// stands.
Template withElementChanged(const Template& design, const std::string& id, const Json& changes)
{
    Json elements = Json::array();
    bool found = false;
    for (const TemplateElement& element : design.elements()) {
        if (element.id() != id || found) {
            elements.push_back(element.json);
            continue;
        }
        found = true;
        Json next = element.json;
        for (const auto& [key, value] : changes.items()) {
            // Merging keeps the style fields that `changes` does not mention. A null `style` is
            // not an object, so it falls to the next branch, which removes the element's whole
            // style.
            if (key == "style" && value.is_object()) {
                next["style"] = mergeShallow(objectOr(next, "style"), value);
            } else if (value.is_null()) {
                next.erase(key);
            } else {
                next[key] = value;
            }
        }
        elements.push_back(std::move(next));
    }
    return found ? design.merged(Json{{"elements", elements}}) : design;
}

// Drops each element that has the id, duplicates included, unlike `withElementChanged`, which
// stops at the first. An unknown id gives a design with the same elements.
Template withoutElement(const Template& design, const std::string& id)
{
    Json elements = Json::array();
    for (const TemplateElement& element : design.elements())
        if (element.id() != id)
            elements.push_back(element.json);
    return design.merged(Json{{"elements", elements}});
}

Json bindingChanges(const TemplateElement& element, const std::optional<std::string>& column)
{
    // An empty column name counts as no column and leads to fixed content.
    if (column && !column->empty()) {
        Json changes = {{"field", *column}, {"staticText", nullptr}};
        if (element.type() == "image")
            changes["src"] = nullptr;
        return changes;
    }
    const std::string text = element.staticText();
    return Json{{"field", nullptr}, {"staticText", text.empty() ? defaultStaticText(element.type()) : text}};
}

Json displayAsChanges(const TemplateElement& element, const std::string& type)
{
    Json changes = {{"type", type}};
    // The element's current format is handed in so that it can be taken into account for the new
    // type. No result is written as null, which removes `barcodeFormat` when the changes are
    // applied.
    const std::optional<std::string> format = resolveSymbology(type, element.barcodeFormat());
    changes["barcodeFormat"] = format ? Json(*format) : Json(nullptr);
    if (type != "image")
        changes["src"] = nullptr;
    if (element.staticText().empty()) {
        // An image without a picture keeps the empty text; the others get their sample value.
        if (type != "image")
            changes["staticText"] = defaultStaticText(type);
    }
    // This record is merged into the element's style, so its font fields survive the switch. A
    // background colour already set is kept and white fills in for a missing one, while both
    // alignments are overwritten.
    if (type == "barcode" || type == "qrcode") {
        const ElementStyle style = element.style();
        changes["style"] = Json{{"backgroundColor", style.backgroundColor().value_or("#ffffff")},
                                {"showText", type == "barcode"},
                                {"textAlign", "center"},
                                {"verticalAlign", "middle"}};
    }
    return changes;
}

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
    // The switch covers the four toggles, so only a value cast from outside the enum gets here.
    return false;
}

// Underline and line-through share the `textDecoration` field, which is what makes them exclusive:
// pressing LineThrough on underlined text finds it inactive and stores "line-through" over
// "underline".
Json textStyleToggled(const ElementStyle& style, TextStyleToggle toggle)
{
    const bool on = !textStyleActive(style, toggle);
    switch (toggle) {
    case TextStyleToggle::Bold:
        return Json{{"fontWeight", on ? "bold" : "normal"}};
    case TextStyleToggle::Italic:
        return Json{{"fontStyle", on ? "italic" : "normal"}};
    case TextStyleToggle::Underline:
        return Json{{"textDecoration", on ? "underline" : "none"}};
    case TextStyleToggle::LineThrough:
        return Json{{"textDecoration", on ? "line-through" : "none"}};
    }
    return Json::object();
}

int percentShown(double fraction)
{
    // Rounding matters because 0.29 * 100 lies slightly below 29 in binary and truncation would
    // show 28. Halves go away from zero, so 0.125 shows as 13.
    return int(std::lround(fraction * 100));
}

std::optional<double> percentEntered(const QString& text, double minPercent, double maxPercent)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // With bounds 0 and 100, "150" becomes 100 and is returned as 1.0. `std::clamp` requires that
    // `minPercent` is not above `maxPercent`.
    return std::clamp(value, minPercent, maxPercent) / 100.0;
}

QString positionTooltip(const QString& letter, double fraction, double labelLengthMm)
{
    // For 0.25 of 50.3 mm, 12.575 * 10 = 125.75 rounds to 126 and shows as 12.6.
    const double mm = std::round(fraction * labelLengthMm * 10) / 10;
    return letter + QStringLiteral(" (") + QString::number(mm) + QStringLiteral(" mm)");
}

double opacityEntered(const QString& text)
{
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    // Zero has to be caught before the clamp, which would turn it into 10 percent instead of 100.
    // An entry of 5 does reach the clamp and gives 0.1.
    if (!ok || !std::isfinite(value) || value == 0)
        value = 100;
    return std::clamp(value, 10.0, 100.0) / 100.0;
}

Json lineDirectionChanges(const TemplateElement& element, const std::string& orientation)
{
    // Without this early return, choosing the current direction again would swap the sides. A real
    // change turns w 0.6, h 0.02 into w 0.02, h 0.6.
    if (element.lineOrientation() == orientation)
        return Json::object();
    return Json{{"lineOrientation", orientation}, {"w", element.h()}, {"h", element.w()}};
}

std::optional<double> labelLengthEntered(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

Json backgroundChanges(const Template& design, const std::string& key, const Json& value)
{
    const auto it = design.json().find("background");
    // Starts from a copy of the existing background because the design's merge replaces
    // `background` whole; sending the one field alone would drop the others.
    Json background = it != design.json().end() && it->is_object() ? *it : Json{{"color", "#ffffff"}};
    background[key] = value;
    return Json{{"background", background}};
}

std::string elementCaption(const TemplateElement& element, const std::string& imageText)
{
    // The binding is tested first, so a bound image or shape shows its column. An empty column
    // name counts as unbound.
    if (const auto field = element.field(); field && !field->empty())
        return *field;
    if (element.type() == "shape")
        return shapeLabelOf(element.shapeKind());
    if (element.type() == "image")
        return imageText;
    const std::string text = element.staticText();
    return text.empty() ? element.type() : text;
}

} // namespace tagsmith
