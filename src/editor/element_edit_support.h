#pragma once

// The few helpers element_edits.cpp and element_content_edits.cpp share: walking the listed
// elements of a design as JSON, and writing numbers and style fields into an element.

#include "editor/element_edits.h"

#include <algorithm>

namespace tagsmith::detail {

inline bool listed(const ElementIds& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

inline void setNumber(Json& record, const char* key, double value)
{
    record[key] = numberJson(value);
}

// Calls `edit` on the JSON of every listed element; the design comes back as it was (the same
// record) when no element changed.
template <typename Edit> Template editEach(const Template& design, const ElementIds& ids, Edit edit)
{
    Json list = Json::array();
    bool changed = false;
    for (const TemplateElement& element : design.elements()) {
        if (!listed(ids, element.id())) {
            list.push_back(element.json);
            continue;
        }
        Json next = element.json;
        edit(next);
        changed = changed || next != element.json;
        list.push_back(std::move(next));
    }
    return changed ? design.merged(Json{{"elements", std::move(list)}}) : design;
}

// As editEach, for the elements that may move (not locked).
template <typename Edit> Template editMovable(const Template& design, const ElementIds& ids, Edit edit)
{
    return editEach(design, ids, [&](Json& element) {
        if (!TemplateElement{element}.locked())
            edit(element);
    });
}

inline Json& styleOf(Json& element)
{
    if (!element.contains("style") || !element["style"].is_object())
        element["style"] = Json::object();
    return element["style"];
}

inline Json styleJson(const StyleValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return Json(*text);
    if (const auto* number = std::get_if<double>(&value))
        return numberJson(*number);
    return Json(std::get<bool>(value));
}

} // namespace tagsmith::detail
