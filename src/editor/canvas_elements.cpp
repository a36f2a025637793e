/*
 * Holds the editing rules of the canvas: making, changing, copying and pasting elements, finding
 * one by point or Tab order, and choosing the row and field names to show. No function alters the
 * design it is given; edits come back as a new element or a new JSON list for the caller to apply.
 * Positions and sizes are fractions of the face, so default sizes in millimetres are first divided
 * by the design's width and height. New ids are built from a time the caller passes in, so no
 * clock is read here.
 */
#include "editor/canvas_elements.h"

#include "render/shapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace tagsmith {

namespace {

// The types elementFromClipboard accepts; JSON with another type is refused.
const std::set<std::string>& knownTypes()
{
    static const std::set<std::string> types{"text", "barcode", "qrcode", "image", "shape"};
    return types;
}

Json textStyle()
{
    return Json{{"color", "#000000"}, {"fontSize", 12}, {"fontWeight", "normal"}, {"textAlign", "left"}};
}

// 30 mm on a design 60 mm wide gives w 0.5 and x 0.25. An element larger than the face gets a
// negative position and stays centred. A design side that is not positive cannot be divided by, so
// the element takes half of it.
Json centredElement(const Template& design, const std::string& type, double wMm, double hMm, qint64 nowMs)
{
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
    // UTF-8 bytes can have as plain char.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    // For all-blank text `first` is the end and `last` the beginning, so the comparison guards
    // against an inverted range.
    return first < last ? std::string(first, last) : std::string();
}

} // namespace

std::optional<std::size_t> elementIndex(const Template& design, const std::string& id)
{
    const auto elements = design.elements();
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].id() == id)
            return i;
    return std::nullopt;
}

std::string newElementId(const Template& design, const std::string& type, qint64 nowMs)
{
    // Ends because the design holds finitely many ids: with text-1000 and text-1001 taken, a call
    // at 1000 gives text-1002.
    for (;; ++nowMs) {
        std::string id = type + "-" + std::to_string(nowMs);
        if (!elementIndex(design, id))
            return id;
    }
}

// Order is kept, and an id that is not on the design gives the list back unchanged.
Json elementsWithChange(const Template& design, const std::string& id, const Json& changes,
                        const Json& styleChanges)
{
    Json list = Json::array();
    for (const TemplateElement& element : design.elements()) {
        if (element.id() != id) {
            list.push_back(element.json);
            continue;
        }
        Json changed = mergeShallow(element.json, changes);
        // Without style changes the style is left alone, so none is added to an element that had
        // none. The merge starts from the element's old style, so a "style" inside `changes` is
        // overridden here.
        if (!styleChanges.empty())
            changed["style"] = mergeShallow(objectOr(element.json, "style"), styleChanges);
        list.push_back(std::move(changed));
    }
    return list;
}

Json elementsWithout(const Template& design, const std::string& id)
{
    Json list = Json::array();
    for (const TemplateElement& element : design.elements())
        if (element.id() != id)
            list.push_back(element.json);
    return list;
}

Json elementsWithAppended(const Template& design, const TemplateElement& element)
{
    Json list = Json::array();
    for (const TemplateElement& e : design.elements())
        list.push_back(e.json);
    // Last in the list is topmost for elementAt.
    list.push_back(element.json);
    return list;
}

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
    // Starting values for a text element; the code types below replace them.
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
    // Codes get a field as well as the sample text, and elementBadgeText prefers the field.
    if (type == "barcode" || type == "qrcode")
        element["field"] = "sku";
    element["style"] = textStyle();
    return TemplateElement{element};
}

TemplateElement duplicatedElement(const Template& design, const TemplateElement& element, qint64 nowMs)
{
    Json copy = element.json;
    copy["id"] = newElementId(design, element.type(), nowMs);
    copy["x"] = element.x() + 0.02;
    copy["y"] = element.y() + 0.02;
    return TemplateElement{copy};
}

std::optional<TemplateElement> pastedTextElement(const Template& design, const std::string& text,
                                                 qint64 nowMs)
{
    const std::string value = trimmed(text);
    if (value.empty())
        return std::nullopt;
    const double W = design.width(), H = design.height();
    // The cap is applied last, so it beats the minimum on small faces: a width of 100 gives 55 mm,
    // 25 gives 18 mm, and 15 gives 13.5 mm. std::clamp would not do, as it requires the lower
    // bound not to exceed the upper.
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
    // The negated comparison also catches NaN, which fails every ordering test. An unusable aspect
    // gives a square box, while an aspect of 2 gives 20 by 10 mm.
    if (!(aspect > 0) || !std::isfinite(aspect))
        aspect = 1;
    Json element = centredElement(design, "image", 20, 20 / aspect, nowMs);
    element["src"] = src;
    Json style{{"opacity", 1}};
    if (pasted)
        style["objectFit"] = "contain";
    element["style"] = style;
    return TemplateElement{element};
}

