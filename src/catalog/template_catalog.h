#pragma once

#include "core/document_model.h"
#include "layout/sheet_presets.h"

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// The built-in designs (SYSTEM_TEMPLATES) in catalogue order, read once from the catalogue
// shipped inside the program. The first entry is the start design and the fallback of
// every lookup.
const std::vector<Template>& systemTemplates();

// Every start opens the first built-in design, whatever the user saved.
inline constexpr const char* kStartTemplateId = "address-standard";
Template startTemplate();

// The user's designs followed by the built-in ones, each list in its own order. This is
// the candidate list the painters and the export look designs up in.
std::vector<Template> allTemplates(const std::vector<Template>& userTemplates);

// The first design of the merged list with this id; else the first of the merged list;
// else the first built-in design. Nothing only when there is no design at all.
std::optional<Template> findTemplate(const std::string& id, const std::vector<Template>& userTemplates = {});

// The built-in designs of category "avery" whose suggested sheet is complete (paper, grid
// and spacing): the sheet presets of the print settings, in catalogue order.
std::vector<Template> averySheetPresets();

// The Avery sheet offered first for a paper standard (DEFAULT_AVERY_TEMPLATE): the 5160 sheet
// for Letter, the 7160 sheet for A4. Nothing only when the catalogue lacks it.
std::optional<Template> defaultAveryTemplate(PaperStandard standard);

// The catalogue as read from a JSON document ({"templates": [...]}, or a bare list); entries
// that are not records with an id are skipped.
std::vector<Template> templatesFromCatalogJson(const Json& document);

// Whether the design's suggested sheet names a paper, a grid and a spacing.
bool hasCompleteSuggestedSheet(const Template& design);

} // namespace tagsmith
