#pragma once

#include "catalog/glabels_templates.h"
#include "core/result.h"
#include "layout/label_sheet.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace tagsmith {

class KeyValueStore;

// The user's own sheets ("My sheets"): a list of sheet records under the store key
// "my_sheets" (kMySheetsKey), in the order they were first saved.

// Absent: no sheets. A stored value that is not a list is an error; entries that cannot be
// read are left out (and said so in the log).
Result<std::vector<LabelSheet>> readMySheets(KeyValueStore& store);
Status writeMySheets(KeyValueStore& store, const std::vector<LabelSheet>& sheets);

// The list with the entry of the sheet's id replaced, or the sheet appended.
std::vector<LabelSheet> withSheetSaved(std::vector<LabelSheet> sheets, const LabelSheet& sheet);
std::vector<LabelSheet> withoutSheet(std::vector<LabelSheet> sheets, const std::string& id);
// An id for a new sheet named `name` that no sheet of the list, built-in preset or roll size
// has.
std::string newSheetId(const std::vector<LabelSheet>& sheets, const std::string& name);

// A sheets file (".json"): {"format": "tagsmith-sheets", "version": 1, "sheets": [...]}, one
// sheet record each as the store keeps them.
inline constexpr const char* kSheetsFileFormat = "tagsmith-sheets";
inline constexpr int kSheetsFileVersion = 1;
inline constexpr qint64 kMaxSheetsFileBytes = 16 * 1024 * 1024;
QByteArray sheetsFileText(const std::vector<LabelSheet>& sheets);

// What a chosen file holds: a sheets file, a single sheet record, or gLabels templates.
struct SheetFileContents {
    std::vector<LabelSheet> sheets;       // those that can be printed
    std::vector<GlabelsTemplate> refused; // gLabels templates that cannot, with the reason
    std::vector<std::string> unreadable;  // sheet records that did not read, why
};
Result<SheetFileContents> readSheetFile(const QByteArray& bytes, const QString& name);
// The same for a file on disk, bounded by kMaxSheetsFileBytes.
Result<SheetFileContents> readSheetFileAt(const QString& path);

// Adds imported sheets to the list: a sheet whose id the list holds with the same geometry is
// left as it is; one with another geometry gets a fresh id. Returns the list and how many were
// added.
struct SheetImportOutcome {
    std::vector<LabelSheet> sheets;
    int added = 0;
    int alreadyThere = 0;
};
SheetImportOutcome withSheetsImported(std::vector<LabelSheet> sheets,
                                      const std::vector<LabelSheet>& imported);

// Two sheets print the same labels (names and codes aside).
bool sameSheetGeometry(const LabelSheet& a, const LabelSheet& b);

} // namespace tagsmith
