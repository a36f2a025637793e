#pragma once

#include "editor/print_options.h"
#include "layout/print_settings.h"
#include "layout/sheet_presets.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagsmith {

// The rules of the print-layout settings, kept apart from the widgets: every function takes
// what the settings show and returns the change they report (a PrintOptionsUpdate for the
// editor's applyPrintOptions) and their own new state.

// Safe-printing minimums: entries below them are flagged but applied.
inline constexpr double MIN_MARGIN_HORIZONTAL = 3.76;
inline constexpr double MIN_MARGIN_VERTICAL = 6.7;
inline constexpr int kMinGridEntry = 1;
inline constexpr int kMaxGridEntry = 20;
inline constexpr double kMaxGapEntry = 50;

// What the settings are given.
struct PrintPanelInput {
    std::string templateId;
    Template customTemplate; // the design being edited
    PrintSettings paper;     // spacing mode
    std::optional<double> printQuantity;
    std::optional<std::string> cutMarks; // as chosen; none: the sheet's default
    std::vector<Template> templates;     // built-in designs: the Avery presets and lookups by id
    std::int64_t productCount = 0;

    // max(1, rows x cols) of the paper shown.
    int itemsPerPage() const;
    LabelSizeSources labelSizeSources() const;
};

enum class LayoutMode { Standard, Avery, Thermal };

// Lives while the settings are shown; opening them again starts from the paper.
struct PrintPanelState {
    LayoutMode mode = LayoutMode::Avery;
    bool customSize = false;
    bool locked = true;
    bool topMarginError = false;
    bool leftMarginError = false;
    std::optional<PrintSettings> rememberedPaper;
};

struct PanelChange {
    PrintPanelState panel;
    std::optional<PrintOptionsUpdate> update;
};

PrintPanelState openPrintPanel(const PrintSettings& paper);
// The mode follows a paper that becomes, or stops being, a single roll label.
LayoutMode modeForPaper(LayoutMode mode, const PrintSettings& paper);

PanelChange chooseLayoutMode(const PrintPanelState& panel, LayoutMode mode, const PrintPanelInput& input);
// The paper of the standard sheet: Letter, A4 and Legal, or a size of the user's.
enum class SheetPaper { Letter, A4, Legal, Custom };
inline constexpr double kMinPaperSideMm = 25;
inline constexpr double kMaxPaperSideMm = 1000;
// The paper shown: the one the sheet is named after (Custom too), else the one it measures
// either way round (to 0.01 mm), else Custom.
SheetPaper shownSheetPaper(const PrintSettings& paper);
// Wider than tall.
bool isLandscape(const PrintSettings& paper);
// A named paper, turned as the current one is; Custom keeps the current size under the name
// "Custom". Either way the standard grid for the label on it.
PanelChange chooseSheetPaper(const PrintPanelState& panel, SheetPaper paper, const PrintPanelInput& input);
// The paper turned upright or on its side (nothing when it already is).
PanelChange choosePaperOrientation(const PrintPanelState& panel, bool landscape,
                                   const PrintPanelInput& input);
// A custom paper width or height typed, in millimetres: nothing outside 25 ... 1000.
enum class PaperSide { Width, Height };
PanelChange customPaperEntered(const PrintPanelState& panel, PaperSide side, double entered,
                               const PrintPanelInput& input);
PanelChange chooseAveryPreset(const PrintPanelState& panel, const Template& preset,
                              const PrintPanelInput& input);
// A table size, or none for "custom" (which only sets the custom-size flag).
PanelChange chooseThermalSize(const PrintPanelState& panel, const std::optional<ThermalLabelSize>& size,
                              const PrintPanelInput& input);

// The paper standard the "standard" section shows: A4 unless the paper is Letter.
PaperStandard shownPaperStandard(const PrintSettings& paper);
// Value of the thermal size select: "custom" or the paper's "<width>x<height>".
std::string thermalSelectValue(const PrintPanelState& panel, const PrintSettings& paper);
// Label of the select's first option: `customSizeText` when the paper is a table size,
// else "Custom (<w> x <h> mm)".
std::string customSizeOptionLabel(const PrintSettings& paper,
                                  const std::string& customSizeText = "Custom size");

