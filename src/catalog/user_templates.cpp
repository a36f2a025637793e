/*
 * Manages the user's own designs as a list in memory that is mirrored to a key-value store. Free
 * functions build the changed list, UserTemplates applies them to m_designs and writes the whole
 * list through writeBack, and saveTemplate and deleteTemplate turn the result into what the editor
 * shows next. Call load before the first change, since a change made earlier writes a list without
 * the stored designs over them.
 */
#include "catalog/user_templates.h"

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

Result<std::vector<Template>> readUserTemplates(KeyValueStore& store)
{
    auto stored = store.getJson(kMyTemplatesKey);
    if (!stored)
        return stored.error();
    std::vector<Template> designs;
    // Two different outcomes meet here: a failed read was returned as an error above, while a key
    // without a value is simply an empty list.
    if (!stored->has_value() || !(*stored)->is_array())
        return designs;
    for (const Json& entry : **stored)
        if (entry.is_object())
            designs.emplace_back(entry);
    return designs;
}

Status writeUserTemplates(KeyValueStore& store, const std::vector<Template>& designs)
{
    Json list = Json::array();
    for (const Template& t : designs)
        list.push_back(t.json());
    return store.setJson(kMyTemplatesKey, list);
}

Template userCopyForSaving(const Template& design, qint64 nowMs)
{
    // A built-in id must not enter the user's list, where it would hide the built-in design in
    // findTemplate. Saving "address-standard" from the catalogue at time 1700000000000 therefore
    // stores "custom-1700000000000".
    if (isSystemTemplateId(design.id()))
        return design.merged(Json{{"id", "custom-" + std::to_string(nowMs)},
                                  {"name", design.name() + " (Copy)"},
                                  {"category", kCustomCategory},
                                  {"previewUrl", ""}});
    return design.merged(Json{{"category", kCustomCategory}});
}

std::vector<Template> withTemplateSaved(std::vector<Template> designs, const Template& design)
{
    const auto it = std::find_if(designs.begin(), designs.end(),
                                 [&](const Template& t) { return t.id() == design.id(); });
    if (it != designs.end())
        *it = design;
    else
        designs.push_back(design);
    return designs;
}

std::vector<Template> withTemplateReplaced(std::vector<Template> designs, const Template& design)
{
    for (Template& t : designs)
        if (t.id() == design.id()) {
            // Only the first entry with the id is replaced, whereas withoutTemplate removes all
            // entries that carry it.
            t = design;
            break;
        }
    return designs;
}

std::vector<Template> withoutTemplate(std::vector<Template> designs, const std::string& id)
{
    std::erase_if(designs, [&](const Template& t) { return t.id() == id; });
    return designs;
}

void UserTemplates::load()
{
    auto stored = readUserTemplates(m_store);
    if (!stored) {
        qWarning("[Templates] Failed to load my templates: %s", qPrintable(stored.error().message));
        m_designs.clear();
        return;
    }
    m_designs = std::move(stored).value();
}

bool UserTemplates::contains(const std::string& id) const
{
    return find(id).has_value();
}

std::optional<Template> UserTemplates::find(const std::string& id) const
{
    for (const Template& t : m_designs)
        if (t.id() == id)
            return t;
    return std::nullopt;
}

Result<Template> UserTemplates::save(const Template& design, qint64 nowMs)
{
    const Template copy = userCopyForSaving(design, nowMs);
    // The list is moved into the helper and assigned back, which spares a copy of the designs.
    m_designs = withTemplateSaved(std::move(m_designs), copy);
    if (auto written = writeBack(); !written)
        return written.error();
    return copy;
}

Status UserTemplates::remove(const std::string& id)
{
    // An id that is not in the list changes nothing, yet the list is still written and the status
    // of that write returned.
    m_designs = withoutTemplate(std::move(m_designs), id);
    return writeBack();
}

Status UserTemplates::storeEdited(const Template& current)
{
    // Leaving early with success keeps the store untouched when a built-in design is being edited.
    if (!contains(current.id()))
        return Done{};
    m_designs = withTemplateReplaced(std::move(m_designs), current);
    return writeBack();
}

Status UserTemplates::writeBack()
{
    auto written = writeUserTemplates(m_store, m_designs);
    if (!written)
        qWarning("[Templates] Failed to save my templates: %s", qPrintable(written.error().message));
    return written;
}

Result<SaveOutcome> saveTemplate(UserTemplates& designs, const Template& current, qint64 nowMs)
{
    auto saved = designs.save(current, nowMs);
    if (!saved)
        return saved.error();
    // The id changes only when save made a copy of a built-in design, so comparing ids tells
    // whether the editor must switch. Saving that copy again keeps its id and gives false.
    return SaveOutcome{*saved, saved->id() != current.id()};
}

Result<DeleteOutcome> deleteTemplate(UserTemplates& designs, const std::string& id,
                                     const std::string& currentId)
{
    if (auto removed = designs.remove(id); !removed)
        return removed.error();
    // nextCurrent stays empty when another design was deleted or there is no built-in design to
    // move to.
    DeleteOutcome outcome;
    if (id == currentId && !systemTemplates().empty())
        outcome.nextCurrent = systemTemplates().front();
    return outcome;
}

} // namespace tagsmith
