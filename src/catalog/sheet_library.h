#pragma once

#include "catalog/glabels_templates.h"
#include "layout/label_sheet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tagsmith {

// The label sheets beyond the built-in presets, found by id: the user's own ("My sheets",
// imported files included; kept in the store, see catalog/my_sheets.h) and the gLabels template
// databases installed on this computer, which need no import: they are read on first use and
// kept for the run, never at start.

// Where installed databases are looked for: the user's "libglabels/templates" in the
// configuration folder, then "libglabels-3.0/templates" in each system data folder (where
// Debian's glabels-data puts them).
QStringList installedTemplateFolders();

struct InstalledSheets {
    QStringList folders; // the folders that exist
    // Every template read, usable or not, by brand and part; the first of an id wins, later
    // ones with the same id are left out.
    std::vector<GlabelsTemplate> templates;
    std::vector<std::pair<QString, QString>> unreadableFiles; // the file, why
    std::size_t usable() const;
};

// Reads the folders the first time it is asked (from any thread; a second caller waits for
// the first) and returns the same result for the rest of the run.
std::shared_ptr<const InstalledSheets> installedSheets();
// The same when something already asked for them this run, else none (nothing is read).
std::shared_ptr<const InstalledSheets> installedSheetsIfRead();
// The folders to read instead of installedTemplateFolders() (none: those again); the next
// installedSheets() reads them. For tests.
void useInstalledTemplateFolders(std::optional<QStringList> folders);
// Reads template files (".xml" and ".template") in these folders now.
InstalledSheets readInstalledSheets(const QStringList& folders);

// My sheets for this run. The window sets them once it has read the store and after each
// change; until someone does, the first use reads them from the store at its default place
// (the command line).
void setMySheets(std::vector<LabelSheet> sheets);
std::vector<LabelSheet> mySheets();
// The same without reading the store: empty until someone set or read them.
std::vector<LabelSheet> mySheetsIfRead();
// Forgets what was set, so the next use reads the store again. For tests.
void forgetMySheets();

// A sheet by id: the user's first, then the installed ones that can be printed.
std::optional<LabelSheet> findSheet(std::string_view id);

// Every word of `search` (case-insensitive) appears in the brand, the part, the description
// or the id: "herma 4226" finds Herma's 4226.
bool matchesSheetSearch(const std::string& brand, const std::string& part, const std::string& description,
                        const std::string& id, const QString& search);

} // namespace tagsmith