// Copies.
struct QuickCopies {
    enum class Kind { Multiplier, FillPage, Count };
    int value = 1;
    Kind kind = Kind::Count;
};

struct CopiesSummary {
    int maxCopies = 1;
    int copies = 1;
    std::int64_t totalLabels = 1;
    std::int64_t pages = 1;
    bool perLabel = false; // "Copies per current label" with rows, "Total labels" without
    std::vector<QuickCopies> quickButtons;
};

// What the export of the current settings will print: the copies per row (one full sheet
// without rows and without a choice), the labels and the pages.
CopiesSummary copiesSummary(const PrintPanelInput& input);
// "3 x 1666 = " with rows, nothing without; the view appends the labels ("4998 labels").
std::string copiesSummaryText(const CopiesSummary& summary, std::int64_t productCount);
// "1x", "2x" ...; `fillOnePageText` for the one-page button; the number otherwise.
std::string quickCopiesText(const QuickCopies& button, const std::string& fillOnePageText = "Fill 1 page");
// The quantity a typed entry reports: within 1 ... max; empty (NaN), 0 or not a number is 1.
PrintOptionsUpdate copiesEntered(double entered, const PrintPanelInput& input);

// Start slot.
bool startSlotShown(const PrintPanelState& panel, const PrintPanelInput& input);
int shownStartSlot(const PrintPanelInput& input);
PrintOptionsUpdate startSlotEntered(const Json& entered, const PrintPanelInput& input);

// What a typed copies or start-slot entry comes to: the whole number that applies, its
// range, and why it is not what was typed, if it is not.
enum class EntryProblem { None, NotAWholeNumber, BelowMinimum, AboveMaximum };
struct WholeEntry {
    int value = 1;
    int minimum = 1;
    int maximum = 1;
    EntryProblem problem = EntryProblem::None;
};
// Copies typed: within 1 ... the copies bound; anything but a whole number in range is
// replaced (text that is no number counts as 1).
WholeEntry copiesEntry(std::string_view text, const PrintPanelInput& input);
// A start slot typed: within 1 ... the slots of a sheet; a number at the start of the text
// counts ("7abc" is 7), text without one counts as 1.
WholeEntry startSlotEntry(std::string_view text, const PrintPanelInput& input);

// Cut marks and folding.
PrintOptionsUpdate cutMarksChosen(std::string style);
// The labels are folded tent cards: the sheet's or the user's fold, else the design's.
bool shownFold(const PrintPanelInput& input);
// "Fold as tent card" switched: every design's labels folded, or every design's flat.
PrintOptionsUpdate foldChosen(bool fold, const PrintPanelInput& input);

// Rows, columns and gaps. Entries outside 1-20 (rows, columns) or 0-50 mm (gaps), and entries
// that are not numbers, are ignored (the field stays in its error state), so they never
// reach the grid computations.
enum class GridField { Rows, Cols, GapX, GapY };
std::optional<PrintOptionsUpdate> gridValueEntered(const PrintPanelState& panel, GridField field,
                                                   double entered, const PrintPanelInput& input);
// The grid of labels, margins left out, is wider or taller than the paper.
bool layoutExceedsPaper(const PrintSettings& paper);

// Label width or height typed. In the thermal mode this is a new roll label; otherwise the sheet
// is re-gridded for the new size. An entry that is not a number above 0 is ignored.
enum class LabelDimension { Width, Height };
PanelChange labelDimensionEntered(const PrintPanelState& panel, LabelDimension dimension, double entered,
                                  const PrintPanelInput& input);

// Top or left margin typed: applied as entered (a non-number is ignored); below the minimum
// the field is flagged.
enum class MarginSide { Top, Left };
PanelChange marginEntered(const PrintPanelState& panel, MarginSide side, double entered,
                          const PrintPanelInput& input);

} // namespace tagsmith
