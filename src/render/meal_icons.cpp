/*
 * Lists the meal icon names the program knows, picks the usable ones out of a product row and
 * turns a name into its picture address.
 */
#include "render/meal_icons.h"

#include <algorithm>
#include <cctype>

namespace tagsmith {

const std::vector<std::string>& mealIconNamesAvailable()
{
    static const std::vector<std::string> names = {
        "vegan", "vegetarian", "gluten-free", "dairy", "egg", "fish", "nuts", "spicy", "halal", "shellfish"};
    return names;
}

std::vector<std::string> mealIconNames(const ProductRow& row)
{
    std::vector<std::string> names;
    const auto meals = row.get("meals");
    if (!meals || !meals->is_array())
        return names;
    for (const auto& v : *meals) {
        if (!v.is_string())
            continue;
        const auto name = v.get<std::string>();
        // "gluten-free" passes, while "Egg" or "a/b" is dropped because of the capital and the
        // slash. The unsigned char parameter keeps bytes above 127 within the range std::islower
        // accepts.
        const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
            return std::islower(c) || std::isdigit(c) || c == '-' || c == '_';
        });
        if (plain)
            names.push_back(name);
    }
    return names;
}

QString mealIconAddress(const std::string& name)
{
    return QStringLiteral("/imgs/meals/") + QString::fromStdString(name) + QStringLiteral(".svg");
}

} // namespace tagsmith
