/*
 * Sorts designs into the sidebar's groups and into category sections, and gives categories their
 * shown names. A fixed table of rules drives the grouping: groupSystemTemplates puts the designs
 * through every rule, and the rules look at id substrings and exact category names.
 * isSpecialTemplate decides what Standard gives up and also narrows Retail, so a change to it can
 * move designs in both groups. Designs keep their incoming order throughout.
 */
#include "catalog/template_groups.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>

namespace tagsmith {

namespace {

// Matches the part anywhere in the id and respects case: "promo-red" is found in
// "shop-promo-red-2", but not in "Promo-Red".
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

// One row of the grouping table. `includes` judges a design by itself, without knowing which other
// groups took it, which is how groups can overlap.
struct GroupRule {
    TemplateGroupId id;
    const char* key;
    const char* englishText;
    std::function<bool(const Template&)> includes;
};

const std::vector<GroupRule>& groupRules()
{
    // Built on the first call and shared afterwards. The order of the rows becomes the order of
    // the groups in the sidebar, so a new rule goes where its group should appear.
    static const std::vector<GroupRule> rules = {
        {TemplateGroupId::Standard, "all", "Standard",
         [](const Template& t) { return !isSpecialTemplate(t); }},
        {TemplateGroupId::Promotion, "promotion", "Promotion / Celebration", isPromotionTemplate},
        {TemplateGroupId::Retail, "retail", "Retail & Food",
         [](const Template& t) {
             // Food is itself a special category, so the special test is applied to retail designs
             // alone. A retail design with "promo-red" in its id is left to Promotion, while a
             // food design with such an id stands in both groups.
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
        // A group without members is added too, so the result has one entry per rule; hidden()
        // tells the caller which to leave out.
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<CategorySection> sectionsByCategory(const std::vector<Template>& designs)
{
    std::vector<CategorySection> sections;
    for (const Template& design : designs) {
        const std::string category = design.category();
        // Searching the sections built so far keeps them in order of first appearance: designs of
        // categories retail, food, retail give a retail section with two designs, then a food
        // section with one.
        auto it = std::find_if(sections.begin(), sections.end(),
                               [&](const CategorySection& s) { return s.category == category; });
        if (it == sections.end())
            it = sections.insert(sections.end(), CategorySection{category, {}});
        it->templates.push_back(design);
    }
    return sections;
}

std::string categoryNameKey(const std::string& category)
{
    std::string key = category;
    // Changes ASCII letters and hyphens alone, whatever the locale: "FBA" becomes "fba" and
    // "books-periodicals" becomes "books_periodicals".
    for (char& c : key) {
        if (c == '-')
            c = '_';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return "editor.templates.categories." + key;
}

std::string categoryEnglishName(const std::string& category)
{
    static const std::map<std::string, std::string, std::less<>> names = {
        {"address-labels", "Address Labels"},
        {"standard", "Basic Labels"},
        {"retail", "Retail"},
        {"jewelry", "Jewelry"},
        {"warehouse", "Warehouse"},
        {"promotion", "Promotions"},
        {"event", "Events"},
        {"education", "Education"},
        {"organization", "Home Organization"},
        {"barcode", "Barcodes"},
        {"asset", "Asset Tags"},
        {"it", "IT and Cables"},
        {"food", "Food"},
        {"shipping", "Shipping"},
        {"industrial", "Industrial"},
        {"office", "Office"},
        {"medical", "Medical"},
        {"ticket", "Tickets"},
        {"thermal", "Thermal Printers"},
        {"FBA", "Amazon FBA"},
        {"forms", "Forms"},
        {"books-periodicals", "Books and Periodicals"},
        {"selling-online", "Selling Online"},
        {"inventory", "Inventory"},
        {"shipping-logistics", "Shipping and Logistics"},
        {"qr-codes", "QR Codes"},
        {"coupons-databar", "Coupons and DataBar"},
        {"specialty", "Specialty"},
        {"avery", "Avery-Compatible Sheets"},
        {"ghs", "GHS Hazard Labels"},
        {"custom", "Custom"},
    };
    // Looks up the category as stored, not the lowered form used in the key: "FBA" gives "Amazon
    // FBA", while "fba" is unknown and comes back unchanged.
    const auto it = names.find(category);
    return it != names.end() ? it->second : category;
}

} // namespace tagsmith
