#pragma once

#include "core/document_model.h"
#include "layout/print_options_update.h"
#include "layout/print_settings.h"

#include <optional>

namespace tagsmith {

// The sheet that choosing a design card gives, from the current sheet (spacing mode):
// - a design with a complete suggested sheet: that sheet, the design's label size, and the
//   suggested shape and fold (none clears a round shape and leaves folding to the design);
// - otherwise a built-in design: the current paper re-gridded for the design's label size
//   with the current gaps, folding left to the design; every other field, a round shape
//   included, stays;
// - otherwise (a user design without a suggested sheet): nothing, the sheet stays.
std::optional<PrintSettings> paperForChosenTemplate(const Template& design, bool isUserTemplate,
                                                    const PrintSettings& current);

// What a click on a design card sends the editor: the design's id, for a user design the
// design itself, and the derived sheet when there is one.
PrintOptionsUpdate chooseTemplate(const Template& design, bool isUserTemplate, const PrintSettings& current);

} // namespace tagsmith
