#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "layout/label_sheet.h"
#include "layout/print_options_update.h"

#include <optional>
#include <string>
#include <string_view>

namespace tagsmith {

// How a design is laid out for printing, as a design file carries it and the window remembers
// it between runs: the sheet (a `preset` id, or the `paper`, `layout` and `spacing` records as
// the editor keeps them), `startSlot`, `copies` (absent until the user chooses some),
// `cutMarks` ("corner", "full" or "none") and `fold` (tent cards folded along the middle).
// A sheet of the user's or of an installed gLabels database also travels whole as
// `labelSheet` (its record as My sheets keep it), so the file opens on a computer without it.
// An open record: fields this version does not know survive reading and writing.
struct SheetSetup {
    Json json = Json::object();

    std::optional<std::string> preset() const { return optText(json, "preset"); }
    std::optional<Paper> paper() const;
    std::optional<LayoutStrategy> layout() const;
    std::optional<Spacing> spacing() const;
    int startSlot() const;
    std::optional<double> copies() const { return optNumber(json, "copies"); }
    std::optional<std::string> cutMarks() const { return optText(json, "cutMarks"); }
    std::optional<bool> fold() const { return optBool(json, "fold"); }
    // The carried sheet; none when absent or unreadable.
    std::optional<LabelSheet> labelSheet() const;
};

// The setup the editor's sheet and print choices amount to. `kept` is the setup this one
// replaces (the one read from the file being saved again): its unknown fields stay, and its
// `preset` stays while the sheet is still exactly that preset's. A sheet that is one of My
// sheets, the kept setup's carried sheet or an installed one is named by its id and carried.
SheetSetup makeSheetSetup(const Template& design, const SheetLayout& sheet, const PrintChoices& choices,
                          const SheetSetup& kept = {});

// What a setup means for a design: the sheet, the print choices, and the design itself, which
// takes a preset's label size as it does when the preset is chosen in the print settings.
struct ResolvedSheet {
    Template design;
    SheetLayout sheet;
    PrintChoices choices;
    // The sheet the setup carried (`labelSheet`) when the setup names it.
    std::optional<LabelSheet> carriedSheet;
};

// A sheet or roll size by id (`tagsmith sheets`): an Avery-compatible sheet's paper, grid and
// spacing, one roll label per page, or one of My sheets or of the installed gLabels sheets
// (catalog/sheet_library.h); the design takes its label size. None for another id.
std::optional<ResolvedSheet> presetSheet(std::string_view id, const Template& design);
// A described sheet's paper, grid and spacing, the design resized to its label.
ResolvedSheet labelSheetResolved(const LabelSheet& sheet, const Template& design);

// Checks the setup's fields for kind and range, and resolves it. `base` is the sheet used
// where the setup names none (the design's own suggested sheet, else Letter). Fails with a
// message that names the field: an unknown preset, a paper without a positive size, a start
// slot or a number of copies that is not a whole number in range, an unknown cut-mark style.
Result<ResolvedSheet> resolveSheetSetup(const SheetSetup& setup, const Template& design,
                                        const SheetLayout& base);

// The sheet a design suggests, else Letter with as many labels as fit and the default spacing.
SheetLayout suggestedSheetOf(const Template& design);

// How printed slots are marked where the user has not chosen: not at all on labels that come
// cut (an Avery-compatible sheet, round labels, one roll label per page), where marks would
// print onto the labels themselves; corner marks on a plain paper grid, cut by hand. `paper`
// in spacing mode, as the print settings show it.
std::string defaultCutMarks(const PrintSettings& paper);
// The cut marks a print run uses: the choice made, else the sheet's default.
std::string cutMarksFor(const PrintChoices& choices, const PrintSettings& paper);

} // namespace tagsmith
