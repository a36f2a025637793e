#pragma once

#include "core/document_model.h"

#include <QString>

#include <string>
#include <vector>

namespace tagsmith {

// The meal icons the program carries (resources/imgs/meals/NAME.svg).
const std::vector<std::string>& mealIconNamesAvailable();

// The icon names of a row's `meals` list, in order; names that are not plain lower-case
// words are left out (they name no icon).
std::vector<std::string> mealIconNames(const ProductRow& row);

// "/imgs/meals/NAME.svg": a picture address inside the program.
QString mealIconAddress(const std::string& name);

} // namespace tagsmith
