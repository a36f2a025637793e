/*
 * Translates between the sheet and print choices in use and the JSON setup record that describes
 * them. Writing starts from the record being replaced, decides whether its preset still holds or a
 * described sheet fits, then stores the current values over it. Resolving goes the other way in
 * layers: the base sheet, then the named preset, then the explicit paper, layout and spacing
 * records, then the print choices. Both directions use the same lookup of built-in sheets, so a
 * preset is compared on writing with what it would resolve to on reading.
 */
#include "catalog/sheet_setup.h"

#include "catalog/sheet_library.h"
#include "catalog/template_catalog.h"
#include "layout/layout_engine.h"
#include "layout/length_guard.h"
#include "layout/print_settings.h"
#include "layout/sheet_presets.h"
#include "layout/single_label.h"

#include <cmath>

namespace tagsmith {

namespace {

// A missing key and a value of the wrong kind both give none, so a caller that must tell them
// apart has to check the kind first, as resolveSheetSetup() does.
std::optional<Json> recordAt(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_object())
        return std::nullopt;
    return *it;
}

// `what` continues the sentence "the sheet setup ...", so each caller's text starts with a verb,
// such as "has a fold that is not true or false".
Error setupProblem(const QString& what)
{
    return Error{QStringLiteral("the sheet setup %1").arg(what),
                 QStringLiteral("editor.design_file.bad_sheet")};
}

// Judges the value, not how it is written: 3 and 3.0 both pass, 2.5 fails because its floor is 2.
// Both bounds are included, and null or text fails at the first test.
bool isWhole(const Json& value, double low, double high)
{
    if (!value.is_number())
        return false;
    const double number = value.get<double>();
    return std::isfinite(number) && std::floor(number) == number && number >= low && number <= high;
}

// Each number a record holds must be finite: the layout treats anything else as 0, which
// would print somewhere the file did not say.
std::optional<QString> badNumberIn(const Json& record, const char* name)
{
    for (const auto& [key, value] : record.items())
        if (value.is_number() && !std::isfinite(value.get<double>()))
            return QStringLiteral("has a %1 %2 that is not a number")
                .arg(QLatin1String(name), QString::fromStdString(key));
    return std::nullopt;
}

} // namespace

std::optional<Paper> SheetSetup::paper() const
{
    if (auto record = recordAt(json, "paper"))
        return Paper{std::move(*record)};
    return std::nullopt;
}

std::optional<LayoutStrategy> SheetSetup::layout() const
{
    if (auto record = recordAt(json, "layout"))
        return LayoutStrategy{std::move(*record)};
    return std::nullopt;
}

std::optional<Spacing> SheetSetup::spacing() const
{
    if (auto record = recordAt(json, "spacing"))
        return Spacing(std::move(*record));
    return std::nullopt;
}

std::optional<LabelSheet> SheetSetup::labelSheet() const
{
    const auto record = recordAt(json, "labelSheet");
    if (!record)
        return std::nullopt;
    auto sheet = labelSheetFromJson(*record);
    // A sheet that parses but draws a non-empty answer from acceptSheetAsMade() is treated like
    // one that is absent.
    if (!sheet || !acceptSheetAsMade(sheet.value()).empty())
        return std::nullopt;
    return std::move(sheet).value();
}

int SheetSetup::startSlot() const
{
    const auto slot = optNumber(json, "startSlot");
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. Absent or out-of-range values give 1 and a fraction is cut off (2.7 gives 2), so
    // resolveSheetSetup() checks the raw value before calling this.
    return slot && *slot >= 1 && *slot <= 1e6 ? int(*slot) : 1;
}

SheetLayout suggestedSheetOf(const Template& design)
{
    SheetLayout sheet;
    // Each part the suggestion leaves out gets its own default; with no suggestion at all the
    // SheetLayout stays as constructed.
    if (const auto suggested = design.suggestedLayout()) {
        sheet.paper = suggested->paper.value_or(letterPaper());
        sheet.layout = suggested->layout.value_or(LayoutStrategy::automatic());
        sheet.spacing = suggested->spacing.value_or(defaultSpacing());
    }
    return sheet;
}

ResolvedSheet labelSheetResolved(const LabelSheet& sheet, const Template& design)
{
    return ResolvedSheet{resizedDesign(design, SizeMm{sheet.labelWidth, sheet.labelHeight}),
                         labelSheetLayout(sheet),
                         {},
                         std::nullopt};
}

