/*
 * Carries a sheet of labels between its JSON record, the plain LabelSheet, the layout that gets
 * printed and the print settings. labelSheetFromJson checks the kinds of the fields, the id and
 * the grid counts; sheetProblems then judges the geometry, and problemText words what it finds.
 * labelSheetLayout does the arithmetic from pitches to gaps and margins, and labelSheetPreset
 * wraps its result as a design. Neither runs the geometry check, so a caller that needs a
 * printable sheet calls sheetProblems or acceptSheetAsMade first. No state is shared between
 * calls; acceptSheetAsMade is the one function that changes the sheet it is given.
 */
#include "layout/label_sheet.h"

#include "layout/length_guard.h"
#include "layout/sheet_presets.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tagsmith {

namespace {

// Lengths in sheet files and gLabels templates come rounded (inches to four places, points to
// two): a label that ends a hundredth of a millimetre past the paper, or a pitch that much
// below the label, is that rounding, not a fault.
constexpr double kTolerance = 0.01;
// A sheet far beyond any printer's paper is a typing slip.
constexpr double kMaxSheetSideMm = 2000;

// namedPapers and paperSizeNameFor read this one table, so a size offered by name is also
// recognised by its measures.
constexpr std::array<NamedPaper, 3> kNamedPapers{{
    {"Letter", 215.9, 279.4},
    {"A4", 210, 297},
    {"Legal", 215.9, 355.6},
}};

// Despite the name, digits and the dot pass too: these are the characters an id keeps. The dash is
// not among them, because sheetIdFor places dashes itself.
bool isAsciiLower(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
}

// The names in `values` have to match the {placeholders} in `english`, since problemText replaces
// by name and leaves an unmatched placeholder in the text.
SheetProblem problem(SheetField field, const char* key, const char* english,
                     std::vector<std::pair<std::string, double>> values = {})
{
    return SheetProblem{field, key, english, std::move(values)};
}

// The finite test also turns away NaN and infinity, so the measuring that follows works with real
// numbers.
bool sideInRange(double side)
{
    return std::isfinite(side) && side > 0 && side <= kMaxSheetSideMm;
}

// The far edge of the last label along one axis, from the paper's edge.
double gridEnd(double margin, int count, double pitch, double size)
{
    // n labels have n - 1 pitches between them, plus the last label's own size. Three columns of
    // 63.5 mm at a pitch of 66.04 mm and a margin of 7.25 mm end at 7.25 + 2 * 66.04 + 63.5 =
    // 202.83 mm.
    return margin + (count - 1) * pitch + size;
}

std::string roundedMm(double value)
{
    return formatNumber(std::round(value * 100) / 100);
}

} // namespace

// A separator is only remembered when it is met and written once the next kept character arrives.
// That merges runs and leaves no dash at either end: " A--b! " gives "a-b". An id made here comes
// out unchanged when passed through again, which labelSheetFromJson uses as its validity test.
// Text without a single kept character gives an empty id.
std::string sheetIdFor(std::string_view text)
{
    std::string id;
    bool dash = false;
    for (const char raw : text) {
        const char c = (raw >= 'A' && raw <= 'Z') ? char(raw - 'A' + 'a') : raw;
        if (isAsciiLower(c)) {
            if (dash && !id.empty())
                id += '-';
            dash = false;
            id += c;
        } else {
            dash = true;
        }
    }
    return id;
}

// The search ends because `taken` is finite and each n gives a new id. With "a4" and "a4-2" taken,
// "a4" becomes "a4-3"; an empty base starts from "sheet".
std::string uniqueSheetId(const std::string& base, const std::vector<std::string>& taken)
{
    const std::string stem = base.empty() ? std::string("sheet") : base;
    const auto free = [&](const std::string& id) {
        return std::find(taken.begin(), taken.end(), id) == taken.end();
    };
    if (free(stem))
        return stem;
    for (int n = 2;; ++n)
        if (const std::string id = stem + "-" + std::to_string(n); free(id))
            return id;
}

std::vector<NamedPaper> namedPapers()
{
    return {kNamedPapers.begin(), kNamedPapers.end()};
}

// Width and height are compared in that order, so A4 turned on its side (297 x 210) is "Custom".
std::string paperSizeNameFor(double width, double height)
{
    for (const NamedPaper& paper : kNamedPapers)
        if (std::abs(paper.width - width) < kTolerance && std::abs(paper.height - height) < kTolerance)
            return std::string(paper.size);
    return "Custom";
}

