/*
 * Works out what the print panel shows and what each of its controls changes. The functions take
 * the panel's state and its input by value or constant reference and hand back a new panel state,
 * an update of the print options, or both; applying them is left to the caller. An absent update
 * means that the entry changes nothing in the document. Sheet changes go through a few shared
 * steps: the label size comes from the input's sources, a grid is computed for the sheet, and the
 * design is resized where the label changes. Typed text is first read into a number and then
 * judged against a range, so the panel can name the problem.
 */
#include "editor/print_panel.h"

#include "layout/grid.h"
#include "layout/length_guard.h"
#include "layout/slots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tagsmith {

namespace {

// In millimetres, and inclusive: sizes that differ by no more than this count as equal.
constexpr double kSizeTolerance = 0.01;
constexpr int kQuickCountButton = 100;
constexpr int kQuickMultipliers[] = {1, 2, 5, 10};

// Returns the first design with the id, or null. The pointer leads into the given list and is
// valid only as long as that list is unchanged.
const Template* findDesign(const std::vector<Template>& designs, const std::string& id)
{
    for (const auto& d : designs)
        if (d.id() == id)
            return &d;
    return nullptr;
}

// Shares the limit on printed labels among the rows, rounding down: a limit of 1000 with 300 rows
// would leave 3 copies. With more rows than the limit the result is still 1, so a range of 1 to
// the maximum is not empty.
int maxCopiesFor(std::int64_t productCount)
{
    if (productCount <= 0)
        return MAX_PRINTED_LABELS;
    return static_cast<int>(std::max<std::int64_t>(1, MAX_PRINTED_LABELS / productCount));
}

// Whole copies within 1 ... max; a missing, zero or non-numeric quantity is 1.
int boundedCopies(std::optional<double> quantity, int maxCopies)
{
    if (!quantity || std::isnan(*quantity) || *quantity == 0)
        return 1;
    // Rounded down and bounded before the cast, so the value fits an int: 2.9 gives 2, -4 gives 1
    // and infinity gives the maximum.
    return static_cast<int>(std::max(1.0, std::min<double>(maxCopies, std::floor(*quantity))));
}

PrintOptionsUpdate paperUpdate(PrintSettings paper)
{
    PrintOptionsUpdate update;
    update.paper = std::move(paper);
    return update;
}

bool validGridEntry(GridField field, double value)
{
    if (!std::isfinite(value))
        return false;
    // Rows and columns are rounded down later, so a fraction above the maximum is let through
    // here: anything below kMaxGridEntry + 1 still floors to kMaxGridEntry or less.
    if (field == GridField::Rows || field == GridField::Cols)
        return value >= kMinGridEntry && value < kMaxGridEntry + 1;
    return value >= 0 && value <= kMaxGapEntry;
}

} // namespace

int PrintPanelInput::itemsPerPage() const
{
    // Negative counts are treated as 0, which also keeps two negative ones from giving a positive
    // product. The result is at least 1, so there is a valid slot to clamp a start slot to.
    return std::max(1, std::max(0, paper.rows) * std::max(0, paper.cols));
}

LabelSizeSources PrintPanelInput::labelSizeSources() const
{
    LabelSizeSources sources;
    sources.current = customTemplate;
    // An id that is not in the list leaves this source empty, and the label size has to come from
    // the other ones.
    if (const Template* named = findDesign(templates, templateId))
        sources.byId = *named;
    return sources;
}

PrintPanelState openPrintPanel(const PrintSettings& paper)
{
    PrintPanelState panel;
    // The panel opens as Thermal or Avery; Standard cannot be told from the paper and is reached
    // only by choosing it.
    panel.mode = isSingleCustomLabel(paper) ? LayoutMode::Thermal : LayoutMode::Avery;
    panel.customSize = !thermalLabelSizeMatching(paper.width, paper.height);
    return panel;
}

// Corrects the mode after the paper has changed elsewhere. A single label moves Standard to
// Thermal but leaves Avery alone; a sheet moves Thermal to Avery and leaves Standard alone.
LayoutMode modeForPaper(LayoutMode mode, const PrintSettings& paper)
{
    const bool single = isSingleCustomLabel(paper);
    if (single && mode != LayoutMode::Avery)
        return LayoutMode::Thermal;
    if (!single && mode == LayoutMode::Thermal)
        return LayoutMode::Avery;
    return mode;
}

