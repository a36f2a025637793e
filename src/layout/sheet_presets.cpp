/*
 * Turns label sizes and the sheets that designs suggest into PrintSettings, and recognises which
 * known sheet a PrintSettings already is. Each function that builds paper copies the settings it
 * is given and then overwrites size, grid and spacing, so fields it does not touch, such as the
 * start slot, carry over. The apply functions return that paper together with the current design
 * resized to the same label size, which keeps the two in step. Nothing is remembered between
 * calls; the size table and the tolerance are constants.
 */
#include "layout/sheet_presets.h"

#include "layout/grid.h"
#include "layout/length_guard.h"
#include "layout/single_label.h"

#include <array>
#include <cmath>

namespace tagsmith {

namespace {

// In millimetres. A stored width of 66.68 still matches the table's 66.675 (0.005 apart), while
// 66.7 does not (0.025 apart).
constexpr double kMatchTolerance = 0.01;
constexpr SizeMm kFallbackLabelSize{60, 40};

// All sizes are in mm, with inches converted at 25.4: 4 x 6 in is 101.6 x 152.4. Keep the array
// length equal to the number of rows: a length too large would compile and add entries of size 0 x
// 0.
constexpr std::array<ThermalLabelSize, 18> kThermalLabelSizes{{
    {"4x6", "4 x 6 in Shipping", 101.6, 152.4},
    {"4x4", "4 x 4 in Square", 101.6, 101.6},
    {"2.625x1-avery-5160", "2.625 x 1 in Address / Avery 5160", 66.675, 25.4},
    {"4x2", "4 x 2 in FBA / Shipping", 101.6, 50.8},
    {"3x2", "3 x 2 in FBA / Product", 76.2, 50.8},
    {"2x1", "2 x 1 in FBA / Product", 50.8, 25.4},
    {"2.25x1.25", "2.25 x 1.25 in Address", 57.15, 31.75},
    {"2.25x4", "2.25 x 4 in Badge", 57.15, 101.6},
    {"100x150", "100 x 150 mm Shipping", 100, 150},
    {"102x152", "102 x 152 mm Shipping", 102, 152},
    {"a6", "105 x 148 mm A6", 105, 148},
    {"90x29", "90 x 29 mm Address", 90, 29},
    {"62x29", "62 x 29 mm Small Address", 62, 29},
    {"60x40", "60 x 40 mm", 60, 40},
    {"50x30", "50 x 30 mm", 50, 30},
    {"50x25", "50 x 25 mm", 50, 25},
    {"40x30", "40 x 30 mm", 40, 30},
    {"30x20", "30 x 20 mm", 30, 20},
}};

bool near(double a, double b)
{
    return std::abs(a - b) < kMatchTolerance;
}

// Unlike near, a difference equal to the tolerance still counts as a match. A NaN on either side
// matches in neither function.
bool nearOrEqual(double a, double b)
{
    return std::abs(a - b) <= kMatchTolerance;
}

// Reports a number that is not a positive size the same way as a missing key, so callers need one
// test for both cases.
std::optional<double> positiveNumber(const Json& record, std::string_view key)
{
    const auto v = optNumber(record, key);
    if (v && isPositiveSize(*v))
        return v;
    return std::nullopt;
}

int presetCount(std::optional<double> fromLayout, int current)
{
    if (fromLayout && std::isfinite(*fromLayout) && *fromLayout >= 1)
        return gridCount(*fromLayout);
    return current >= 1 ? current : 1;
}

// Zero and negative values pass through, unlike in positiveNumber, because a margin or gap of 0 is
// a real setting and not a missing one.
double finiteOr(std::optional<double> value, double fallback)
{
    return value && std::isfinite(*value) ? *value : fallback;
}

// The pointer refers to an element of `designs`, so it is valid only as long as the caller's
// storage. With duplicate ids the first one wins.
const Template* findDesign(std::span<const Template> designs, std::string_view id)
{
    for (const auto& d : designs)
        if (d.id() == id)
            return &d;
    return nullptr;
}

} // namespace

std::span<const ThermalLabelSize> thermalLabelSizes()
{
    return kThermalLabelSizes;
}

std::optional<ThermalLabelSize> thermalLabelSizeMatching(double width, double height)
{
    // Width and height are compared as given, without trying the label turned by 90 degrees: 60 x
    // 40 is found, 40 x 60 is not.
    for (const auto& s : kThermalLabelSizes)
        if (nearOrEqual(s.width, width) && nearOrEqual(s.height, height))
            return s;
    return std::nullopt;
}

bool isSingleCustomLabel(const PrintSettings& paper)
{
    // Both spellings of the size name are accepted. The label must also fill the page in both
    // directions; a 1 x 1 grid with a smaller label on custom paper is still a sheet.
    return paper.rows == 1 && paper.cols == 1 && (paper.size == "custom" || paper.size == "Custom") &&
           near(paper.tagWidth, paper.width) && near(paper.tagHeight, paper.height);
}

std::string formatLabelSize(double width, double height)
{
    return formatNumber(width) + " x " + formatNumber(height) + " mm";
}

std::string paperStandardName(PaperStandard standard)
{
    return standard == PaperStandard::A4 ? "A4" : "Letter";
}

SizeMm standardPaperSize(PaperStandard standard)
{
    // The lookup result is dereferenced directly, so paperSizeNamed has to know both names that
    // paperStandardName returns. Keep this in mind when adding a standard.
    const auto paper = paperSizeNamed(paperStandardName(standard));
    return SizeMm{paper->width, paper->height};
}

PaperStandard paperStandardOf(const PrintSettings& paper)
{
    // The name alone is enough, whatever the measurements. Other papers are judged by width and
    // height in portrait order, and whatever is not recognised, such as Legal or a custom size,
    // counts as Letter.
    if (paper.size == "A4" || (nearOrEqual(paper.width, 210) && nearOrEqual(paper.height, 297)))
        return PaperStandard::A4;
    return PaperStandard::Letter;
}

std::string defaultAveryTemplateId(PaperStandard standard)
{
    return standard == PaperStandard::A4 ? "avery-7160-compatible" : "avery-5160-compatible";
}

bool isAverySheetPreset(const Template& design)
{
    if (design.category() != "avery")
        return false;
    // Only the presence of the three parts is tested here. Their sizes are checked in
    // presetPaperFromTemplate, so a design can pass this test and still give no paper.
    const auto s = design.suggestedLayout();
    return s && s->paper && s->layout && s->spacing;
}

// Keeps the order of `designs`, which matters later: selectedAveryPreset returns the first preset
// that fits the paper.
std::vector<Template> averySheetPresetsIn(std::span<const Template> designs)
{
    std::vector<Template> presets;
    for (const auto& d : designs)
        if (isAverySheetPreset(d))
            presets.push_back(d);
    return presets;
}

std::optional<PrintSettings> presetPaperFromTemplate(const Template& design, const PrintSettings& current)
{
    const auto suggested = design.suggestedLayout();
    if (!suggested || !suggested->paper || !suggested->layout || !suggested->spacing)
        return std::nullopt;
    const Json& paper = suggested->paper->json;
    const auto paperWidth = positiveNumber(paper, "width");
    const auto paperHeight = positiveNumber(paper, "height");
    // The label size is the design's own width and height; the suggested layout supplies just the
    // paper, grid and spacing.
    const auto labelWidth = positiveNumber(design.json(), "width");
    const auto labelHeight = positiveNumber(design.json(), "height");
    if (!paperWidth || !paperHeight || !labelWidth || !labelHeight)
        return std::nullopt;

    const Json& layout = suggested->layout->json;
    const Json& spacing = suggested->spacing->json;
    // Starting from the current settings keeps the start slot and gives the counts, margins and
    // gaps below a value to fall back on when the design leaves them out.
    PrintSettings p = current;
    p.size = textOr(paper, "size");
    p.width = *paperWidth;
    p.height = *paperHeight;
    p.rows = presetCount(optNumber(layout, "rows"), current.rows);
    p.cols = presetCount(optNumber(layout, "cols"), current.cols);
    p.marginTop = finiteOr(optNumber(spacing, "marginTop"), current.marginTop);
    p.marginRight = finiteOr(optNumber(spacing, "marginRight"), current.marginRight);
    p.marginBottom = finiteOr(optNumber(spacing, "marginBottom"), current.marginBottom);
    p.marginLeft = finiteOr(optNumber(spacing, "marginLeft"), current.marginLeft);
    p.gapX = finiteOr(optNumber(spacing, "gapX"), current.gapX);
    p.gapY = finiteOr(optNumber(spacing, "gapY"), current.gapY);
    p.tagWidth = *labelWidth;
    p.tagHeight = *labelHeight;
    // Shape and corner radius are replaced even when the design has none, so that a round sheet's
    // ellipses do not stay on when a rectangular sheet is chosen next.
    p.shape = optText(paper, "shape");
    p.cornerRadius = optNumber(paper, "cornerRadius");
    // A sheet of tent cards folds its labels; any other sheet leaves that to the design, so
    // that the fold of a tent-card sheet does not follow the user to the next sheet.
    p.foldable = optBool(paper, "foldable");
    return p;
}

bool matchesPresetPaper(const PrintSettings& paper, const Template& design)
{
    // The preset is rebuilt with this paper as its fallback. A margin the design does not state
    // therefore takes the paper's own value and compares equal, so only what the design states can
    // cause a mismatch. Shape, corner radius, fold and start slot are not compared.
    const auto p = presetPaperFromTemplate(design, paper);
    if (!p || p->size != paper.size || p->rows != paper.rows || p->cols != paper.cols)
        return false;
    const std::pair<double, double> pairs[] = {
        {p->width, paper.width},
        {p->height, paper.height},
        {p->tagWidth, paper.tagWidth},
        {p->tagHeight, paper.tagHeight},
        {p->marginTop, paper.marginTop},
        {p->marginRight, paper.marginRight},
        {p->marginBottom, paper.marginBottom},
        {p->marginLeft, paper.marginLeft},
        {p->gapX, paper.gapX},
        {p->gapY, paper.gapY},
    };
    for (const auto& [a, b] : pairs)
        if (!nearOrEqual(a, b))
            return false;
    return true;
}

std::optional<Template> selectedAveryPreset(const PrintSettings& paper, std::string_view templateId,
                                            std::span<const Template> presets)
{
    // Geometry outranks the id: if the id names one sheet but the paper measures as another, the
    // measured one is returned. The id decides only when no preset matches, for example after a
    // margin was edited.
    for (const auto& t : presets)
        if (matchesPresetPaper(paper, t))
            return t;
    if (const Template* byId = findDesign(presets, templateId))
        return *byId;
    return std::nullopt;
}

SizeMm currentLabelSize(const PrintSettings& paper, const LabelSizeSources& sources)
{
    // Each side is looked up on its own, so the two may come from different sources: a design with
    // width 50 and no usable height, on paper with a tag height of 30, gives 50 x 30.
    auto first = [&](const char* key, double paperValue, double fallback) {
        if (sources.current)
            if (const auto v = positiveNumber(sources.current->json(), key))
                return *v;
        if (isPositiveSize(paperValue))
            return paperValue;
        if (sources.byId)
            if (const auto v = positiveNumber(sources.byId->json(), key))
                return *v;
        return fallback;
    };
    return SizeMm{first("width", paper.tagWidth, kFallbackLabelSize.width),
                  first("height", paper.tagHeight, kFallbackLabelSize.height)};
}

PrintSettings standardSheetFor(PaperStandard standard, const PrintSettings& paper,
                               const LabelSizeSources& sources)
{
    return standardSheetOn(paperStandardName(standard), standardPaperSize(standard), paper, sources);
}

PrintSettings standardSheetOn(const std::string& size, SizeMm sheet, const PrintSettings& paper,
                              const LabelSizeSources& sources)
{
    const SizeMm label = currentLabelSize(paper, sources);
    // The same cleaned gaps go into the fit, the margins and the result. Using the raw values in
    // one of these places could make the grid and its margins disagree.
    const double gapX = finiteLength(paper.gapX);
    const double gapY = finiteLength(paper.gapY);

    const auto grid = gridForLabelSize({sheet.width, sheet.height, label.width, label.height, gapX, gapY});
    // A label too large for the sheet gives a count of 0, which is raised to 1 so that the sheet
    // still has a slot. The margins are then computed from the raised counts, not taken from the
    // fit.
    const int rows = std::max(1, grid.rows);
    const int cols = std::max(1, grid.cols);
    const auto margins = centredGridMargins(
        {sheet.width, sheet.height, label.width, label.height, double(rows), double(cols), gapX, gapY});

    PrintSettings p = paper;
    p.size = size;
    p.width = sheet.width;
    p.height = sheet.height;
    p.rows = rows;
    p.cols = cols;
    // An oversized label would centre at a negative margin: 250 mm on a 210 mm sheet gives (210 -
    // 250) / 2 = -20, which becomes 0.
    p.marginLeft = p.marginRight = std::max(0.0, margins.marginLeft);
    p.marginTop = p.marginBottom = std::max(0.0, margins.marginTop);
    p.gapX = gapX;
    p.gapY = gapY;
    p.tagWidth = label.width;
    p.tagHeight = label.height;
    return p;
}

Template resizedDesign(const Template& design, SizeMm size)
{
    return design.merged(Json{{"width", numberJson(size.width)}, {"height", numberJson(size.height)}});
}

PrintOptionsUpdate applyStandardSheet(PaperStandard standard, const PrintSettings& paper,
                                      const Template& current, const LabelSizeSources& sources)
{
    PrintOptionsUpdate update;
    update.paper = standardSheetFor(standard, paper, sources);
    // The design takes its size from the paper just built, so both hold the label size that was
    // resolved there, including one that came from a fallback.
    update.customTemplate = resizedDesign(current, {update.paper->tagWidth, update.paper->tagHeight});
    return update;
}

std::optional<PrintOptionsUpdate> applyAveryTemplate(const Template& avery, const PrintSettings& paper,
                                                     const Template& current)
{
    auto preset = presetPaperFromTemplate(avery, paper);
    if (!preset)
        return std::nullopt;
    PrintOptionsUpdate update;
    // The size has to be read before `preset` is moved into the update below. `avery` contributes
    // only measurements; the content comes from `current`.
    update.customTemplate = resizedDesign(current, {preset->tagWidth, preset->tagHeight});
    update.paper = std::move(preset);
    return update;
}

std::optional<SingleLabel> applySingleLabel(double width, double height, bool customSize,
                                            const PrintSettings& paper, const Template& current)
{
    if (!isPositiveSize(width) || !isPositiveSize(height))
        return std::nullopt;
    SingleLabel result;
    // A size outside the table is marked custom even when the caller did not ask: 60 x 40 stays a
    // table size, 61 x 40 becomes custom.
    result.customSize = customSize || !thermalLabelSizeMatching(width, height);
    const SheetLayout single = singleLabelSheet(width, height);
    PrintSettings p = paper;
    p.size = single.paper.size();
    p.width = single.paper.width();
    p.height = single.paper.height();
    p.rows = int(single.layout.rows());
    p.cols = int(single.layout.cols());
    p.marginTop = single.spacing.marginTop();
    p.marginRight = single.spacing.marginRight();
    p.marginBottom = single.spacing.marginBottom();
    p.marginLeft = single.spacing.marginLeft();
    p.gapX = single.spacing.gapX();
    p.gapY = single.spacing.gapY();
    p.tagWidth = width;
    p.tagHeight = height;
    result.update.paper = p;
    result.update.customTemplate = resizedDesign(current, {width, height});
    return result;
}

PrintSettings regridForLabelSize(const RegridRequest& request, const PrintSettings& paper,
                                 const Template& current, std::span<const Template> designs)
{
    const Template* named = findDesign(designs, request.templateId);
    // When the id is that of the current design, `current` is used even if the list holds an entry
    // with the same id, so the size being edited counts and not the listed one. An unknown id also
    // ends up here.
    const Template& byId = (named && request.templateId != current.id()) ? *named : current;
    // The design is asked before the paper's tag size, and a given length that is not a positive
    // size is treated as missing. As in currentLabelSize, width and height are resolved
    // separately.
    auto labelLength = [&](std::optional<double> given, const char* key, double paperValue, double fallback) {
        if (given && isPositiveSize(*given))
            return *given;
        if (const auto v = positiveNumber(byId.json(), key))
            return *v;
        return isPositiveSize(paperValue) ? paperValue : fallback;
    };
    const double labelWidth =
        labelLength(request.labelWidth, "width", paper.tagWidth, kFallbackLabelSize.width);
    const double labelHeight =
        labelLength(request.labelHeight, "height", paper.tagHeight, kFallbackLabelSize.height);
    // A gap missing from the request counts as 0; the gap already in `paper` is not consulted.
    const auto grid = gridForLabelSize({request.paperWidth, request.paperHeight, labelWidth, labelHeight,
                                        finiteOr(request.gapX, 0), finiteOr(request.gapY, 0)});
    PrintSettings p = paper;
    // Unlike in standardSheetOn, the counts are not raised to 1, so a caller can tell from a 0
    // that the label does not fit.
    p.rows = grid.rows;
    p.cols = grid.cols;
    p.marginTop = grid.marginTop;
    p.marginLeft = grid.marginLeft;
    p.gapX = grid.gapX;
    p.gapY = grid.gapY;
    p.size = request.size;
    p.width = sizeLength(request.paperWidth);
    p.height = sizeLength(request.paperHeight);
    p.tagWidth = labelWidth;
    p.tagHeight = labelHeight;
    return p;
}

} // namespace tagsmith