// Collects the problems in a fixed order instead of stopping at the first. It returns early only
// where later rules would measure with unusable numbers: a bad label size or bad grid counts. A
// bad paper does not end the check, so the edge tests below look at the paper side again before
// using it.
std::vector<SheetProblem> sheetProblems(const LabelSheet& s, const SheetCheck& check)
{
    std::vector<SheetProblem> found;
    if (check.needsName && s.name.find_first_not_of(" \t") == std::string::npos)
        found.push_back(problem(SheetField::Name, "problem_name", "Give the sheet a name."));
    if (!sideInRange(s.paperWidth) || !sideInRange(s.paperHeight))
        found.push_back(problem(SheetField::Paper, "problem_paper",
                                "The paper needs a width and a height above 0 and up to {max} mm.",
                                {{"max", kMaxSheetSideMm}}));
    if (!sideInRange(s.labelWidth) || !sideInRange(s.labelHeight)) {
        found.push_back(problem(SheetField::LabelSize, "problem_label_size",
                                "The label needs a width and a height above 0 mm."));
        return found; // the rules below measure with the label's size
    }
    // With a label of 63.5 x 38.1 mm the limit is 19.05 mm, a full half circle at the short ends.
    // Round and elliptical labels skip this rule, whatever radius they hold.
    const double shorter = std::min(s.labelWidth, s.labelHeight);
    if (s.shape == LabelShape::Rectangle &&
        !(std::isfinite(s.cornerRadius) && s.cornerRadius >= 0 && s.cornerRadius <= shorter / 2 + kTolerance))
        found.push_back(problem(SheetField::CornerRadius, "problem_corner_radius",
                                "The corner radius is at most half the label's shorter side ({max} mm).",
                                {{"max", shorter / 2}}));
    const bool wholeCounts = s.rows >= 1 && s.cols >= 1 && s.rows <= kMaxGridCount && s.cols <= kMaxGridCount;
    if (!wholeCounts) {
        found.push_back(problem(SheetField::Grid, "problem_grid",
                                "Rows and columns are whole numbers from 1 to {max}.",
                                {{"max", kMaxGridCount}}));
        return found;
    }
    // A single column or row has no neighbour, so its pitch is not judged. allowOverlap lifts only
    // the comparison with the label size; a pitch of 0 or less stays a problem. For labels 38.1 mm
    // high, a pitch of 38.095 mm passes as rounding, while 38.06 mm is reported.
    const auto checkPitch = [&](int count, double pitch, double size, const char* overlapKey,
                                const char* overlapText, const char* zeroKey, const char* zeroText) {
        if (count < 2)
            return;
        if (!std::isfinite(pitch) || pitch <= 0)
            found.push_back(problem(SheetField::Pitch, zeroKey, zeroText));
        else if (!s.allowOverlap && pitch < size - kTolerance)
            found.push_back(
                problem(SheetField::Pitch, overlapKey, overlapText, {{"pitch", pitch}, {"size", size}}));
    };
    checkPitch(s.cols, s.pitchX, s.labelWidth, "problem_overlap_across",
               "Neighbouring labels overlap: the horizontal pitch ({pitch} mm) is less than the label "
               "width ({size} mm).",
               "problem_pitch_across",
               "The horizontal pitch must be above 0 mm when there are several columns.");
    checkPitch(s.rows, s.pitchY, s.labelHeight, "problem_overlap_down",
               "Neighbouring labels overlap: the vertical pitch ({pitch} mm) is less than the label "
               "height ({size} mm).",
               "problem_pitch_down", "The vertical pitch must be above 0 mm when there are several rows.");
    if (!std::isfinite(s.marginLeft) || s.marginLeft < -kTolerance)
        found.push_back(problem(SheetField::Margins, "problem_outside_left",
                                "The labels start left of the paper: the left margin is below 0 mm."));
    if (!std::isfinite(s.marginTop) || s.marginTop < -kTolerance)
        found.push_back(problem(SheetField::Margins, "problem_outside_top",
                                "The labels start above the paper: the top margin is below 0 mm."));
    // The near edge is held to kTolerance but the far edge to check.overhangMm, so a caller can
    // loosen the right and bottom limits alone. A NaN margin makes `over` NaN and the comparison
    // false, leaving just the margin problem reported above.
    if (sideInRange(s.paperWidth) && s.cols >= 1 && std::isfinite(s.pitchX)) {
        const double over = gridEnd(s.marginLeft, s.cols, s.pitchX, s.labelWidth) - s.paperWidth;
        if (over > check.overhangMm)
            found.push_back(problem(SheetField::Margins, "problem_outside_right",
                                    "The labels reach {over} mm past the right edge of the paper.",
                                    {{"over", std::round(over * 100) / 100}}));
    }
    if (sideInRange(s.paperHeight) && s.rows >= 1 && std::isfinite(s.pitchY)) {
        const double over = gridEnd(s.marginTop, s.rows, s.pitchY, s.labelHeight) - s.paperHeight;
        if (over > check.overhangMm)
            found.push_back(problem(SheetField::Margins, "problem_outside_bottom",
                                    "The labels reach {over} mm past the bottom edge of the paper.",
                                    {{"over", std::round(over * 100) / 100}}));
    }
    return found;
}