// The new mode is set in every case, even when no update comes with it, as when there is no preset
// to pick or the label size gives no single label.
PanelChange chooseLayoutMode(const PrintPanelState& panel, LayoutMode mode, const PrintPanelInput& input)
{
    PanelChange out{panel, std::nullopt};
    const PrintSettings& paper = input.paper;
    const LabelSizeSources sources = input.labelSizeSources();
    // Remembered on the way out of Standard, before the paper is replaced, so that coming back can
    // restore the user's sheet.
    if (panel.mode == LayoutMode::Standard && mode != LayoutMode::Standard)
        out.panel.rememberedPaper = paper;

    switch (mode) {
    case LayoutMode::Standard:
        if (const auto& remembered = out.panel.rememberedPaper) {
            const SizeMm label = currentLabelSize(*remembered, sources);
            // The remembered sheet is reused unchanged only if its labels still have the current
            // size. If it was laid out for 50 x 30 mm and the label is now 60 x 30 mm, the grid is
            // computed again on the remembered paper.
            if (std::abs(remembered->tagWidth - label.width) <= kSizeTolerance &&
                std::abs(remembered->tagHeight - label.height) <= kSizeTolerance)
                out.update = paperUpdate(*remembered);
            else
                out.update = applyStandardSheet(paperStandardOf(*remembered), *remembered,
                                                input.customTemplate, sources);
        } else {
            // Nothing is remembered yet, so the current paper supplies the paper standard and the
            // other settings.
            out.update = applyStandardSheet(paperStandardOf(paper), paper, input.customTemplate, sources);
        }
        break;
    case LayoutMode::Avery: {
        // `pick` points into this list, which therefore has to live until the update is built. The
        // choice falls from the first preset that matches the paper, to the default of the paper
        // standard, to the first one in the list.
        const auto presets = averySheetPresetsIn(input.templates);
        const Template* pick = nullptr;
        for (const auto& t : presets)
            if (!pick && matchesPresetPaper(paper, t))
                pick = &t;
        if (!pick)
            pick = findDesign(presets, defaultAveryTemplateId(paperStandardOf(paper)));
        if (!pick && !presets.empty())
            pick = &presets.front();
        if (pick)
            out.update = applyAveryTemplate(*pick, paper, input.customTemplate);
        break;
    }
    case LayoutMode::Thermal: {
        const bool custom = !thermalLabelSizeMatching(paper.width, paper.height);
        // The label size of the present sheet becomes the roll label. If it gives no result, paper
        // and custom-size flag stay as they were.
        if (auto single =
                applySingleLabel(paper.tagWidth, paper.tagHeight, custom, paper, input.customTemplate)) {
            out.panel.customSize = single->customSize;
            out.update = std::move(single->update);
        }
        break;
    }
    }
    out.panel.mode = mode;
    return out;
}

namespace {

// These names are both what is stored in the paper's `size` and what paperSizeNamed is asked for,
// so they have to agree with the comparisons in shownSheetPaper.
const char* sheetPaperName(SheetPaper paper)
{
    switch (paper) {
    case SheetPaper::Letter:
        return "Letter";
    case SheetPaper::A4:
        return "A4";
    case SheetPaper::Legal:
        return "Legal";
    case SheetPaper::Custom:
        break;
    }
    return "Custom";
}

// The standard grid for the current label on `sheet`, and the design at that label size.
PanelChange standardSheetChange(const PrintPanelState& panel, const std::string& size, SizeMm sheet,
                                const PrintPanelInput& input)
{
    PrintOptionsUpdate update;
    // The paper comes first, because the label size its grid arrives at is the size the design
    // takes below.
    update.paper = standardSheetOn(size, sheet, input.paper, input.labelSizeSources());
    update.customTemplate =
        resizedDesign(input.customTemplate, {update.paper->tagWidth, update.paper->tagHeight});
    return PanelChange{panel, std::move(update)};
}

} // namespace

