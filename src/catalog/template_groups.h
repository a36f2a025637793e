#pragma once

#include "core/document_model.h"

#include <string>
#include <vector>

namespace tagsmith {

// The sidebar's groups of built-in designs, in display order.
enum class TemplateGroupId { Standard, Promotion, Retail, Warehouse, Asset, New, Foreign, Vertical };

struct TemplateGroup {
    TemplateGroupId id;
    // The catalog key under `editor.templates.filters` and the English text.
    std::string key;
    std::string englishText;
    // Members in catalogue order; a design may stand in several groups.
    std::vector<Template> templates;
    // Groups without members are not shown ("Original / Vertical" has none in the catalogue).
    bool hidden() const { return templates.empty(); }
};

// Promotions: ids with "promo-red", "promo-yellow" or "celebration".
bool isPromotionTemplate(const Template& design);
// Designs that the Standard group leaves to the specialised groups: layout variants (ids with
// "6x4", "foreign" or "vertical"), promotions, and the food, warehouse, logistics, asset and
// medical categories.
bool isSpecialTemplate(const Template& design);

// The eight groups over the given designs (normally systemTemplates()).
std::vector<TemplateGroup> groupSystemTemplates(const std::vector<Template>& designs);

// A group's designs by their category, the categories in the order they first appear: the
// Standard group's 111 designs read as "Avery-Compatible Sheets", "Retail", "Inventory"...
struct CategorySection {
    std::string category;
    std::vector<Template> templates;
};
std::vector<CategorySection> sectionsByCategory(const std::vector<Template>& designs);

// The catalog key of a category's shown name ("editor.templates.categories.address_labels")
// and its English text ("Address Labels"; an unknown category shows its id).
std::string categoryNameKey(const std::string& category);
std::string categoryEnglishName(const std::string& category);

} // namespace tagsmith
