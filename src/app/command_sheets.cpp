/*
 * Lists the label sheets and sizes that can be named on the command line, as text tables or as one
 * JSON record. Four sources are gathered: the built-in presets, the thermal sizes, the user's own
 * sheets and the installed gLabels templates, which are split into usable and refused ones. The
 * search words narrow only the last two sources. Both output forms are fed from the same filtered
 * lists, so they agree on what matched. Small helpers build one table or record each and leave the
 * printing to runSheets.
 */
#include "app/command_line.h"
#include "app/commands.h"
#include "app/text_table.h"

#include "catalog/sheet_library.h"
#include "catalog/template_catalog.h"
#include "layout/sheet_presets.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace tagsmith::app {

namespace {

constexpr const char* kUsage =
    "Usage: tagsmith sheets [--search WORDS] [--json]\n"
    "\n"
    "Lists the Avery-compatible label sheets (by id, in catalogue order, with label\n"
    "size, paper, grid, margins and gaps in millimetres), the roll and thermal label\n"
    "sizes printed one per page, My sheets (made in the sheet editor or imported), and\n"
    "the sheets of the gLabels template databases installed on this computer (by brand\n"
    "and part; those that cannot be printed with the reason). Any listed id can be\n"
    "given to 'tagsmith export --sheet ID'.\n"
    "\n"
    "  --search WORDS  only My sheets and installed sheets with every word in their\n"
    "                  brand, part, description or id (\"herma 4226\")\n"
    "  --json          one JSON record {\"avery\": [...], \"thermal\": [...],\n"
    "                  \"mySheets\": [...], \"installed\": [...], \"notSupported\": [...]}\n"
    "                  instead of tables\n";

std::string mm(double value)
{
    return formatNumber(value);
}

// The template must have a suggested layout with paper, spacing and grid, since all three are
// dereferenced unchecked. Lengths go out unrounded, as numbers and not as formatted text. The
// references below point into what sheet holds, so sheet has to outlive them.
Json averyRecord(const Template& t)
{
    const auto sheet = t.suggestedLayout();
    const Paper& paper = *sheet->paper;
    const Spacing& spacing = *sheet->spacing;
    Json record = {{"id", t.id()},
                   {"name", t.name()},
                   {"labelWidth", t.width()},
                   {"labelHeight", t.height()},
                   {"paper", paper.size()},
                   {"paperWidth", paper.width()},
                   {"paperHeight", paper.height()},
                   {"round", paper.isRound()},
                   {"rows", sheet->layout->rows()},
                   {"cols", sheet->layout->cols()},
                   {"marginTop", spacing.marginTop()},
                   {"marginRight", spacing.marginRight()},
                   {"marginBottom", spacing.marginBottom()},
                   {"marginLeft", spacing.marginLeft()},
                   {"gapX", spacing.gapX()},
                   {"gapY", spacing.gapY()}};
    return record;
}

std::string averyTable(const std::vector<Template>& presets)
{
    // The first row is the header. Cells are matched to it by position alone, so a new column
    // needs its title here and its value at the same place in the push_back below.
    std::vector<std::vector<std::string>> rows = {
        {"ID", "NAME", "LABEL (MM)", "PAPER", "GRID", "MARGINS T/R/B/L", "GAPS X/Y"}};
    for (const Template& t : presets) {
        const auto sheet = t.suggestedLayout();
        const Spacing& s = *sheet->spacing;
        std::string paper = sheet->paper->size();
        if (sheet->paper->isRound())
            paper += ", round";
        rows.push_back({t.id(), t.name(), mm(t.width()) + " x " + mm(t.height()), paper,
                        mm(sheet->layout->rows()) + " x " + mm(sheet->layout->cols()),
                        mm(s.marginTop()) + " / " + mm(s.marginRight()) + " / " + mm(s.marginBottom()) +
                            " / " + mm(s.marginLeft()),
                        mm(s.gapX()) + " / " + mm(s.gapY())});
    }
    return formatTextTable(rows);
}

// Lengths read from points or inches have long tails; a hundredth of a millimetre is below
// what any printer places.
std::string shortMm(double value)
{
    // Scales to hundredths, rounds and scales back: a third of an inch, 8.46667 mm, becomes
    // 846.667, then 847, then 8.47.
    return formatNumber(std::round(value * 100) / 100);
}

std::string paperText(const LabelSheet& s)
{
    // Only a "Custom" paper shows its measurements; any other is known by its size name. Shapes
    // other than a rectangle are added after a comma.
    std::string paper =
        s.paperSize == "Custom" ? shortMm(s.paperWidth) + " x " + shortMm(s.paperHeight) : s.paperSize;
    if (s.shape != LabelShape::Rectangle)
        paper += std::string(", ") + std::string(labelShapeName(s.shape));
    return paper;
}

// One line per sheet: what to type, what it is, and where its labels lie.
std::string labelSheetTable(const std::vector<LabelSheet>& sheets)
{
    std::vector<std::vector<std::string>> rows = {
        {"ID", "NAME", "LABEL (MM)", "PAPER", "GRID", "FIRST LABEL T/L", "PITCH X/Y", "DESCRIPTION"}};
    for (const LabelSheet& s : sheets)
        rows.push_back({s.id, s.name, shortMm(s.labelWidth) + " x " + shortMm(s.labelHeight), paperText(s),
                        mm(s.rows) + " x " + mm(s.cols), shortMm(s.marginTop) + " / " + shortMm(s.marginLeft),
                        shortMm(s.pitchX) + " / " + shortMm(s.pitchY), s.description});
    return formatTextTable(rows);
}

// Call this only for a template that has a refusal, because the field is dereferenced unchecked.
// The detail, when there is one, follows the general reason in brackets.
std::string refusalLine(const GlabelsTemplate& t)
{
    std::string line = refusalText(*t.refusal);
    if (!t.detail.empty())
        line += " (" + t.detail + ")";
    return line;
}

std::string thermalTable()
{
    std::vector<std::vector<std::string>> rows = {{"ID", "NAME", "LABEL (MM)"}};
    for (const ThermalLabelSize& size : thermalLabelSizes())
        rows.push_back(
            {std::string(size.id), std::string(size.name), mm(size.width) + " x " + mm(size.height)});
    return formatTextTable(rows);
}

} // namespace

