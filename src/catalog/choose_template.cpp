#include "catalog/choose_template.h"

#include "catalog/template_catalog.h"
#include "layout/grid.h"
#include "layout/sheet_presets.h"

namespace tagsmith {

namespace {

PrintSettings regridded(const Template& design, const PrintSettings& current)
{
    const GridForLabelSize grid = gridForLabelSize({.paperWidth = current.width,
                                                    .paperHeight = current.height,
                                                    .tagWidth = design.width(),
                                                    .tagHeight = design.height(),
                                                    .gapX = current.gapX,
                                                    .gapY = current.gapY});
    PrintSettings p = current;
    p.rows = grid.rows;
    p.cols = grid.cols;
    p.marginTop = grid.marginTop;
    p.marginLeft = grid.marginLeft;
    p.gapX = grid.gapX;
    p.gapY = grid.gapY;
    p.tagWidth = design.width();
    p.tagHeight = design.height();
    return p;
}

} // namespace

std::optional<PrintSettings> paperForChosenTemplate(const Template& design, bool isUserTemplate,
                                                    const PrintSettings& current)
{
    if (auto suggested = presetPaperFromTemplate(design, current))
        return suggested;
    if (!isUserTemplate)
        return regridded(design, current);
    return std::nullopt;
}

PrintOptionsUpdate chooseTemplate(const Template& design, bool isUserTemplate, const PrintSettings& current)
{
    PrintOptionsUpdate update;
    update.templateId = design.id();
    if (isUserTemplate)
        update.customTemplate = design;
    update.paper = paperForChosenTemplate(design, isUserTemplate, current);
    return update;
}

} // namespace tagsmith
