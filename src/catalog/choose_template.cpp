/*
 * Derives the sheet that goes with a newly chosen design and packs it into the update for the
 * editor. chooseTemplate fills in the id and leaves the paper to paperForChosenTemplate, whose
 * empty result means no change of sheet.
 */
#include "catalog/choose_template.h"

#include "catalog/template_catalog.h"
#include "layout/sheet_presets.h"

namespace tagsmith {

std::optional<PrintSettings> paperForChosenTemplate(const Template& design, bool isUserTemplate,
                                                    const PrintSettings& current)
{
    if (auto suggested = presetPaperFromTemplate(design, current))
        return suggested;
    if (!isUserTemplate) {
        // A fold chosen for the last design is not this one's: a tent-card design folds itself.
        PrintSettings unfolded = current;
        unfolded.foldable.reset();
        // Paper size and gaps come from the current sheet, the label size from the design. The
        // remaining settings travel in `unfolded`, so passing `current` here would bring the old
        // fold back.
        return regridForLabelSize({.templateId = design.id(),
                                   .size = current.size,
                                   .paperWidth = current.width,
                                   .paperHeight = current.height,
                                   .labelWidth = design.width(),
                                   .labelHeight = design.height(),
                                   .gapX = current.gapX,
                                   .gapY = current.gapY},
                                  unfolded, design);
    }
    return std::nullopt;
}

PrintOptionsUpdate chooseTemplate(const Template& design, bool isUserTemplate, const PrintSettings& current)
{
    PrintOptionsUpdate update;
    update.templateId = design.id();
    // A built-in design is named by its id alone.
    if (isUserTemplate)
        update.customTemplate = design;
    update.paper = paperForChosenTemplate(design, isUserTemplate, current);
    return update;
}

} // namespace tagsmith
