#pragma once

#include "core/json.h"
#include "core/product_row.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// Millimetres per point and points per millimetre: font sizes are points, lengths millimetres.
inline constexpr double kPointsPerMm = 2.83465;
// Border widths are CSS pixels of this many millimetres on every target.
inline constexpr double kMmPerCssPixel = 0.264583;

// The records below are open value records over an ordered JSON object: typed accessors
// apply the defaults, unknown fields are carried unchanged, and `json` is the record itself.

struct ElementStyle {
    Json json = Json::object();

    std::string color() const { return textOr(json, "color", "#000000"); }
    std::optional<std::string> backgroundColor() const { return optText(json, "backgroundColor"); }
    std::optional<double> fontSize() const { return optNumber(json, "fontSize"); }
    std::string fontWeight() const { return textOr(json, "fontWeight", "normal"); }
    std::string fontStyle() const { return textOr(json, "fontStyle", "normal"); }
    std::optional<std::string> fontFamily() const { return optText(json, "fontFamily"); }
    std::string textDecoration() const { return textOr(json, "textDecoration", "none"); }
    std::string textAlign() const { return textOr(json, "textAlign", "left"); }
    std::string verticalAlign() const { return textOr(json, "verticalAlign", "middle"); }
    double borderWidth() const { return numberOr(json, "borderWidth", 0); }
    std::string borderColor() const { return textOr(json, "borderColor", "#000000"); }
    double borderRadius() const { return numberOr(json, "borderRadius", 0); }
    std::string strokeDash() const { return textOr(json, "strokeDash", "solid"); }
    double opacity() const { return numberOr(json, "opacity", 1); }
    std::string objectFit() const { return textOr(json, "objectFit", "contain"); }
    bool showText() const { return boolOr(json, "showText", true); }
    std::optional<std::string> qrErrorCorrection() const { return optText(json, "qrErrorCorrection"); }
    // Text fitting, as stored; render/text_fit resolves the defaults.
    std::string fit() const { return textOr(json, "fit", "none"); } // "none" or "shrink"
    std::optional<double> minFontSize() const { return optNumber(json, "minFontSize"); }
    double maxLines() const { return numberOr(json, "maxLines", 0); }         // 0: no limit
    std::string overflow() const { return textOr(json, "overflow", "clip"); } // "clip" or "ellipsis"
    std::string fitGroup() const { return textOr(json, "fitGroup"); }
};

struct TemplateElement {
    Json json = Json::object();

    std::string id() const { return textOr(json, "id"); }
    std::string type() const { return textOr(json, "type"); }
    double x() const { return numberOr(json, "x", 0); }
    double y() const { return numberOr(json, "y", 0); }
    double w() const { return numberOr(json, "w", 0); }
    double h() const { return numberOr(json, "h", 0); }
    // The binding: the row key this element shows; none (or empty) means static.
    std::optional<std::string> field() const;
    std::string staticText() const { return textOr(json, "staticText"); }
    std::optional<std::string> src() const { return optText(json, "src"); }
    // The stored symbology id as given; resolution of missing or unknown ids is the barcode layer's.
    std::optional<std::string> barcodeFormat() const { return optText(json, "barcodeFormat"); }
    std::string shapeKind() const;
    std::string lineOrientation() const;
    ElementStyle style() const { return ElementStyle{objectOr(json, "style")}; }
    // Degrees clockwise about the box's centre, within [0, 360); 0 when absent or not finite.
    double rotation() const;
    // Pictures and shapes may be mirrored inside their box (before the rotation).
    bool flipHorizontal() const { return boolOr(json, "flipHorizontal", false); }
    bool flipVertical() const { return boolOr(json, "flipVertical", false); }
    // A locked element is not moved, resized, turned or deleted; its content stays editable.
    bool locked() const { return boolOr(json, "locked", false); }
};

struct TemplateBackground {
    Json json = Json::object();

    std::string color() const { return textOr(json, "color", "#ffffff"); }
    double borderWidth() const { return numberOr(json, "borderWidth", 0); }
    std::string borderColor() const { return textOr(json, "borderColor", "#000000"); }
    double borderRadius() const { return numberOr(json, "borderRadius", 0); }
    std::optional<std::string> image() const { return optText(json, "image"); }
};

struct Paper {
    Json json = Json::object();

