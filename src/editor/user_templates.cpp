/*
 * Works out how the list of the user's designs changes on saving and deleting, and passes each
 * change to Persistence as a function from the old list to the new one. Saving asks for the change
 * to be kept when the write fails, deleting for it to be undone. A design whose id is in the
 * built-in catalogue is saved under a new id.
 */
#include "editor/user_templates.h"

#include "catalog/template_catalog.h"

#include <algorithm>

namespace tagsmith {

namespace {

bool isSystemTemplateId(const std::string& id)
{
    const auto& catalogue = systemTemplates();
    return std::any_of(catalogue.begin(), catalogue.end(), [&](const Template& t) { return t.id() == id; });
}

} // namespace

Template userCopyForSaving(const Template& design, qint64 nowMs)
{
    // The id comes from the time alone: two copies made with the same nowMs would share it, and
    // withTemplateSaved would put the second in place of the first.
    if (isSystemTemplateId(design.id()))
        return design.merged(Json{{"id", "custom-" + std::to_string(nowMs)},
                                  {"name", design.name() + " (Copy)"},
                                  {"category", kCustomCategory},
                                  {"previewUrl", ""}});
    return design.merged(Json{{"category", kCustomCategory}});
}

std::vector<Template> withTemplateSaved(std::vector<Template> designs, const Template& design)
{
    // A replaced design keeps its place in the list, so saving again does not reorder it.
    const auto it = std::find_if(designs.begin(), designs.end(),
                                 [&](const Template& t) { return t.id() == design.id(); });
    if (it != designs.end())
        *it = design;
    else
        designs.push_back(design);
    return designs;
}

std::vector<Template> withoutTemplate(std::vector<Template> designs, const std::string& id)
{
    std::erase_if(designs, [&](const Template& t) { return t.id() == id; });
    return designs;
}

SaveOutcome saveTemplate(Persistence& persistence, const Template& current, qint64 nowMs)
{
    // The record is made before the list is changed, because the function below stores
    // outcome.saved.
    SaveOutcome outcome{userCopyForSaving(current, nowMs), false, std::nullopt};
    // The id differs only when a copy was made.
    outcome.becomesCurrent = outcome.saved.id() != current.id();
    if (const Status written = persistence.changeUserDesigns(
            [&](std::vector<Template> designs) {
                return withTemplateSaved(std::move(designs), outcome.saved);
            },
            Persistence::IfNotStored::KeepForRetry);
        !written)
        outcome.notStored = written.error();
    return outcome;
}

Result<DeleteOutcome> deleteTemplate(Persistence& persistence, const std::string& id,
                                     const std::string& currentId)
{
    if (const Status written = persistence.changeUserDesigns(
            [&](std::vector<Template> designs) { return withoutTemplate(std::move(designs), id); },
            Persistence::IfNotStored::Undo);
        !written)
        return written.error();
    DeleteOutcome outcome;
    // nextCurrent stays empty when another design was deleted, which leaves the current one in
    // place.
    if (id == currentId && !systemTemplates().empty())
        outcome.nextCurrent = systemTemplates().front();
    return outcome;
}

} // namespace tagsmith
