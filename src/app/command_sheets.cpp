/*
 * Prints the built-in label sizes, either as two text tables or as one JSON record. Both forms
 * read the same two lists, the Avery presets and the thermal sizes, which are also where the
 * export command looks up its --sheet ids. Options are settled first, then an empty catalogue is
 * refused, and only after that is anything listed.
 */
#include "app/command_line.h"
#include "app/commands.h"
#include "app/text_table.h"

#include "catalog/template_catalog.h"
#include "layout/sheet_presets.h"

#include <cstdio>

namespace tagsmith::app {

namespace {

constexpr const char* kUsage =
    "Usage: tagsmith sheets [--json]\n"
    "\n"
    "Lists the Avery-compatible label sheets (by id, in catalogue order, with label\n"
    "size, paper, grid, margins and gaps in millimetres) and the roll and thermal\n"
    "label sizes printed one per page. Any listed id can be given to\n"
    "'tagsmith export --sheet ID'.\n"
    "\n"
    "  --json   one JSON record {\"avery\": [...], \"thermal\": [...]} instead of tables\n";

// Adds no unit; the column headings name it. The table also uses it for the row and column counts.
std::string mm(double value)
{
    return formatNumber(value);
}

// Flattens a preset and its sheet into one level of keys. The preset must carry a paper, a grid
// and a spacing, since each is dereferenced directly.
Json averyRecord(const Template& t)
{
    // Held in a local because the paper and spacing references below point into it.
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
    // The first row is the heading, and the rows added below supply their seven cells in the same
    // order.
    std::vector<std::vector<std::string>> rows = {
        {"ID", "NAME", "LABEL (MM)", "PAPER", "GRID", "MARGINS T/R/B/L", "GAPS X/Y"}};
    for (const Template& t : presets) {
        const auto sheet = t.suggestedLayout();
        const Spacing& s = *sheet->spacing;
        // A copy, so that ", round" can be appended for the table without touching the paper's
        // size name.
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

std::string thermalTable()
{
    std::vector<std::vector<std::string>> rows = {{"ID", "NAME", "LABEL (MM)"}};
    for (const ThermalLabelSize& size : thermalLabelSizes())
        rows.push_back(
            {std::string(size.id), std::string(size.name), mm(size.width) + " x " + mm(size.height)});
    return formatTextTable(rows);
}

} // namespace

// Returns the exit code: 0 after a listing or help, 2 for bad options and 1 when there are no
// presets.
int runSheets(const QStringList& args)
{
    bool json = false;
    if (const auto done = parseListingOptions(args, "sheets", kUsage, json))
        return *done;
    const std::vector<Template> presets = averySheetPresets();
    // Checked before the output form is chosen, so a script asking for JSON gets exit code 1 and
    // an empty standard output, not a record with an empty list.
    if (presets.empty()) {
        std::fputs("tagsmith sheets: the built-in catalogue is missing from this build\n", stderr);
        return 1;
    }
    if (json) {
        Json avery = Json::array();
        for (const Template& t : presets)
            avery.push_back(averyRecord(t));
        // Created explicitly as an array so that an empty list would print as [] and not as null.
        Json thermal = Json::array();
        for (const ThermalLabelSize& size : thermalLabelSizes())
            thermal.push_back(
                {{"id", size.id}, {"name", size.name}, {"width", size.width}, {"height", size.height}});
        // Indents by two spaces and adds the final newline, which dump() leaves out.
        std::fputs((Json{{"avery", avery}, {"thermal", thermal}}.dump(2) + "\n").c_str(), stdout);
        return 0;
    }
    std::fputs("Avery-compatible sheets\n\n", stdout);
    std::fputs(averyTable(presets).c_str(), stdout);
    std::fputs("\nRoll and thermal labels (one label per page)\n\n", stdout);
    std::fputs(thermalTable().c_str(), stdout);
    return 0;
}

} // namespace tagsmith::app