    std::string size() const { return textOr(json, "size"); }
    double width() const { return numberOr(json, "width", 0); }
    double height() const { return numberOr(json, "height", 0); }
    bool isRound() const { return textOr(json, "shape") == "round"; }
    bool foldable() const { return boolOr(json, "foldable", false); }
    // Whether labels on this paper fold as tent cards, where the sheet or the user said so:
    // true folds any design, false none; absent leaves it to the design (foldsAsTentCard).
    std::optional<bool> foldChoice() const { return optBool(json, "foldable"); }
};

struct LayoutStrategy {
    Json json = Json{{"type", "auto"}};

    bool isManual() const { return textOr(json, "type") == "manual"; }
    double rows() const { return numberOr(json, "rows", 0); }
    double cols() const { return numberOr(json, "cols", 0); }

    static LayoutStrategy automatic() { return {}; }
    static LayoutStrategy manual(int rows, int cols)
    {
        return LayoutStrategy{Json{{"type", "manual"}, {"rows", rows}, {"cols", cols}}};
    }
};

struct Spacing {
    Json json;

    Spacing();
    explicit Spacing(Json record) : json(std::move(record)) {}

    double marginTop() const;
    double marginRight() const;
    double marginBottom() const;
    double marginLeft() const;
    double gapX() const { return numberOr(json, "gapX", 0); }
    double gapY() const { return numberOr(json, "gapY", 0); }
};

// The default spacing: the right margin is 3.968 so that three 66.675 mm columns with two
// 3.969 mm gaps fill the 215.9 mm Letter width exactly.
Spacing defaultSpacing();
Paper letterPaper();

struct SuggestedLayout {
    std::optional<Paper> paper;
    std::optional<LayoutStrategy> layout;
    std::optional<Spacing> spacing;
};

// A label design. The record is shared and immutable, so copies (the undo history keeps
// fifty of them) cost a reference count.
class Template {
public:
    Template();
    explicit Template(Json record);

    const Json& json() const { return *m_json; }
    std::string id() const { return textOr(json(), "id"); }
    std::string name() const { return textOr(json(), "name"); }
    std::string category() const { return textOr(json(), "category"); }
    // Designs missing a size are drawn at 60 x 40 mm.
    double width() const;
    double height() const;
    // Read once when the design is made: a sheet draws them for every label.
    const std::vector<TemplateElement>& elements() const { return *m_elements; }
    TemplateBackground background() const { return TemplateBackground{objectOr(json(), "background")}; }
    std::string previewUrl() const { return textOr(json(), "previewUrl"); }
    bool isTent() const { return textOr(json(), "layoutType") == "tent"; }
    // The suggested sheet: `suggestedLayout`, else the older `suggestedPaper` form, else none.
    std::optional<SuggestedLayout> suggestedLayout() const;

    // A new design with the given fields replaced (shallow merge, null removes).
    Template merged(const Json& changes) const;
    // The record's JSON text: equal texts mean equal designs.
    std::string fingerprint() const { return json().dump(); }

    bool sameValueAs(const Template& other) const { return m_json == other.m_json || json() == other.json(); }

private:
    std::shared_ptr<const Json> m_json;
    std::shared_ptr<const std::vector<TemplateElement>> m_elements;
};

// Whether the labels of `design` on `paper` are folded tent cards, each drawn as two faces of
// half its height with the upper one upside down: as the paper's fold choice says, else when
// the design is a tent card.
bool foldsAsTentCard(const Template& design, const Paper& paper);

struct SheetLayout {
    Paper paper = letterPaper();
    LayoutStrategy layout;
    Spacing spacing;
};

// Text an element shows for a row: the bound value when it is present and not empty text,
// else the element's static text. Barcodes resolve their value in the barcode layer.
std::string elementTextValue(const TemplateElement& element, const ProductRow* row);

// Keys starting with "_" are internal (`_label_no`, `_imageFile`, `_origin`) and never columns.
bool isInternalKey(std::string_view key);

// Rows downloaded from a web address carry `_origin` "web" (kept when they are stored): such a
// row may name pictures on the web only, never a file of this computer.
inline constexpr const char* kRowOriginKey = "_origin";
inline constexpr const char* kWebOrigin = "web";
bool cameFromTheWeb(const ProductRow& row);

// Rows from a stored list (one key table for all of them) and back, each row's fields and
// values as they were.
ProductList rowsFromJson(const Json& list);
Json rowsToJson(const ProductList& rows);

} // namespace tagsmith
