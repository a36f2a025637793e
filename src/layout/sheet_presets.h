#pragma once

#include "core/document_model.h"
#include "layout/layout_engine.h"
#include "layout/print_options_update.h"
#include "layout/print_settings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tagsmith {

// A roll or thermal label size offered for one-label-per-page printing.
struct ThermalLabelSize {
    std::string_view id;
    std::string_view name;
    double width;
    double height;
};

std::span<const ThermalLabelSize> thermalLabelSizes();
// The table size within 0.01 mm of w x h in both directions, if any.
std::optional<ThermalLabelSize> thermalLabelSizeMatching(double width, double height);

// The paper is exactly one label: a 1 x 1 grid on "Custom" paper the size of the label.
bool isSingleCustomLabel(const PrintSettings& paper);

// "60 x 40 mm": both numbers in their shortest form.
std::string formatLabelSize(double width, double height);

enum class PaperStandard { Letter, A4 };

std::string paperStandardName(PaperStandard standard);
SizeMm standardPaperSize(PaperStandard standard);
// A4 when the paper says so or measures 210 x 297 (within 0.01 mm), else Letter.
PaperStandard paperStandardOf(const PrintSettings& paper);
// The Avery sheet offered first for a standard (DEFAULT_AVERY_TEMPLATE).
std::string defaultAveryTemplateId(PaperStandard standard);

// Built-in designs of category "avery" whose suggested layout has a paper, a strategy and a
// spacing are the Avery sheet presets.
bool isAverySheetPreset(const Template& design);
std::vector<Template> averySheetPresetsIn(std::span<const Template> designs);

// The current paper changed to the sheet a design suggests (its paper, shape, fold, grid and
// spacing), with the design's label size; the start slot stays. None
// when the design suggests no complete sheet, or one whose paper or label size is not a
// positive number (such a sheet would put zero or negative sizes into the layout).
std::optional<PrintSettings> presetPaperFromTemplate(const Template& design, const PrintSettings& current);
// The current paper is the design's sheet, to 0.01 mm.
bool matchesPresetPaper(const PrintSettings& paper, const Template& design);
// The preset shown as selected: the first that matches the paper, else the one whose id is
// `templateId`, else none.
std::optional<Template> selectedAveryPreset(const PrintSettings& paper, std::string_view templateId,
                                            std::span<const Template> presets);

// Where the settings look for the label size: the design being edited, then the paper's tag
// size, then the design named by the settings' template id.
struct LabelSizeSources {
    std::optional<Template> current;
    std::optional<Template> byId;
};

// First positive size among the sources; 60 x 40 when none has one.
SizeMm currentLabelSize(const PrintSettings& paper, const LabelSizeSources& sources = {});

// A grid of the current label size centred on an A4 or Letter sheet (at least one row and
// column; margins not below 0, right = left and bottom = top).
PrintSettings standardSheetFor(PaperStandard standard, const PrintSettings& paper,
                               const LabelSizeSources& sources = {});
// The same on paper of any size, named `size` ("Legal", "Custom").
PrintSettings standardSheetOn(const std::string& size, SizeMm sheet, const PrintSettings& paper,
                              const LabelSizeSources& sources = {});

// `design` with a new width and height, everything else kept.
Template resizedDesign(const Template& design, SizeMm size);

// The standard sheet and the current design resized to its label size.
PrintOptionsUpdate applyStandardSheet(PaperStandard standard, const PrintSettings& paper,
                                      const Template& current, const LabelSizeSources& sources = {});
// An Avery sheet: its paper and grid, and the current design (kept) resized to its label size.
std::optional<PrintOptionsUpdate> applyAveryTemplate(const Template& avery, const PrintSettings& paper,
                                                     const Template& current);

struct SingleLabel {
    PrintOptionsUpdate update;
    // Set when asked for or when w x h is none of the table sizes.
    bool customSize = false;
};

// One w x h label per "Custom" page, the current design resized to it. None unless both
// sizes are finite numbers above 0.
std::optional<SingleLabel> applySingleLabel(double width, double height, bool customSize,
                                            const PrintSettings& paper, const Template& current);

struct RegridRequest {
    std::string templateId;
    std::string size;
    double paperWidth = 0;
    double paperHeight = 0;
    std::optional<double> labelWidth;
    std::optional<double> labelHeight;
    std::optional<double> gapX;
    std::optional<double> gapY;
};

// `paper` with the grid that fits the label on it (rows or columns may be 0 when nothing fits;
// the editor then keeps its grid), centred margins, the gaps, the paper size and the label
// size. A label size that is missing or not above 0 is taken from the design named by the id
// (the current design when it is its own id or not found), else the paper's tag size, else
// 60 x 40.
PrintSettings regridForLabelSize(const RegridRequest& request, const PrintSettings& paper,
                                 const Template& current, std::span<const Template> designs = {});

} // namespace tagsmith
