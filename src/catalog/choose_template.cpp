#include "catalog/choose_template.h"

#include "catalog/template_catalog.h"
#include "layout/grid.h"

namespace tagsmith {

namespace {

// The design's own sheet over the current one; nothing unless paper, grid and spacing are
// all suggested.
std::optional<PrintSettings> suggestedSheet(const Template& design, const PrintSettings& current)
{
    if (!hasCompleteSuggestedSheet(design))
        return std::nullopt;
    const auto sheet = design.suggestedLayout();
    PrintSettings p = current;
    p.size = sheet->paper->size();
    p.width = sheet->paper->width();
    p.height = sheet->paper->height();
    const auto count = [](double suggested, int fallback) {
        return suggested >= 1 ? static_cast<int>(suggested) : (fallback >= 1 ? fallback : 1);
    };
    p.rows = count(sheet->layout->rows(), current.rows);
    p.cols = count(sheet->layout->cols(), current.cols);
    p.marginTop = sheet->spacing->marginTop();
    p.marginRight = sheet->spacing->marginRight();
    p.marginBottom = sheet->spacing->marginBottom();
    p.marginLeft = sheet->spacing->marginLeft();
    p.gapX = sheet->spacing->gapX();
    p.gapY = sheet->spacing->gapY();
    p.tagWidth = design.width();
    p.tagHeight = design.height();
    p.shape = optText(sheet->paper->json, "shape");
    return p;
}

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
    if (auto suggested = suggestedSheet(design, current))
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
