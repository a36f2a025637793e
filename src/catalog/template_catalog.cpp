/*
 * Supplies the built-in designs and the lookups that combine them with the user's designs. The
 * catalogue is parsed from an embedded JSON resource on the first call of systemTemplates and
 * shared from then on as one constant list, which startTemplate, allTemplates, findTemplate and
 * averySheetPresets read. A resource that cannot be opened or parsed yields an empty list, so
 * callers have to cope with having no built-in design.
 */
#include "catalog/template_catalog.h"

#include "layout/sheet_presets.h"

#include <QFile>
#include <QtGlobal>

namespace tagsmith {

namespace {

constexpr const char* kCatalogResource = ":/catalog/templates.json";

std::vector<Template> loadCatalog()
{
    QFile file(QString::fromLatin1(kCatalogResource));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("[Templates] The built-in catalogue %s is missing from this build", kCatalogResource);
        return {};
    }
    const QByteArray bytes = file.readAll();
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested below, instead of throwing.
    const Json document = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (document.is_discarded()) {
        qWarning("[Templates] The built-in catalogue %s is not valid JSON", kCatalogResource);
        return {};
    }
    return templatesFromCatalogJson(document);
}

} // namespace

std::vector<Template> templatesFromCatalogJson(const Json& document)
{
    const Json* list = &document;
    if (document.is_object()) {
        const auto it = document.find("templates");
        if (it == document.end())
            return {};
        list = &*it;
    }
    std::vector<Template> result;
    if (!list->is_array())
        return result;
    result.reserve(list->size());
    for (const Json& entry : *list)
        if (entry.is_object() && !textOr(entry, "id").empty())
            result.emplace_back(entry);
    return result;
}

const std::vector<Template>& systemTemplates()
{
    // A function-local static is initialised once, even if several threads make the first call. An
    // empty list from a failed load is kept as well and is not retried.
    static const std::vector<Template> catalogue = loadCatalog();
    return catalogue;
}

Template startTemplate()
{
    const auto& catalogue = systemTemplates();
    return catalogue.empty() ? Template() : catalogue.front();
}

std::vector<Template> allTemplates(const std::vector<Template>& userTemplates)
{
    std::vector<Template> merged;
    merged.reserve(userTemplates.size() + systemTemplates().size());
    merged.insert(merged.end(), userTemplates.begin(), userTemplates.end());
    merged.insert(merged.end(), systemTemplates().begin(), systemTemplates().end());
    return merged;
}

std::optional<Template> findTemplate(const std::string& id, const std::vector<Template>& userTemplates)
{
    // User designs are searched first, so one that shares an id with a built-in design hides it.
    for (const Template& t : userTemplates)
        if (t.id() == id)
            return t;
    for (const Template& t : systemTemplates())
        if (t.id() == id)
            return t;
    if (!userTemplates.empty())
        return userTemplates.front();
    if (!systemTemplates().empty())
        return systemTemplates().front();
    return std::nullopt;
}

bool hasCompleteSuggestedSheet(const Template& design)
{
    const auto it = design.json().find("suggestedLayout");
    if (it == design.json().end() || !it->is_object())
        return false;
    // A key holding null or anything but a record counts as absent, so {"paper": {}, "layout":
    // null, "spacing": {}} is incomplete.
    const auto present = [&](const char* key) {
        const auto f = it->find(key);
        return f != it->end() && f->is_object();
    };
    return present("paper") && present("layout") && present("spacing");
}

std::optional<Template> defaultAveryTemplate(PaperStandard standard)
{
    const std::string id = defaultAveryTemplateId(standard);
    // The loop keeps the returned temporary list alive until it ends, and the match leaves as a
    // copy.
    for (const Template& t : averySheetPresets())
        if (t.id() == id)
            return t;
    return std::nullopt;
}

std::vector<Template> averySheetPresets()
{
    return averySheetPresetsIn(systemTemplates());
}

} // namespace tagsmith
