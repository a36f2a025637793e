/*
 * Gives typed access to JSON records for designs, elements, spacing and rows, and supplies
 * fallbacks when values are read instead of writing them into the record. A Template parses its
 * elements once, at construction, and holds record and elements behind shared pointers to const,
 * so a change means building a new Template through merged. elementTextValue joins the two sides,
 * choosing between a row's value and an element's own text.
 */
#include "core/document_model.h"

#include <cmath>

namespace tagsmith {

namespace {
constexpr double kDefaultMarginTop = 12.7;
constexpr double kDefaultMarginRight = 3.968;
constexpr double kDefaultMarginBottom = 12.7;
constexpr double kDefaultMarginLeft = 3.969;
constexpr double kDefaultGapX = 3.969;
constexpr double kDefaultGapY = 0;

// Zero, negative and NaN values take the fallback as well as missing ones, so a design of width 0
// reads as 60 wide.
double positiveOr(const Json& record, std::string_view key, double fallback)
{
    const auto v = optNumber(record, key);
    return v && *v > 0 ? *v : fallback;
}
} // namespace

std::optional<std::string> TemplateElement::field() const
{
    // An empty field name counts as no field, so elementTextValue goes straight to the static
    // text.
    auto f = optText(json, "field");
    if (f && f->empty())
        return std::nullopt;
    return f;
}

std::string TemplateElement::shapeKind() const
{
    const auto kind = textOr(json, "shapeKind");
    return kind.empty() ? "rect" : kind;
}

std::string TemplateElement::lineOrientation() const
{
    const auto o = textOr(json, "lineOrientation");
    return o.empty() ? "horizontal" : o;
}

double TemplateElement::rotation() const
{
    const double degrees = numberOr(json, "rotation", 0);
    if (!std::isfinite(degrees))
        return 0;
    // fmod keeps the sign of its input, so negative angles are shifted by a full turn: -90 gives
    // 270, and 450 gives 90.
    const double turned = std::fmod(degrees, 360.0);
    return turned < 0 ? turned + 360 : turned;
}

// defaultSpacing must go on building its Spacing from a record; using this constructor there would
// make the two call each other without end.
Spacing::Spacing() : json(defaultSpacing().json) {}

// A margin missing from the record reads as 0, not as the default margin. The defaults apply when
// the whole record comes from defaultSpacing.
double Spacing::marginTop() const
{
    return numberOr(json, "marginTop", 0);
}
double Spacing::marginRight() const
{
    return numberOr(json, "marginRight", 0);
}
double Spacing::marginBottom() const
{
    return numberOr(json, "marginBottom", 0);
}
double Spacing::marginLeft() const
{
    return numberOr(json, "marginLeft", 0);
}

Spacing defaultSpacing()
{
    return Spacing{Json{{"marginTop", kDefaultMarginTop},
                        {"marginRight", kDefaultMarginRight},
                        {"marginBottom", kDefaultMarginBottom},
                        {"marginLeft", kDefaultMarginLeft},
                        {"gapX", kDefaultGapX},
                        {"gapY", kDefaultGapY}}};
}

Paper letterPaper()
{
    return Paper{Json{{"size", "Letter"}, {"width", 215.9}, {"height", 279.4}}};
}

bool foldsAsTentCard(const Template& design, const Paper& paper)
{
    // A choice made on the paper wins, even when it is "no"; the design decides only when the
    // paper has none.
    return paper.foldChoice().value_or(design.isTent());
}

namespace {

std::vector<TemplateElement> elementsOf(const Json& design)
{
    std::vector<TemplateElement> result;
    const auto it = design.find("elements");
    if (it == design.end() || !it->is_array())
        return result;
    result.reserve(it->size());
    // Entries that are not objects are skipped, so a position in this list can differ from the
    // position in the JSON array.
    for (const auto& e : *it)
        if (e.is_object())
            result.push_back(TemplateElement{e});
    return result;
}

} // namespace

Template::Template() : Template(Json::object()) {}

// The elements are read from *m_json, so m_json has to be declared before m_elements in the class:
// members are initialised in declaration order.
Template::Template(Json record)
    : m_json(std::make_shared<const Json>(std::move(record))),
      m_elements(std::make_shared<const std::vector<TemplateElement>>(elementsOf(*m_json)))
{
}

double Template::width() const
{
    return positiveOr(json(), "width", 60);
}
double Template::height() const
{
    return positiveOr(json(), "height", 40);
}

std::optional<SuggestedLayout> Template::suggestedLayout() const
{
    const auto& record = json();
    // An object here wins over the older form even when it is empty; parts that are missing or not
    // objects stay unset.
    if (const auto it = record.find("suggestedLayout"); it != record.end() && it->is_object()) {
        SuggestedLayout s;
        if (const auto p = it->find("paper"); p != it->end() && p->is_object())
            s.paper = Paper{*p};
        if (const auto l = it->find("layout"); l != it->end() && l->is_object())
            s.layout = LayoutStrategy{*l};
        if (const auto sp = it->find("spacing"); sp != it->end() && sp->is_object())
            s.spacing = Spacing{*sp};
        return s;
    }
    if (const auto it = record.find("suggestedPaper"); it != record.end() && it->is_object()) {
        // The older form: a paper that may carry the top and left margins and the gaps.
        SuggestedLayout s;
        Json paper = *it;
        // Removed from the copy alone; the spacing below still reads these values from the
        // original record. Right and bottom margins always take the defaults, and this form sets
        // no layout.
        for (const char* key : {"marginTop", "marginLeft", "gapX", "gapY"})
            paper.erase(key);
        s.paper = Paper{paper};
        s.spacing = Spacing{Json{{"marginTop", numberOr(*it, "marginTop", kDefaultMarginTop)},
                                 {"marginRight", kDefaultMarginRight},
                                 {"marginBottom", kDefaultMarginBottom},
                                 {"marginLeft", numberOr(*it, "marginLeft", kDefaultMarginLeft)},
                                 {"gapX", numberOr(*it, "gapX", kDefaultGapX)},
                                 {"gapY", numberOr(*it, "gapY", kDefaultGapY)}}};
        return s;
    }
    return std::nullopt;
}

Template Template::merged(const Json& changes) const
{
    // Goes through the constructor, so changed elements are parsed again, while this design and
    // its copies stay as they were.
    return Template(mergeShallow(json(), changes));
}

std::string elementTextValue(const TemplateElement& element, const ProductRow* row)
{
    if (const auto field = element.field(); field && row) {
        // An empty cell counts as missing, so the element's static text shows instead of a blank.
        if (auto v = row->value(*field); v && !v->empty())
            return *v;
    }
    return element.staticText();
}

bool cameFromTheWeb(const ProductRow& row)
{
    const auto origin = row.value(kRowOriginKey);
    return origin && *origin == kWebOrigin;
}

bool isInternalKey(std::string_view key)
{
    // The empty check comes first because front() on an empty view is undefined. "_imageFile" is
    // internal, an empty key is not.
    return !key.empty() && key.front() == '_';
}

ProductList rowsFromJson(const Json& list)
{
    ProductList rows;
    if (!list.is_array())
        return rows;
    rows.reserve(list.size());
    // One builder serves the whole list, so it must live outside the loop.
    RowListBuilder builder;
    for (const auto& r : list)
        if (r.is_object())
            rows.push_back(builder.row(r));
    return rows;
}

Json rowsToJson(const ProductList& rows)
{
    // Starts as an array so that an empty list is written as [] and not as null.
    Json list = Json::array();
    for (const auto& r : rows)
        list.push_back(r.toJson());
    return list;
}

} // namespace tagsmith
