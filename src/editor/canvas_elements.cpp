/*
 * Builds the JSON of new canvas elements and answers which element or row a canvas action means.
 * The makers for toolbar, text and picture elements share centredElement, which turns millimetres
 * into the fractions of the design that an element stores, and then add content and style. Hit
 * tests and Tab order read the design's element list, whose end is topmost. Nothing here keeps
 * state or changes the design: a new element is only returned, so the caller has to insert it.
 */
#include "editor/canvas_elements.h"

#include "render/element_geometry.h"
#include "render/shapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tagsmith {

namespace {

// Returned by value, so newToolbarElement can add a shape's border keys without touching the style
// of other elements.
Json textStyle()
{
    return Json{{"color", "#000000"}, {"fontSize", 12}, {"fontWeight", "normal"}, {"textAlign", "left"}};
}

// A 20 mm wide element on a 50 mm wide design gets w = 0.4 and x = 0.5 - 0.2 = 0.3. An element
// larger than the design gets a negative x or y and so stays centred.
Json centredElement(const Template& design, const std::string& type, double wMm, double hMm, qint64 nowMs)
{
    // A design without a positive size cannot be divided by; the element then takes half of that
    // direction.
    const double w = design.width() > 0 ? wMm / design.width() : 0.5;
    const double h = design.height() > 0 ? hMm / design.height() : 0.5;
    return Json{{"id", newElementId(design, type, nowMs)},
                {"type", type},
                {"x", 0.5 - w / 2},
                {"y", 0.5 - h / 2},
                {"w", w},
                {"h", h}};
}

std::string trimmed(const std::string& text)
{
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // non-ASCII bytes have where char is signed.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    // base() points one past the last character that is not a space. In blank text `first` is the
    // end and `last` the beginning, so the comparison below gives an empty string instead of an
    // invalid range.
    auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

} // namespace

TemplateElement newToolbarElement(const Template& design, const std::string& type,
                                  const std::string& shapeKind, const std::string& qrText, qint64 nowMs)
{
    if (type == "shape") {
        const std::string kind = shapeKind.empty() ? "rect" : shapeKind;
        const ShapeKind& defaults = shapeDefaultsOf(kind);
        Json element = centredElement(design, type, defaults.defaultWidthMm, defaults.defaultHeightMm, nowMs);
        Json style = textStyle();
        style["backgroundColor"] = "transparent";
        style["borderColor"] = "#000000";
        style["borderWidth"] = kind == "tag-hole" ? 2 : 1;
        if (kind == "rect")
            style["borderRadius"] = 0;
        element["style"] = style;
        element["shapeKind"] = kind;
        if (kind == "line")
            element["lineOrientation"] = "horizontal";
        return TemplateElement{element};
    }
    // Text keeps this size. A type not named here is built like text but under its own type name.
    double wMm = 30, hMm = 8;
    std::string staticText = "New Text";
    if (type == "barcode") {
        hMm = 10;
        staticText = "12345678";
    } else if (type == "qrcode") {
        wMm = hMm = 15;
        staticText = qrText;
    }
    Json element = centredElement(design, type, wMm, hMm, nowMs);
    element["staticText"] = staticText;
    // A code gets a field beside its static text; plain text starts with static text alone.
    if (type == "barcode" || type == "qrcode")
        element["field"] = "sku";
    element["style"] = textStyle();
    return TemplateElement{element};
}

std::optional<TemplateElement> pastedTextElement(const Template& design, const std::string& text,
                                                 qint64 nowMs)
{
    const std::string value = trimmed(text);
    if (value.empty())
        return std::nullopt;
    const double W = design.width(), H = design.height();
    // The 90 % cap is applied last and so beats the 18 mm minimum on small designs: 50 mm gives
    // 27.5 mm, but 15 mm gives 13.5 mm. The height follows the same pattern.
    const double wMm = std::min(std::max(0.55 * W, 18.0), 0.9 * W);
    const double hMm = std::min(std::max(0.18 * H, 6.0), 0.5 * H);
    Json element = centredElement(design, "text", wMm, hMm, nowMs);
    element["staticText"] = value;
    element["style"] = Json{{"color", "#000000"},
                            {"fontSize", 12},
                            {"fontWeight", "normal"},
                            {"textAlign", "left"},
                            {"verticalAlign", "middle"}};
    return TemplateElement{element};
}

TemplateElement pictureElement(const Template& design, const std::string& src, double aspect, bool pasted,
                               qint64 nowMs)
{
    // NaN fails every comparison, so the negated test catches it along with zero and negative
    // values. Such a picture gets a square box.
    if (!(aspect > 0) || !std::isfinite(aspect))
        aspect = 1;
    // The height follows from the fixed width and has no cap: aspect 2 gives 10 mm, aspect 0.25
    // gives 80 mm.
    Json element = centredElement(design, "image", 20, 20 / aspect, nowMs);
    element["src"] = src;
    Json style{{"opacity", 1}};
    if (pasted)
        style["objectFit"] = "contain";
    element["style"] = style;
    return TemplateElement{element};
}

std::string elementBadgeText(const TemplateElement& element)
{
    if (const auto field = element.field())
        return *field;
    if (const std::string text = element.staticText(); !text.empty())
        return text;
    if (element.type() == "qrcode")
        return "QR code";
    return element.type();
}

// Both passes walk the list backwards, from the topmost element down. The first looks at selected
// elements only, so a selected one is found even under another; with an empty selection it matches
// nothing and the second pass decides.
std::optional<std::string> elementAt(const Template& design, QPointF pointMm, QSizeF face,
                                     const ElementIds& selected)
{
    const auto& elements = design.elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (std::find(selected.begin(), selected.end(), it->id()) != selected.end() &&
            elementContainsMm(*it, face, pointMm))
            return it->id();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (elementContainsMm(*it, face, pointMm))
            return it->id();
    return std::nullopt;
}

ElementIds elementsTouching(const Template& design, const QRectF& bandMm, QSizeF face)
{
    ElementIds touched;
    // A rectangle dragged up or to the left can have negative width or height, which normalized()
    // turns round before the comparisons.
    const QPolygonF band(bandMm.normalized());
    for (const TemplateElement& element : design.elements()) {
        const QPolygonF outline = elementOutlineMm(element, face);
        const QRectF bounds = outline.boundingRect();
        // A cheap rejection before the polygon test. QRectF::intersects is false for a rectangle
        // without width or height, so a level or upright line gets past it through its centre.
        if (!band.boundingRect().intersects(bounds) && !band.boundingRect().contains(bounds.center()))
            continue;
        // A box of no width or height (a line) is touched wherever the band meets its bounds.
        if (bounds.width() == 0 || bounds.height() == 0 || band.intersects(outline))
            touched.push_back(element.id());
    }
    return touched;
}

std::optional<std::string> nextElementId(const Template& design, const std::optional<std::string>& current,
                                         bool backwards)
{
    const auto elements = design.elements();
    if (elements.empty())
        return std::nullopt;
    // An id that the design does not hold counts like no id at all: Tab then starts at the first
    // element, Shift+Tab at the last.
    const auto index = current ? elementIndex(design, *current) : std::nullopt;
    if (!index)
        return backwards ? elements.back().id() : elements.front().id();
    // The test for 0 comes before the subtraction, so the index cannot drop below the list.
    if (backwards)
        return *index == 0 ? std::nullopt : std::optional(elements[*index - 1].id());
    return *index + 1 >= elements.size() ? std::nullopt : std::optional(elements[*index + 1].id());
}

// Returns a copy, so later changes to it do not reach `rows`. An id that no row has falls through
// to the first row; if several rows share the id, the first of them wins.
ProductRow canvasRow(const ProductList& rows, const std::optional<std::string>& selectedId)
{
    if (selectedId)
        for (const ProductRow& row : rows)
            if (row.id() == *selectedId)
                return row;
    if (!rows.empty())
        return rows.front();
    return ProductRow{Json{{"id", "empty"}}};
}

// Dropped characters leave no gap: "unit price" becomes "unitprice". The result is empty when
// nothing survives, and every byte of a multi-byte UTF-8 letter is dropped.
std::string sanitizeFieldName(const std::string& typed)
{
    std::string out;
    for (const char c : typed)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            out.push_back(c);
    return out;
}

std::vector<std::string> quickEditFieldKeys(const ProductRow& row)
{
    // These two are offered even when the row lacks them. Starting the list with them lets the
    // search below also keep the row's own "guestName" from appearing twice.
    std::vector<std::string> keys{"guestName", "tableNo"};
    for (const RowField& field : row) {
        const std::string key(field.key());
        // Only objects are left out; a container whose JSON is not an object still gets its key
        // listed.
        const bool isRecord = field.kind() == RowField::Kind::Container && field.json().is_object();
        if (key != "id" && !isInternalKey(key) && !isRecord &&
            std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

} // namespace tagsmith
