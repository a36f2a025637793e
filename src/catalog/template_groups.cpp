/*
 * Sorts designs into the sidebar groups by testing id fragments and categories against a fixed
 * table of rules. groupSystemTemplates walks the table in order and tries the designs on each
 * rule, so one design can land in several groups and a rule without matches still yields an empty
 * group. The Standard rule is the negation of isSpecialTemplate: a new category or id fragment
 * with a group of its own must be added there too, or its designs also show under Standard.
 */
#include "catalog/template_groups.h"

#include <functional>
#include <string_view>

namespace tagsmith {

namespace {

bool idHas(const Template& design, std::string_view part)
{
    return design.id().find(part) != std::string::npos;
}

bool categoryIs(const Template& design, std::initializer_list<std::string_view> categories)
{
    const std::string category = design.category();
    for (std::string_view c : categories)
        if (category == c)
            return true;
    return false;
}

struct GroupRule {
    TemplateGroupId id;
    const char* key;
    const char* englishText;
    std::function<bool(const Template&)> includes;
};

// The order of this table is the order of the groups handed out, and the table is built once on
// first use.
const std::vector<GroupRule>& groupRules()
{
    static const std::vector<GroupRule> rules = {
        {TemplateGroupId::Standard, "all", "Standard",
         [](const Template& t) { return !isSpecialTemplate(t); }},
        {TemplateGroupId::Promotion, "promotion", "Promotion / Celebration", isPromotionTemplate},
        {TemplateGroupId::Retail, "retail", "Retail & Food",
         [](const Template& t) {
             // Food designs belong here whatever their id, while a retail design drops out once it
             // is special. A retail design with "promo-red" in its id stands only under Promotion;
             // a plain retail one stands under both Standard and Retail.
             return categoryIs(t, {"food"}) || (categoryIs(t, {"retail"}) && !isSpecialTemplate(t));
         }},
        {TemplateGroupId::Warehouse, "warehouse", "Warehouse & Logistics",
         [](const Template& t) {
             return categoryIs(t, {"warehouse", "logistics"});
         }},
        {TemplateGroupId::Asset, "asset", "Asset & Medical",
         [](const Template& t) {
             return categoryIs(t, {"asset", "medical"});
         }},
        {TemplateGroupId::New, "new", "New / 6x4", [](const Template& t) { return idHas(t, "layout-6x4"); }},
        {TemplateGroupId::Foreign, "foreign", "Original / Foreign",
         [](const Template& t) { return idHas(t, "layout-foreign"); }},
        {TemplateGroupId::Vertical, "vertical", "Original / Vertical",
         [](const Template& t) { return idHas(t, "layout-vertical"); }},
    };
    return rules;
}

} // namespace

bool isPromotionTemplate(const Template& design)
{
    return idHas(design, "promo-red") || idHas(design, "promo-yellow") || idHas(design, "celebration");
}

bool isSpecialTemplate(const Template& design)
{
    return idHas(design, "6x4") || idHas(design, "foreign") || idHas(design, "vertical") ||
           isPromotionTemplate(design) ||
           categoryIs(design, {"food", "warehouse", "logistics", "asset", "medical"});
}

std::vector<TemplateGroup> groupSystemTemplates(const std::vector<Template>& designs)
{
    std::vector<TemplateGroup> groups;
    for (const GroupRule& rule : groupRules()) {
        TemplateGroup group{rule.id, rule.key, rule.englishText, {}};
        for (const Template& t : designs)
            if (rule.includes(t))
                group.templates.push_back(t);
        groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace tagsmith