namespace {

// A preset is itself a design: its size is the label size and its suggested layout is the sheet.
// Sheet presets are searched before roll sizes, so an id in both would mean the sheet.
std::optional<ResolvedSheet> builtInSheet(std::string_view id, const Template& design)
{
    for (const Template& preset : averySheetPresets()) {
        if (preset.id() != id)
            continue;
        return ResolvedSheet{
            resizedDesign(design, SizeMm{preset.width(), preset.height()}), suggestedSheetOf(preset), {}, {}};
    }
    for (const ThermalLabelSize& size : thermalLabelSizes()) {
        if (size.id == id)
            return ResolvedSheet{resizedDesign(design, SizeMm{size.width, size.height}),
                                 singleLabelSheet(size.width, size.height),
                                 {},
                                 {}};
    }
    return std::nullopt;
}

// The described sheet the design is printed on: one of My sheets, the sheet the kept setup
// carried, or an installed one. This runs at each check for unsaved changes, so it reads neither
// the store nor the installed database itself: a sheet chosen from them was read to be chosen.
std::optional<LabelSheet> describedSheetOf(const Template& design, const SheetLayout& sheet,
                                           const SheetSetup& kept)
{
    // Only a manual grid has fixed rows and columns to compare; an automatic layout is not matched
    // to a described sheet.
    if (!sheet.layout.isManual())
        return std::nullopt;
    const PrintSettings shown = buildPrintSettings(design, sheet, computeSheetLayout(design, sheet), 1);
    // The grid and label size are compared first, then the remaining settings. Sizes may differ by
    // less than 0.01 mm to absorb rounding: 63.504 matches 63.5, 63.52 does not.
    const auto shows = [&](const LabelSheet& s) {
        return s.rows == shown.rows && s.cols == shown.cols &&
               std::abs(s.labelWidth - shown.tagWidth) < 0.01 &&
               std::abs(s.labelHeight - shown.tagHeight) < 0.01 && settingsShowLabelSheet(shown, s);
    };
    // The sheet already named goes first because several sheets can share one geometry; otherwise
    // saving again could switch to whichever comes first in a list. The user's own entry with that
    // id is preferred to the carried copy, so its current record is the one written.
    if (const auto carried = kept.labelSheet(); carried && kept.preset() == carried->id) {
        for (const LabelSheet& mine : mySheetsIfRead())
            if (mine.id == carried->id && shows(mine))
                return mine;
        if (shows(*carried))
            return carried;
    }
    for (const LabelSheet& mine : mySheetsIfRead())
        if (shows(mine))
            return mine;
    if (const auto installed = installedSheetsIfRead())
        for (const GlabelsTemplate& t : installed->templates)
            if (t.sheet && shows(*t.sheet))
                return t.sheet;
    return std::nullopt;
}

} // namespace

std::optional<ResolvedSheet> presetSheet(std::string_view id, const Template& design)
{
    // Built-in ids take precedence, and a hit here avoids findSheet(), which may read the store
    // and the installed databases.
    if (auto builtIn = builtInSheet(id, design))
        return builtIn;
    if (const auto sheet = findSheet(id))
        return labelSheetResolved(*sheet, design);
    return std::nullopt;
}

SheetSetup makeSheetSetup(const Template& design, const SheetLayout& sheet, const PrintChoices& choices,
                          const SheetSetup& kept)
{
    // Starting from a copy is what keeps unknown fields; it also means that each known field below
    // must be overwritten or erased, or its old value would stay.
    Json json = kept.json.is_object() ? kept.json : Json::object();
    if (const auto preset = kept.preset()) {
        // A described sheet's id is decided again below.
        const auto named = builtInSheet(*preset, design);
        // The records are compared as whole JSON values, so a single changed spacing value is
        // enough to drop the preset. An id that is not built in gives no `named` and is dropped
        // here too.
        const bool stillThePreset =
            named && named->design.width() == design.width() && named->design.height() == design.height() &&
            named->sheet.paper.json == sheet.paper.json && named->sheet.layout.json == sheet.layout.json &&
            named->sheet.spacing.json == sheet.spacing.json;
        if (!stillThePreset)
            json.erase("preset");
    }
    const bool builtInPreset = json.contains("preset");
    // The old carried sheet goes in any case and is written back only together with its id, so the
    // two stay in step. describedSheetOf() still sees it, because it looks at `kept` and not at
    // this copy.
    json.erase("labelSheet");
    if (!builtInPreset) {
        if (const auto described = describedSheetOf(design, sheet, kept)) {
            json["preset"] = described->id;
            json["labelSheet"] = labelSheetJson(*described);
        }
    }
    // Written even beside a preset: on reading, these records are applied after the preset and
    // replace its values.
    json["paper"] = sheet.paper.json;
    json["layout"] = sheet.layout.json;
    json["spacing"] = sheet.spacing.json;
    json["startSlot"] = choices.startSlot;
    if (choices.printQuantity)
        json["copies"] = numberJson(*choices.printQuantity);
    else
        json.erase("copies");
    if (choices.cutMarks)
        json["cutMarks"] = *choices.cutMarks;
    else
        json.erase("cutMarks");
    if (const auto fold = sheet.paper.foldChoice())
        json["fold"] = *fold;
    else
        json.erase("fold");
    return SheetSetup{std::move(json)};
}

std::string defaultCutMarks(const PrintSettings& paper)
{
    if (paper.isRound() || isSingleCustomLabel(paper))
        return "none";
    // Recognized by the paper's settings and not by an id, so a grid entered by hand that matches
    // a preset gets no marks either.
    for (const Template& preset : averySheetPresets())
        if (matchesPresetPaper(paper, preset))
            return "none";
    return "corner";
}