std::vector<SheetProblem> acceptSheetAsMade(LabelSheet& sheet)
{
    // The name is not required here, and labels may pass the right and bottom edges by up to
    // kAsMadeOverhangMm.
    const SheetCheck asMade{false, kAsMadeOverhangMm};
    auto found = sheetProblems(sheet, asMade);
    // Problems are recognised by their keys, so these two strings must stay the same as those
    // passed to checkPitch.
    const bool overlaps = std::any_of(found.begin(), found.end(), [](const SheetProblem& p) {
        return p.key == "problem_overlap_across" || p.key == "problem_overlap_down";
    });
    // Checking again with the overlap allowed drops the overlap problems and keeps the rest. The
    // flag stays set on the sheet even when other problems are returned.
    if (overlaps) {
        sheet.allowOverlap = true;
        found = sheetProblems(sheet, asMade);
    }
    return found;
}

std::string problemText(const SheetProblem& p)
{
    std::string text = p.english;
    for (const auto& [name, value] : p.values) {
        const std::string hole = "{" + name + "}";
        // A placeholder may occur more than once, so the search runs until none of that name is
        // left.
        for (auto at = text.find(hole); at != std::string::npos; at = text.find(hole))
            text.replace(at, hole.size(), roundedMm(value));
    }
    return text;
}

SheetLayout labelSheetLayout(const LabelSheet& s)
{
    // With one column (or row) the pitch says nothing; a gap from it would only move the
    // right margin the layout computes.
    const double gapX = s.cols > 1 ? s.gapX() : 0;
    const double gapY = s.rows > 1 ? s.gapY() : 0;
    const double gridWidth = s.cols * s.labelWidth + (s.cols - 1) * gapX;
    const double gridHeight = s.rows * s.labelHeight + (s.rows - 1) * gapY;
    Json paper = {
        {"size", s.paperSize}, {"width", numberJson(s.paperWidth)}, {"height", numberJson(s.paperHeight)}};
    // Round and elliptical labels share the one paper shape; the label's width and height tell
    // them apart. A radius of 0 is left out of the record.
    if (s.shape != LabelShape::Rectangle)
        paper["shape"] = "round";
    else if (s.cornerRadius > 0)
        paper["cornerRadius"] = numberJson(s.cornerRadius);
    SheetLayout layout;
    layout.paper = Paper{std::move(paper)};
    layout.layout = LayoutStrategy::manual(s.rows, s.cols);
    // The far margins are what the grid leaves, so the manual layout, which centres a grid in
    // the space between the margins, puts it exactly at the near ones.
    layout.spacing = Spacing(Json{{"marginTop", numberJson(s.marginTop)},
                                  {"marginRight", numberJson(s.paperWidth - s.marginLeft - gridWidth)},
                                  {"marginBottom", numberJson(s.paperHeight - s.marginTop - gridHeight)},
                                  {"marginLeft", numberJson(s.marginLeft)},
                                  {"gapX", numberJson(gapX)},
                                  {"gapY", numberJson(gapY)}});
    return layout;
}

Template labelSheetPreset(const LabelSheet& s)
{
    const SheetLayout layout = labelSheetLayout(s);
    // The design has no elements: it carries just the label size and the suggested layout.
    return Template(Json{
        {"id", s.id},
        {"name", s.name},
        {"width", numberJson(s.labelWidth)},
        {"height", numberJson(s.labelHeight)},
        {"elements", Json::array()},
        {"suggestedLayout",
         {{"paper", layout.paper.json}, {"layout", layout.layout.json}, {"spacing", layout.spacing.json}}}});
}