// Goes by the stored name first and by the measurements only if the name is none of the known
// ones. A paper stored as custom stays custom even if it measures 210 x 297 mm.
SheetPaper shownSheetPaper(const PrintSettings& paper)
{
    if (paper.size == "Custom" || paper.size == "custom")
        return SheetPaper::Custom;
    for (const SheetPaper named : {SheetPaper::Letter, SheetPaper::A4, SheetPaper::Legal})
        if (paper.size == sheetPaperName(named))
            return named;
    for (const SheetPaper named : {SheetPaper::Letter, SheetPaper::A4, SheetPaper::Legal}) {
        // The result is used without a test, so a name added to this loop must be one that
        // paperSizeNamed knows.
        const auto size = paperSizeNamed(sheetPaperName(named));
        const bool upright = std::abs(paper.width - size->width) <= kSizeTolerance &&
                             std::abs(paper.height - size->height) <= kSizeTolerance;
        // The same paper lying on its side: 297 x 210 mm is still shown as A4.
        const bool turned = std::abs(paper.width - size->height) <= kSizeTolerance &&
                            std::abs(paper.height - size->width) <= kSizeTolerance;
        if (upright || turned)
            return named;
    }
    return SheetPaper::Custom;
}

bool isLandscape(const PrintSettings& paper)
{
    // A square sheet counts as portrait.
    return paper.width > paper.height;
}

PanelChange chooseSheetPaper(const PrintPanelState& panel, SheetPaper paper, const PrintPanelInput& input)
{
    if (paper == SheetPaper::Custom) {
        // Switching to Custom starts from the sheet in use, brought within the limits of a custom
        // side, so the fields open with values that customPaperEntered would accept.
        const SizeMm current{std::clamp(input.paper.width, kMinPaperSideMm, kMaxPaperSideMm),
                             std::clamp(input.paper.height, kMinPaperSideMm, kMaxPaperSideMm)};
        return standardSheetChange(panel, "Custom", current, input);
    }
    const auto size = paperSizeNamed(sheetPaperName(paper));
    const bool landscape = isLandscape(input.paper);
    // Keeps the orientation: with a landscape sheet in use, choosing A4 gives 297 x 210 mm.
    const SizeMm sheet = landscape ? SizeMm{size->height, size->width} : SizeMm{size->width, size->height};
    return standardSheetChange(panel, sheetPaperName(paper), sheet, input);
}

PanelChange choosePaperOrientation(const PrintPanelState& panel, bool landscape, const PrintPanelInput& input)
{
    // Turning a square sheet would change nothing but still lay out the grid again.
    if (landscape == isLandscape(input.paper) || input.paper.width == input.paper.height)
        return PanelChange{panel, std::nullopt};
    // Swaps the sides and keeps the paper's name, which shownSheetPaper recognises in either
    // orientation.
    return standardSheetChange(panel, input.paper.size, SizeMm{input.paper.height, input.paper.width}, input);
}

PanelChange customPaperEntered(const PrintPanelState& panel, PaperSide side, double entered,
                               const PrintPanelInput& input)
{
    // An entry outside the limits is ignored, not clamped; a half-typed number would otherwise
    // jump to the limit and rebuild the grid.
    if (!std::isfinite(entered) || entered < kMinPaperSideMm || entered > kMaxPaperSideMm)
        return PanelChange{panel, std::nullopt};
    const SizeMm sheet =
        side == PaperSide::Width ? SizeMm{entered, input.paper.height} : SizeMm{input.paper.width, entered};
    return standardSheetChange(panel, "Custom", sheet, input);
}

PanelChange chooseAveryPreset(const PrintPanelState& panel, const Template& preset,
                              const PrintPanelInput& input)
{
    return PanelChange{panel, applyAveryTemplate(preset, input.paper, input.customTemplate)};
}

PanelChange chooseThermalSize(const PrintPanelState& panel, const std::optional<ThermalLabelSize>& size,
                              const PrintPanelInput& input)
{
    PanelChange out{panel, std::nullopt};
    // No size stands for the custom choice. It only sets the flag; the paper changes once a
    // dimension is entered through labelDimensionEntered.
    if (!size) {
        out.panel.customSize = true;
        return out;
    }
    if (auto single = applySingleLabel(size->width, size->height, false, input.paper, input.customTemplate)) {
        out.panel.customSize = single->customSize;
        out.update = std::move(single->update);
    }
    return out;
}

PaperStandard shownPaperStandard(const PrintSettings& paper)
{
    // Knows only two standards, so Legal and custom papers are shown under A4 here.
    return paper.size == "Letter" ? PaperStandard::Letter : PaperStandard::A4;
}

std::string thermalSelectValue(const PrintPanelState& panel, const PrintSettings& paper)
{
    if (panel.customSize)
        return "custom";
    // A width of 100 and a height of 62.5 give "100x62.5".
    return formatNumber(paper.width) + "x" + formatNumber(paper.height);
}

