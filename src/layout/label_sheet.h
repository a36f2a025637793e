#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "layout/print_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagsmith {

// A sheet of labels described as a product's data sheet gives it: the paper, one label's size
// and shape, and the grid (where the first label's top-left corner lies, and the pitch from
// one label to the next). The user's own sheets ("My sheets") and sheets read from gLabels
// template files are held this way; labelSheetLayout turns one into the sheet the layout
// engine prints. All lengths in millimetres.
enum class LabelShape { Rectangle, Round, Ellipse };

struct LabelSheet {
    std::string id;          // "herma-4226": sheetIdFor(brand and part, or the name)
    std::string name;        // shown in lists: "Herma 4226"
    std::string brand;       // may be empty
    std::string productCode; // the maker's part number: "4226"
    std::string description;
    std::string paperSize = "A4"; // "Letter", "A4", "Legal" or "Custom"
    double paperWidth = 210;
    double paperHeight = 297;
    LabelShape shape = LabelShape::Rectangle;
    double labelWidth = 63.5; // a round label's diameter is its width (and its height)
    double labelHeight = 38.1;
    double cornerRadius = 0; // rectangles only
    int rows = 7;
    int cols = 3;
    double marginTop = 15.15; // paper edge to the first label's edge
    double marginLeft = 7.25;
    double pitchX = 66.04; // left edge to left edge of neighbouring labels
    double pitchY = 38.1;
    bool allowOverlap = false;
    // The record this sheet was read from: fields this version does not know survive saving.
    Json kept = Json::object();

    double gapX() const { return pitchX - labelWidth; }
    double gapY() const { return pitchY - labelHeight; }
};

// The id of a sheet named `text` ("Herma 4226" -> "herma-4226"): lower case, and every run of
// characters other than a-z, 0-9 and "." (spaces included) one "-", none at either end.
std::string sheetIdFor(std::string_view text);
// `base`, else `base` with "-2", "-3" ... appended: the first that `taken` does not hold.
std::string uniqueSheetId(const std::string& base, const std::vector<std::string>& taken);

// The paper sizes the sheet editor offers by name.
struct NamedPaper {
    std::string_view size;
    double width;
    double height;
};
std::vector<NamedPaper> namedPapers(); // Letter, A4, Legal
// "Letter", "A4" or "Legal" when w x h is that paper (to 0.01 mm), else "Custom".
std::string paperSizeNameFor(double width, double height);

// Why a sheet cannot be printed as given, one problem per rule broken. `key` is the catalog
// key of the message under "editor.sheets.", `english` its built-in text with {placeholders}
// filled from `values` (millimetres).
enum class SheetField { Name, Paper, LabelSize, CornerRadius, Grid, Pitch, Margins };
struct SheetProblem {
    SheetField field;
    std::string key;
    std::string english;
    std::vector<std::pair<std::string, double>> values;
};

// Labels must lie inside the paper, and neighbours must not overlap unless the sheet allows it
// (a pitch below the label's size); sizes above 0, whole rows and columns from 1 to 1000, a
// corner radius of at most half the shorter side. The name is checked only when `needsName`
// (a sheet being saved).
struct SheetCheck {
    bool needsName = false;
    // How far labels may reach past the paper's edge.
    double overhangMm = 0.01;
};
std::vector<SheetProblem> sheetProblems(const LabelSheet& sheet, const SheetCheck& check = {});
// A sheet as its maker describes it (a gLabels template, a sheets file): the makers' own
// numbers let neighbours overlap by a rounding (the Avery 7161 sheet's rows by 0.04 mm) and a
// label end a little past the paper, inside the margin no printer prints. Such a sheet is
// taken with the overlap allowed; what still breaks a rule is returned.
inline constexpr double kAsMadeOverhangMm = 2.0;
std::vector<SheetProblem> acceptSheetAsMade(LabelSheet& sheet);
// The English text of a problem with its values in.
std::string problemText(const SheetProblem& problem);

// The sheet as the layout engine prints it: the paper (shape "round" for round and elliptical
// labels, a rectangle's "cornerRadius" when it has one), a manual grid, and spacing that puts
// the first label exactly at the margins.
SheetLayout labelSheetLayout(const LabelSheet& sheet);
// The sheet as a sheet preset: a design of the label's size that suggests that layout, so the
// print settings choose and recognise it as they do the Avery-compatible sheets.
Template labelSheetPreset(const LabelSheet& sheet);
// The settings (spacing mode) show exactly this sheet, to 0.01 mm, round labels on round paper.
bool settingsShowLabelSheet(const PrintSettings& paper, const LabelSheet& sheet);
// A sheet describing a sheet as the preview draws it (computed mode: the margins are the first
// label's position): the start of "New sheet" and of editing a sheet that is not the user's.
LabelSheet labelSheetFromSettings(const PrintSettings& paper);

// The sheet's record ("my_sheets" in the store, sheet files, design files) and back. Reading
// checks the kinds of the fields, not the geometry (see sheetProblems).
Json labelSheetJson(const LabelSheet& sheet);
Result<LabelSheet> labelSheetFromJson(const Json& record);

std::string_view labelShapeName(LabelShape shape); // "rectangle", "round", "ellipse"
std::optional<LabelShape> labelShapeFromName(std::string_view name);

} // namespace tagsmith