bool settingsShowLabelSheet(const PrintSettings& paper, const LabelSheet& sheet)
{
    // Shape is compared first, with ellipses counting as round, and the preset is only built when
    // it agrees.
    return paper.isRound() == (sheet.shape != LabelShape::Rectangle) &&
           matchesPresetPaper(paper, labelSheetPreset(sheet));
}

// The pitch is the label size plus the gap, so gapX() and gapY() give the settings' gaps back. The
// margins are taken as they are, which is why the settings must be in computed mode. The id and
// name stay empty for the caller to fill in.
LabelSheet labelSheetFromSettings(const PrintSettings& p)
{
    LabelSheet s;
    s.name.clear();
    s.paperWidth = p.width;
    s.paperHeight = p.height;
    s.paperSize = paperSizeNameFor(p.width, p.height);
    s.labelWidth = p.tagWidth;
    s.labelHeight = p.tagHeight;
    // Settings know only "round", so equal sides, to within kTolerance, decide between a circle
    // and an ellipse.
    if (p.isRound())
        s.shape = std::abs(p.tagWidth - p.tagHeight) < kTolerance ? LabelShape::Round : LabelShape::Ellipse;
    s.rows = std::max(1, p.rows);
    s.cols = std::max(1, p.cols);
    s.marginTop = p.marginTop;
    s.marginLeft = p.marginLeft;
    s.pitchX = p.tagWidth + p.gapX;
    s.pitchY = p.tagHeight + p.gapY;
    // Uses the same tolerance as the pitch rule in sheetProblems: a gap of -0.035 mm allows
    // overlap, while -0.005 mm counts as rounding.
    s.allowOverlap = p.gapX < -kTolerance || p.gapY < -kTolerance;
    return s;
}

std::string_view labelShapeName(LabelShape shape)
{
    switch (shape) {
    case LabelShape::Round:
        return "round";
    case LabelShape::Ellipse:
        return "ellipse";
    case LabelShape::Rectangle:
        break;
    }
    return "rectangle";
}

// Compares with labelShapeName's output, so the two directions cannot drift apart. The match is
// case-sensitive, and a new shape must be added to this list to be readable.
std::optional<LabelShape> labelShapeFromName(std::string_view name)
{
    for (const LabelShape shape : {LabelShape::Rectangle, LabelShape::Round, LabelShape::Ellipse})
        if (labelShapeName(shape) == name)
            return shape;
    return std::nullopt;
}

// Starts from the kept record and overwrites the known fields. Unknown fields beside them are
// carried over, while the paper, label and grid records are built anew.
Json labelSheetJson(const LabelSheet& s)
{
    Json record = s.kept.is_object() ? s.kept : Json::object();
    // An emptied text must be erased, or the old value from the kept record would come back on
    // saving.
    const auto setText = [&](const char* key, const std::string& value) {
        if (value.empty())
            record.erase(key);
        else
            record[key] = value;
    };
    record["id"] = s.id;
    record["name"] = s.name;
    setText("brand", s.brand);
    setText("productCode", s.productCode);
    setText("description", s.description);
    record["paper"] = {
        {"size", s.paperSize}, {"width", numberJson(s.paperWidth)}, {"height", numberJson(s.paperHeight)}};
    Json label = {{"shape", labelShapeName(s.shape)},
                  {"width", numberJson(s.labelWidth)},
                  {"height", numberJson(s.labelHeight)}};
    if (s.shape == LabelShape::Rectangle)
        label["cornerRadius"] = numberJson(s.cornerRadius);
    record["label"] = std::move(label);
    record["grid"] = {{"rows", s.rows},
                      {"cols", s.cols},
                      {"marginTop", numberJson(s.marginTop)},
                      {"marginLeft", numberJson(s.marginLeft)},
                      {"pitchX", numberJson(s.pitchX)},
                      {"pitchY", numberJson(s.pitchY)}};
    record["allowOverlap"] = s.allowOverlap;
    return record;
}