// The plain text is used while the paper has one of the listed sizes; otherwise the label carries
// the measurements, so the user sees which custom size is set.
std::string customSizeOptionLabel(const PrintSettings& paper, const std::string& customSizeText)
{
    if (thermalLabelSizeMatching(paper.width, paper.height))
        return customSizeText;
    return "Custom (" + formatLabelSize(paper.width, paper.height) + ")";
}

// Gathers the figures from the same input, so the copies, the total and the pages shown belong
// together. A negative row count is treated as no rows.
CopiesSummary copiesSummary(const PrintPanelInput& input)
{
    const std::int64_t n = std::max<std::int64_t>(0, input.productCount);
    const int v = input.itemsPerPage();
    CopiesSummary s;
    s.maxCopies = maxCopiesFor(n);
    // As the export counts them: without rows and without a choice, one full sheet.
    s.copies = copiesPerRow(n, input.printQuantity, input.paper.rows, input.paper.cols);
    // Without rows the copies are the whole run: 12 rows of 3 copies make 36 labels, no rows and
    // 30 copies make 30.
    s.totalLabels = n > 0 ? n * s.copies : s.copies;
    // The start slot is part of the count, as skipped slots take up room on the first page: 30
    // labels on 30 slots need a second page when printing starts at slot 2.
    s.pages = pageCountFor(s.totalLabels, input.paper.rows, input.paper.cols,
                           clampStartSlot(input.paper.startSlot, v));
    s.perLabel = n > 0;

    // Drops values above the maximum and those already offered, so the order of the calls decides
    // which kind a value keeps. With 50 slots a page the buttons are 50 (fill page) and 100, and
    // the fixed 100 is not offered twice.
    auto offer = [&](int value, QuickCopies::Kind kind) {
        if (value > s.maxCopies)
            return;
        for (const auto& b : s.quickButtons)
            if (b.value == value)
                return;
        s.quickButtons.push_back({value, kind});
    };
    if (n > 0) {
        for (int m : kQuickMultipliers)
            offer(m, QuickCopies::Kind::Multiplier);
    } else {
        offer(v, QuickCopies::Kind::FillPage);
        offer(2 * v, QuickCopies::Kind::Count);
        offer(kQuickCountButton, QuickCopies::Kind::Count);
    }
    return s;
}

std::string copiesSummaryText(const CopiesSummary& summary, std::int64_t productCount)
{
    // Ends just before the total: 12 rows of 3 copies read "12 x 3 = ".
    if (productCount > 0)
        return std::to_string(productCount) + " x " + std::to_string(summary.copies) + " = ";
    return {};
}

std::string quickCopiesText(const QuickCopies& button, const std::string& fillOnePageText)
{
    switch (button.kind) {
    case QuickCopies::Kind::Multiplier:
        return std::to_string(button.value) + "x";
    case QuickCopies::Kind::FillPage:
        return fillOnePageText;
    case QuickCopies::Kind::Count:
        break;
    }
    return std::to_string(button.value);
}

PrintOptionsUpdate copiesEntered(double entered, const PrintPanelInput& input)
{
    PrintOptionsUpdate update;
    // Bounded with the same maximum that copiesSummary shows, so an accepted entry cannot exceed
    // the figure on the panel.
    update.printQuantity = boundedCopies(entered, maxCopiesFor(input.productCount));
    return update;
}

bool startSlotShown(const PrintPanelState& panel, const PrintPanelInput& input)
{
    // With one label on a page there is no other slot to start at.
    return panel.mode != LayoutMode::Thermal && input.itemsPerPage() > 1;
}

int shownStartSlot(const PrintPanelInput& input)
{
    // Clamped for display only; the stored start slot stays as it is until the user enters one.
    return clampStartSlot(input.paper.startSlot, input.itemsPerPage());
}

PrintOptionsUpdate startSlotEntered(const Json& entered, const PrintPanelInput& input)
{
    // An update carries the whole paper, so the current one is copied and a single field replaced.
    PrintSettings p = input.paper;
    p.startSlot = clampStartSlot(entered, input.itemsPerPage());
    return paperUpdate(std::move(p));
}