bool isLineShape(const TemplateElement& element)
{
    return element.type() == "shape" && shapeKindOf(element) == "line";
}

TemplateElement withLineOrientation(const TemplateElement& line, const std::string& orientation)
{
    Json changed = line.json;
    const bool swap = lineOrientationOf(line) != orientation;
    changed["lineOrientation"] = orientation;
    // The fractions swap as stored, w 0.5 and h 0.02 becoming w 0.02 and h 0.5, while x and y
    // stay. Both are read from `line`, so the first assignment cannot affect the second.
    if (swap) {
        changed["w"] = line.h();
        changed["h"] = line.w();
    }
    return TemplateElement{changed};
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

std::string elementClipboardText(const TemplateElement& element)
{
    return element.json.dump();
}

std::optional<TemplateElement> elementFromClipboard(const Template& design, const std::string& text,
                                                    qint64 nowMs)
{
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and is refused by the next test.
    const Json parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_object())
        return std::nullopt;
    const auto type = optText(parsed, "type");
    if (!type || !knownTypes().count(*type))
        return std::nullopt;
    for (const char* key : {"x", "y", "w", "h"}) {
        const auto value = optNumber(parsed, key);
        if (!value || !std::isfinite(*value))
            return std::nullopt;
    }
    if (parsed.contains("style") && !parsed["style"].is_object())
        return std::nullopt;
    // Fields not checked above are carried over as they are.
    Json element = parsed;
    const std::string originalId = textOr(parsed, "id");
    element["id"] = newElementId(design, *type, nowMs);
    // If the original has been removed from the design, the paste lands exactly where it was.
    if (!originalId.empty() && elementIndex(design, originalId)) {
        element["x"] = numberOr(parsed, "x", 0) + 0.02;
        element["y"] = numberOr(parsed, "y", 0) + 0.02;
    }
    return TemplateElement{element};
}

std::optional<std::string> elementAt(const Template& design, double x, double y,
                                     const std::optional<std::string>& selectedId)
{
    const auto elements = design.elements();
    const auto contains = [&](const TemplateElement& e) {
        return x >= e.x() && x <= e.x() + e.w() && y >= e.y() && y <= e.y() + e.h();
    };
    // The selected element wins even when another covers it. If the point misses it, the normal
    // search follows.
    if (selectedId)
        for (const auto& e : elements)
            if (e.id() == *selectedId && contains(e))
                return e.id();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (contains(*it))
            return it->id();
    return std::nullopt;
}

// Without a current element, or with one no longer on the design, Tab starts at the first element
// and Shift+Tab at the last.
std::optional<std::string> nextElementId(const Template& design, const std::optional<std::string>& current,
                                         bool backwards)
{
    const auto elements = design.elements();
    if (elements.empty())
        return std::nullopt;
    const auto index = current ? elementIndex(design, *current) : std::nullopt;
    if (!index)
        return backwards ? elements.back().id() : elements.front().id();
    // Zero is tested before subtracting, because the index is unsigned and would wrap round.
    if (backwards)
        return *index == 0 ? std::nullopt : std::optional(elements[*index - 1].id());
    return *index + 1 >= elements.size() ? std::nullopt : std::optional(elements[*index + 1].id());
}

// A selected id missing from the rows falls back like no selection, so the caller gets a row in
// every case.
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

std::string sanitizeFieldName(const std::string& typed)
{
    std::string out;
    // Works on bytes, so a multi-byte UTF-8 letter vanishes whole: "Prix é_1" becomes "Prix_1".
    // The result can be empty.
    for (const char c : typed)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            out.push_back(c);
    return out;
}

std::vector<std::string> quickEditFieldKeys(const ProductRow& row)
{
    // These two lead the list even when the row lacks them; the search below keeps them from
    // appearing twice.
    std::vector<std::string> keys{"guestName", "tableNo"};
    for (const RowField& field : row) {
        const std::string key(field.key());
        // Only objects are left out; a container of another kind, such as an array, keeps its key.
        const bool isRecord = field.kind() == RowField::Kind::Container && field.json().is_object();
        if (key != "id" && !isInternalKey(key) && !isRecord && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

} // namespace tagsmith
