/*
 * Prints the built-in designs on standard output, as an aligned text table or as one JSON array.
 * runTemplates lets the option parser end the run early, then walks the catalogue in its own order
 * and turns each design into a table row or a record. Both forms are built completely before
 * anything is written.
 */
#include "app/command_line.h"
#include "app/commands.h"
#include "app/text_table.h"

#include "catalog/template_catalog.h"

#include <cstdio>

namespace tagsmith::app {

namespace {

constexpr const char* kUsage =
    "Usage: tagsmith templates [--json]\n"
    "\n"
    "Lists the built-in designs in catalogue order: id, name, category, label size\n"
    "and the sheet the design suggests. Any listed id can be given to\n"
    "'tagsmith export --template ID' and 'tagsmith render --template ID'.\n"
    "\n"
    "  --json   one JSON array of records instead of a table\n";

std::string sizeText(const Template& t)
{
    return formatNumber(t.width()) + " x " + formatNumber(t.height()) + " mm";
}

std::string sheetText(const Template& t)
{
    const auto sheet = t.suggestedLayout();
    // A suggestion without paper cannot be described, so it gets the same dash as no suggestion.
    if (!sheet || !sheet->paper)
        return "-";
    std::string text = sheet->paper->size();
    // The word Custom alone says nothing about the size, so the dimensions follow it, as in
    // "Custom 100 x 50 mm".
    if (text == "Custom")
        text +=
            " " + formatNumber(sheet->paper->width()) + " x " + formatNumber(sheet->paper->height()) + " mm";
    if (sheet->layout && sheet->layout->isManual())
        text += ", " + formatNumber(sheet->layout->rows()) + " x " + formatNumber(sheet->layout->cols());
    if (sheet->paper->isRound())
        text += ", round";
    return text;
}

Json listingRecord(const Template& t)
{
    Json record = {{"id", t.id()},
                   {"name", t.name()},
                   {"category", t.category()},
                   {"description", textOr(t.json(), "description")},
                   {"width", t.width()},
                   {"height", t.height()}};
    // The stored JSON is passed on unchanged, and null stands in when it is absent, so every
    // record has the same keys.
    const auto it = t.json().find("suggestedLayout");
    record["suggestedLayout"] = it != t.json().end() ? *it : Json(nullptr);
    return record;
}

} // namespace

int runTemplates(const QStringList& args)
{
    bool json = false;
    // A value here is the exit code to end with; otherwise json has been settled by the call.
    if (const auto done = parseListingOptions(args, "templates", kUsage, json))
        return *done;
    const auto& catalogue = systemTemplates();
    // An empty catalogue counts as a failure, so a script does not take an empty list for a valid
    // answer.
    if (catalogue.empty()) {
        std::fputs("tagsmith templates: the built-in catalogue is missing from this build\n", stderr);
        return 1;
    }
    if (json) {
        Json list = Json::array();
        for (const Template& t : catalogue)
            list.push_back(listingRecord(t));
        std::fputs((list.dump(2) + "\n").c_str(), stdout);
        return 0;
    }
    std::vector<std::vector<std::string>> rows = {{"ID", "NAME", "CATEGORY", "SIZE", "SUGGESTED SHEET"}};
    for (const Template& t : catalogue)
        rows.push_back({t.id(), t.name(), t.category(), sizeText(t), sheetText(t)});
    std::fputs(formatTextTable(rows).c_str(), stdout);
    return 0;
}

} // namespace tagsmith::app