std::string cutMarksFor(const PrintChoices& choices, const PrintSettings& paper)
{
    return choices.cutMarks.value_or(defaultCutMarks(paper));
}

Result<ResolvedSheet> resolveSheetSetup(const SheetSetup& setup, const Template& design,
                                        const SheetLayout& base)
{
    const Json& json = setup.json;
    // recordAt() would take a wrong kind for an absent field, and the base sheet would be used
    // without a word: "paper": 5 has to fail here.
    for (const char* key : {"paper", "layout", "spacing"})
        if (json.contains(key) && !json.at(key).is_object())
            return setupProblem(QStringLiteral("has a %1 that is not a record").arg(QLatin1String(key)));

    // Fields the setup lacks leave these starting values in place. An error returns at once, so a
    // half-resolved sheet does not reach the caller.
    ResolvedSheet resolved{design, base, {}, std::nullopt};
    if (json.contains("preset")) {
        const auto id = setup.preset();
        auto named = id ? presetSheet(*id, design) : std::nullopt;
        // A sheet of another computer's My sheets travels with the file.
        const auto carried = setup.labelSheet();
        // A sheet known here under that id wins over the carried one for the layout, but the
        // carried one is reported either way. A carried sheet with another id than the preset is
        // ignored.
        if (carried && id == carried->id) {
            if (!named)
                named = labelSheetResolved(*carried, design);
            resolved.carriedSheet = carried;
        }
        // A preset that is not text has no id and ends here as well; the message then shows its
        // JSON, so 12 is reported as '12'.
        if (!named)
            return setupProblem(QStringLiteral("names the sheet '%1', which this version does not know (see "
                                               "'tagsmith sheets')")
                                    .arg(QString::fromStdString(id.value_or(json.at("preset").dump()))));
        // Applied before the explicit records, so a setup with both a preset and a paper takes the
        // label size from the preset and the paper from its own record.
        resolved.design = named->design;
        resolved.sheet = named->sheet;
    }
    if (auto paper = setup.paper()) {
        // Looked at before the size, so a number that is not finite is reported by its field name
        // and not as a missing size.
        if (auto bad = badNumberIn(paper->json, "paper"))
            return setupProblem(*bad);
        if (!isPositiveSize(paper->width()) || !isPositiveSize(paper->height()))
            return setupProblem(QStringLiteral("has a paper without a width and a height above 0 mm"));
        resolved.sheet.paper = std::move(*paper);
    }
    if (auto layout = setup.layout()) {
        const std::string type = textOr(layout->json, "type");
        if (type != "auto" && type != "manual")
            return setupProblem(QStringLiteral("has a layout whose type is neither \"auto\" nor \"manual\""));
        // Only a manual grid needs its counts. An absent one reads as null, which isWhole()
        // refuses: 10 rows by 3 cols passes, 0 rows or 2.5 cols fails.
        if (type == "manual" && !(isWhole(layout->json.value("rows", Json()), 1, 1000) &&
                                  isWhole(layout->json.value("cols", Json()), 1, 1000)))
            return setupProblem(
                QStringLiteral("has a manual layout without whole rows and cols from 1 to 1000"));
        resolved.sheet.layout = std::move(*layout);
    }
    if (auto spacing = setup.spacing()) {
        if (auto bad = badNumberIn(spacing->json, "spacing"))
            return setupProblem(*bad);
        resolved.sheet.spacing = std::move(*spacing);
    }
    if (json.contains("startSlot")) {
        // The raw value is checked because startSlot() turns a bad one into 1: a stored 0 or 2.5
        // is reported instead of printing from the first slot.
        if (!isWhole(json.at("startSlot"), 1, 1e6))
            return setupProblem(QStringLiteral("has a startSlot that is not a whole number from 1"));
        resolved.choices.startSlot = setup.startSlot();
    }
    if (json.contains("copies")) {
        if (!isWhole(json.at("copies"), 1, MAX_PRINTED_LABELS))
            return setupProblem(QStringLiteral("has copies that are not a whole number from 1 to %1")
                                    .arg(MAX_PRINTED_LABELS));
        resolved.choices.printQuantity = setup.copies();
    }
    if (json.contains("cutMarks")) {
        const std::string style = textOr(json, "cutMarks");
        if (style != "corner" && style != "full" && style != "none")
            return setupProblem(QStringLiteral("has cutMarks that are not \"corner\", \"full\" or \"none\""));
        resolved.choices.cutMarks = style;
    }
    if (json.contains("fold")) {
        if (!json.at("fold").is_boolean())
            return setupProblem(QStringLiteral("has a fold that is not true or false"));
        // Comes after the paper record, which would otherwise replace the paper and lose the
        // choice. It therefore overrides the `foldable` of whichever paper was settled on, be it
        // the base's, the preset's or the setup's own.
        Json paper = resolved.sheet.paper.json;
        paper["foldable"] = *setup.fold();
        resolved.sheet.paper = Paper{std::move(paper)};
    }
    return resolved;
}

} // namespace tagsmith