namespace {

// Two readings of the same text, kept apart so that each field can decide how lenient it is. "12"
// fills both, "3.7" gives 3.7 and 3, "5abc" only the prefix 5, and "abc" neither.
struct ReadNumber {
    std::optional<double> whole;  // the text is this number
    std::optional<double> prefix; // the text starts with this whole number
};

ReadNumber readNumber(std::string_view text)
{
    std::string trimmed(text);
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    // A decimal comma is read as a point, so "2,5" becomes 2.5. It also means that "1,000" reads
    // as 1 and not as a thousand.
    std::replace(trimmed.begin(), trimmed.end(), ',', '.');
    ReadNumber read;
    if (trimmed.empty())
        return read;
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    // The number has to reach the end of the text, and the finite test turns away "inf" and values
    // too large for a double.
    if (end == trimmed.c_str() + trimmed.size() && std::isfinite(value))
        read.whole = value;
    const long long prefix = std::strtoll(trimmed.c_str(), &end, 10);
    if (end != trimmed.c_str())
        read.prefix = double(prefix);
    return read;
}

// Judges a number read from the text. `number` is the reading the field accepts, while
// `read.whole` still shows whether the text was exactly that number.
WholeEntry wholeEntry(const ReadNumber& read, std::optional<double> number, int maximum)
{
    WholeEntry entry;
    // Keeps the range from being empty if the given maximum is below 1.
    entry.maximum = std::max(1, maximum);
    if (!number) {
        entry.problem = EntryProblem::NotAWholeNumber;
        return entry;
    }
    const double whole = std::floor(*number);
    if (whole < entry.minimum) {
        entry.problem = EntryProblem::BelowMinimum;
    } else if (whole > entry.maximum) {
        // Too large an entry is reported and also gets the maximum as its value, unlike one below
        // the minimum, which only gets the problem.
        entry.value = entry.maximum;
        entry.problem = EntryProblem::AboveMaximum;
    } else {
        entry.value = int(whole);
        // The value is usable but not what was typed, so it is flagged as well: "3.7" gives 3 and
        // "5abc" read by its prefix gives 5, both with NotAWholeNumber. The cast above relies on
        // the range tests before it.
        if (!read.whole || whole != *read.whole)
            entry.problem = EntryProblem::NotAWholeNumber;
    }
    return entry;
}

} // namespace

WholeEntry copiesEntry(std::string_view text, const PrintPanelInput& input)
{
    const ReadNumber read = readNumber(text);
    // Only a text that is a number throughout counts: "12 pcs" is a problem, not 12 copies.
    return wholeEntry(read, read.whole, maxCopiesFor(input.productCount));
}

WholeEntry startSlotEntry(std::string_view text, const PrintPanelInput& input)
{
    const ReadNumber read = readNumber(text);
    // More lenient than the copies: a leading whole number is enough, and wholeEntry still flags
    // the rest of the text.
    return wholeEntry(read, read.whole ? read.whole : read.prefix, input.itemsPerPage());
}

PrintOptionsUpdate cutMarksChosen(std::string style)
{
    PrintOptionsUpdate update;
    update.cutMarks = std::move(style);
    return update;
}

bool shownFold(const PrintPanelInput& input)
{
    // A fold choice stored with the paper wins, even if it is false; only without one does the
    // design's tent form decide.
    return input.paper.foldable.value_or(input.customTemplate.isTent());
}

PrintOptionsUpdate foldChosen(bool fold, const PrintPanelInput& input)
{
    PrintSettings paper = input.paper;
    paper.foldable = fold;
    return paperUpdate(std::move(paper));
}