// Stops at the first fault and returns it as an error. The order matters in places: the name is
// read before an id is made from it, and the paper's measures before its size name is derived from
// them.
Result<LabelSheet> labelSheetFromJson(const Json& record)
{
    const auto bad = [](const QString& what) {
        return Error{QStringLiteral("the sheet %1").arg(what), QStringLiteral("editor.sheets.bad_record")};
    };
    if (!record.is_object())
        return bad(QStringLiteral("is not a record"));
    LabelSheet s;
    s.kept = record;
    // A missing field is fine and leaves the default; only a value of another kind fails.
    const auto text = [&](const char* key, std::string& into) {
        if (const auto it = record.find(key); it != record.end()) {
            if (!it->is_string())
                return false;
            into = it->get<std::string>();
        }
        return true;
    };
    for (const auto& [key, into] : {std::pair{"id", &s.id},
                                    {"name", &s.name},
                                    {"brand", &s.brand},
                                    {"productCode", &s.productCode},
                                    {"description", &s.description}})
        if (!text(key, *into))
            return bad(QStringLiteral("has a %1 that is not a text").arg(QLatin1String(key)));
    if (s.id.empty())
        s.id = sheetIdFor(s.name);
    // An id is valid when sheetIdFor leaves it unchanged: "herma-4226" passes, "Herma 4226" does
    // not.
    if (s.id.empty() || s.id != sheetIdFor(s.id))
        return bad(
            QStringLiteral("has no id of a-z, 0-9, '.' and '-' (\"%1\")").arg(QString::fromStdString(s.id)));

    const auto section = [&](const char* key) -> std::optional<Json> {
        const auto it = record.find(key);
        if (it == record.end() || !it->is_object())
            return std::nullopt;
        return *it;
    };
    // Fails alike for a missing, non-numeric or non-finite value, and leaves `into` untouched
    // then.
    const auto number = [](const Json& in, const char* key, double& into) {
        const auto it = in.find(key);
        if (it == in.end() || !it->is_number() || !std::isfinite(it->get<double>()))
            return false;
        into = it->get<double>();
        return true;
    };
    const auto paper = section("paper");
    const auto label = section("label");
    const auto grid = section("grid");
    if (!paper || !label || !grid)
        return bad(QStringLiteral("needs the records paper, label and grid"));
    if (!number(*paper, "width", s.paperWidth) || !number(*paper, "height", s.paperHeight))
        return bad(QStringLiteral("has a paper without a width and a height in mm"));
    s.paperSize = textOr(*paper, "size", paperSizeNameFor(s.paperWidth, s.paperHeight));
    const auto shape = labelShapeFromName(textOr(*label, "shape", "rectangle"));
    if (!shape)
        return bad(QStringLiteral("has a label shape other than rectangle, round or ellipse"));
    s.shape = *shape;
    if (!number(*label, "width", s.labelWidth))
        return bad(QStringLiteral("has a label without a width in mm"));
    // A round label needs only its width; a height in its record is ignored.
    s.labelHeight = s.labelWidth;
    if (s.shape != LabelShape::Round && !number(*label, "height", s.labelHeight))
        return bad(QStringLiteral("has a label without a height in mm"));
    s.cornerRadius = 0;
    // The radius is optional, but number() also fails on a missing key, hence the test for its
    // presence first.
    if (label->contains("cornerRadius") && !number(*label, "cornerRadius", s.cornerRadius))
        return bad(QStringLiteral("has a cornerRadius that is not a number"));
    // Counts are read as doubles so that 7.5 is refused instead of cut to 7. The range is checked
    // before the conversion to int, which is undefined for values an int cannot hold.
    double rows = 0, cols = 0;
    if (!number(*grid, "rows", rows) || !number(*grid, "cols", cols) || rows != std::floor(rows) ||
        cols != std::floor(cols) || rows < 1 || cols < 1 || rows > kMaxGridCount || cols > kMaxGridCount)
        return bad(QStringLiteral("needs whole rows and cols from 1 to %1").arg(kMaxGridCount));
    s.rows = int(rows);
    s.cols = int(cols);
    for (const auto& [key, into] : {std::pair{"marginTop", &s.marginTop},
                                    {"marginLeft", &s.marginLeft},
                                    {"pitchX", &s.pitchX},
                                    {"pitchY", &s.pitchY}})
        if (!number(*grid, key, *into))
            return bad(QStringLiteral("has a grid without %1 in mm").arg(QLatin1String(key)));
    if (const auto it = record.find("allowOverlap"); it != record.end()) {
        if (!it->is_boolean())
            return bad(QStringLiteral("has an allowOverlap that is not true or false"));
        s.allowOverlap = it->get<bool>();
    }
    return s;
}

} // namespace tagsmith