int runSheets(const QStringList& args)
{
    CommandLine line({QCommandLineOption(QStringLiteral("json")), CommandLine::valued("search", "WORDS")});
    // A parse problem goes to stderr along with the usage text, while requested help goes to
    // stdout and counts as success.
    if (const auto problem = line.parse(args)) {
        std::fprintf(stderr, "tagsmith sheets: %s\n\n%s", qPrintable(*problem), kUsage);
        return 2;
    }
    if (line.helpWanted()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const bool json = line.isSet(QStringLiteral("json"));
    const QString search = line.value(QStringLiteral("search"));
    const std::vector<Template> presets = averySheetPresets();
    // An empty preset list is treated as a broken build, so the command stops here even if the
    // user has sheets of their own.
    if (presets.empty()) {
        std::fputs("tagsmith sheets: the built-in catalogue is missing from this build\n", stderr);
        return 1;
    }
    std::vector<LabelSheet> mine;
    // Name and description are joined with a space into one text, so that the last word of one and
    // the first of the other do not run together in the search.
    for (const LabelSheet& s : mySheets())
        if (matchesSheetSearch(s.brand, s.productCode, s.name + " " + s.description, s.id, search))
            mine.push_back(s);
    // Keep this alive to the end of the function: refused holds pointers into its templates,
    // whereas usable holds copies of the sheets.
    const auto installed = installedSheets();
    std::vector<LabelSheet> usable;
    std::vector<const GlabelsTemplate*> refused;
    for (const GlabelsTemplate& t : installed->templates) {
        if (!matchesSheetSearch(t.brand, t.part, t.description, t.id(), search))
            continue;
        // A template without a sheet is taken to carry a refusal; the JSON record, the table and
        // the tally below all dereference it.
        if (t.sheet)
            usable.push_back(*t.sheet);
        else
            refused.push_back(&t);
    }

    if (json) {
        // The lists start out as arrays, so one that stays empty is printed as [] and a reader
        // finds all five keys with the same type.
        Json avery = Json::array();
        for (const Template& t : presets)
            avery.push_back(averyRecord(t));
        Json thermal = Json::array();
        for (const ThermalLabelSize& size : thermalLabelSizes())
            thermal.push_back(
                {{"id", size.id}, {"name", size.name}, {"width", size.width}, {"height", size.height}});
        Json mineJson = Json::array(), usableJson = Json::array(), refusedJson = Json::array();
        for (const LabelSheet& s : mine)
            mineJson.push_back(labelSheetJson(s));
        for (const LabelSheet& s : usable)
            usableJson.push_back(labelSheetJson(s));
        // The reason is given twice: "reason" is a key for programs to compare, "why" is the
        // sentence with its detail for people.
        for (const GlabelsTemplate* t : refused)
            refusedJson.push_back({{"id", t->id()},
                                   {"brand", t->brand},
                                   {"part", t->part},
                                   {"description", t->description},
                                   {"file", t->file.toStdString()},
                                   {"reason", refusalKey(*t->refusal)},
                                   {"why", refusalLine(*t)}});
        const Json all = {{"avery", avery},
                          {"thermal", thermal},
                          {"mySheets", mineJson},
                          {"installed", usableJson},
                          {"notSupported", refusedJson}};
        std::fputs((all.dump(2) + "\n").c_str(), stdout);
        return 0;
    }
    std::fputs("Avery-compatible sheets\n\n", stdout);
    std::fputs(averyTable(presets).c_str(), stdout);
    std::fputs("\nRoll and thermal labels (one label per page)\n\n", stdout);
    std::fputs(thermalTable().c_str(), stdout);
    std::fputs("\nMy sheets\n\n", stdout);
    // The table is a temporary string that lives until the end of this full expression, so its
    // c_str() stays valid during the call. Storing the pointer first would leave it dangling.
    std::fputs(mine.empty() ? "(none: make one with New sheet... in the print settings, or import a file)\n"
                            : labelSheetTable(mine).c_str(),
               stdout);
    std::fputs("\nInstalled gLabels sheets\n\n", stdout);
    // Without any template folder there is nothing to count, so the table, the totals and the list
    // of unread files are skipped. This is still a success.
    if (installed->folders.isEmpty()) {
        std::fputs("(no gLabels template database found)\n", stdout);
        return 0;
    }
    std::fputs(usable.empty() ? "(none)\n" : labelSheetTable(usable).c_str(), stdout);
    if (!refused.empty()) {
        std::fputs("\nNot supported\n\n", stdout);
        std::vector<std::vector<std::string>> rows = {{"ID", "WHY"}};
        for (const GlabelsTemplate* t : refused)
            rows.push_back({t->id(), refusalLine(*t)});
        std::fputs(formatTextTable(rows).c_str(), stdout);
    }
    // Counted by the general reason without the detail, so two templates that differ only in their
    // detail share one line. The map puts the reasons in alphabetical order.
    std::map<std::string, int> reasons;
    for (const GlabelsTemplate* t : refused)
        ++reasons[refusalText(*t->refusal)];
    // The total covers the templates that matched the search, not all those installed: 40 usable
    // and 2 refused print as "40 of 42".
    std::printf("\n%zu of %zu templates can be printed, from %s\n", usable.size(),
                usable.size() + refused.size(), qPrintable(installed->folders.join(QStringLiteral(", "))));
    for (const auto& [reason, count] : reasons)
        std::printf("  %d: %s\n", count, reason.c_str());
    // Unread files are listed whatever the search words were, as their templates could not be
    // compared with them.
    for (const auto& [file, why] : installed->unreadableFiles)
        std::printf("  not read: %s: %s\n", qPrintable(file), qPrintable(why));
    return 0;
}

} // namespace tagsmith::app