// What an entry does depends on the lock. Locked, the label keeps its size and the grid is centred
// again; unlocked, new rows or columns resize the label, and a new gap recomputes the grid around
// the label's size. On a roll there is no grid to edit.
std::optional<PrintOptionsUpdate> gridValueEntered(const PrintPanelState& panel, GridField field,
                                                   double entered, const PrintPanelInput& input)
{
    if (panel.mode == LayoutMode::Thermal || !validGridEntry(field, entered))
        return std::nullopt;
    PrintSettings p = input.paper;
    switch (field) {
    case GridField::Rows:
        p.rows = static_cast<int>(std::floor(entered));
        break;
    case GridField::Cols:
        p.cols = static_cast<int>(std::floor(entered));
        break;
    case GridField::GapX:
        p.gapX = entered;
        break;
    case GridField::GapY:
        p.gapY = entered;
        break;
    }

    if (panel.locked) {
        const auto m = centredGridMargins(
            {p.width, p.height, p.tagWidth, p.tagHeight, double(p.rows), double(p.cols), p.gapX, p.gapY});
        // Centring a grid that nearly fills the sheet can give margins below the minimum; they are
        // raised to it, and the grid is then no longer exactly centred.
        p.marginLeft = std::max(m.marginLeft, MIN_MARGIN_HORIZONTAL);
        p.marginTop = std::max(m.marginTop, MIN_MARGIN_VERTICAL);
        return paperUpdate(std::move(p));
    }
    if (field == GridField::Rows || field == GridField::Cols) {
        // The count is fixed and the label gives way, so the design has to take the new size too,
        // or it would no longer fit its slots.
        const auto s = labelSizeForGrid({p.width, p.height, double(p.rows), double(p.cols), p.gapX, p.gapY});
        p.tagWidth = s.tagWidth;
        p.tagHeight = s.tagHeight;
        p.marginTop = s.marginTop;
        p.marginLeft = s.marginLeft;
        PrintOptionsUpdate update = paperUpdate(std::move(p));
        update.customTemplate = resizedDesign(input.customTemplate, {s.tagWidth, s.tagHeight});
        return update;
    }
    // The size is taken from the input and not from `p`, so the gap moves the labels apart without
    // changing them.
    const SizeMm label = currentLabelSize(input.paper, input.labelSizeSources());
    return paperUpdate(regridForLabelSize(
        {input.templateId, p.size, p.width, p.height, label.width, label.height, p.gapX, p.gapY}, p,
        input.customTemplate, input.templates));
}

bool layoutExceedsPaper(const PrintSettings& paper)
{
    // There is one gap fewer than there are labels, and none for 0 columns. Three columns of 70 mm
    // with gaps of 2 mm need 214 mm and exceed a sheet 210 mm wide. Margins are not part of the
    // sum.
    const double gridWidth = paper.cols * paper.tagWidth + std::max(0, paper.cols - 1) * paper.gapX;
    const double gridHeight = paper.rows * paper.tagHeight + std::max(0, paper.rows - 1) * paper.gapY;
    return gridWidth > paper.width || gridHeight > paper.height;
}

PanelChange labelDimensionEntered(const PrintPanelState& panel, LabelDimension dimension, double entered,
                                  const PrintPanelInput& input)
{
    PanelChange out{panel, std::nullopt};
    // Zero, negative or non-numeric sizes would reach the grid arithmetic and the designer.
    if (!isPositiveSize(entered))
        return out;
    const bool width = dimension == LabelDimension::Width;
    const SizeMm current = currentLabelSize(input.paper, input.labelSizeSources());
    // Only the entered side changes; the other keeps the current label's size.
    const SizeMm label = width ? SizeMm{entered, current.height} : SizeMm{current.width, entered};

    if (panel.mode == LayoutMode::Thermal) {
        // On a roll the label is the paper, so both change together. The true marks the size as a
        // custom one, since it was typed and not picked.
        if (auto single =
                applySingleLabel(label.width, label.height, true, input.paper, input.customTemplate)) {
            out.panel.customSize = single->customSize;
            out.update = std::move(single->update);
        }
        return out;
    }
    // The lock holds the label size, so the entry has no effect.
    if (panel.locked)
        return out;
    const PrintSettings& p = input.paper;
    PrintOptionsUpdate update = paperUpdate(regridForLabelSize(
        {input.templateId, p.size, p.width, p.height, label.width, label.height, p.gapX, p.gapY}, p,
        input.customTemplate, input.templates));
    // Merges just the side that was typed, which leaves the design's other side and its remaining
    // fields untouched.
    update.customTemplate =
        input.customTemplate.merged(Json{{width ? "width" : "height", numberJson(entered)}});
    out.update = std::move(update);
    return out;
}

PanelChange marginEntered(const PrintPanelState& panel, MarginSide side, double entered,
                          const PrintPanelInput& input)
{
    PanelChange out{panel, std::nullopt};
    if (!std::isfinite(entered))
        return out;
    PrintSettings p = input.paper;
    if (side == MarginSide::Top) {
        p.marginTop = entered;
        // The margin is taken over even when it is below the minimum; the flag only lets the panel
        // point it out. It is judged anew with the next entry for the same side, and the other
        // side's flag is left alone.
        out.panel.topMarginError = entered < MIN_MARGIN_VERTICAL;
    } else {
        p.marginLeft = entered;
        out.panel.leftMarginError = entered < MIN_MARGIN_HORIZONTAL;
    }
    out.update = paperUpdate(std::move(p));
    return out;
}

} // namespace tagsmith
