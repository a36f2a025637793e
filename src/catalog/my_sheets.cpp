/*
 * Keeps the user's own label sheets in the key-value store and exchanges them as files. The
 * functions that save, remove or import a sheet take the list by value and return a changed one,
 * so nothing is stored until writeMySheets is called with the result. File reading is separate
 * from merging: readSheetFile sorts the contents into usable, refused and unreadable, and
 * withSheetsImported then decides which sheets are new to the list.
 */
#include "catalog/my_sheets.h"

#include "catalog/template_catalog.h"
#include "core/bounded_read.h"
#include "core/json_text.h"
#include "core/key_value_store.h"
#include "layout/sheet_presets.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace tagsmith {

namespace {

// `what` completes a sentence that begins with the file name, as in "x.json does not exist". The
// failures built here share one catalog key, so only the message tells them apart.
Error fileProblem(const QString& name, const QString& what)
{
    return Error{QStringLiteral("%1 %2").arg(name, what), QStringLiteral("editor.sheets.bad_file")};
}

// Absorbs the small differences that rounding and unit conversion leave in millimetres: 215.9 and
// 215.903 count as equal, 215.9 and 215.92 do not.
bool near(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

} // namespace

Result<std::vector<LabelSheet>> readMySheets(KeyValueStore& store)
{
    auto stored = store.getJson(kMySheetsKey);
    if (!stored)
        return stored.error();
    std::vector<LabelSheet> sheets;
    // Nothing stored yet is an empty list, not a failure.
    if (!stored->has_value())
        return sheets;
    if (!(*stored)->is_array())
        return Error{QStringLiteral("the stored My sheets are not a list"), {}};
    for (const Json& record : **stored) {
        // One unreadable record costs only itself: it is logged and the others still load.
        auto sheet = labelSheetFromJson(record);
        if (!sheet) {
            qWarning().noquote() << "A stored sheet is left out:" << sheet.error().message;
            continue;
        }
        sheets.push_back(std::move(sheet).value());
    }
    return sheets;
}

// Replaces the whole stored list, so the caller passes every sheet that is to remain.
Status writeMySheets(KeyValueStore& store, const std::vector<LabelSheet>& sheets)
{
    Json list = Json::array();
    for (const LabelSheet& sheet : sheets)
        list.push_back(labelSheetJson(sheet));
    return store.setJson(kMySheetsKey, list);
}

std::vector<LabelSheet> withSheetSaved(std::vector<LabelSheet> sheets, const LabelSheet& sheet)
{
    // A sheet with a known id is replaced where it stands, which keeps the list's order; a new one
    // goes to the end.
    const auto it =
        std::find_if(sheets.begin(), sheets.end(), [&](const LabelSheet& s) { return s.id == sheet.id; });
    if (it != sheets.end())
        *it = sheet;
    else
        sheets.push_back(sheet);
    return sheets;
}

std::vector<LabelSheet> withoutSheet(std::vector<LabelSheet> sheets, const std::string& id)
{
    std::erase_if(sheets, [&](const LabelSheet& s) { return s.id == id; });
    return sheets;
}

std::string newSheetId(const std::vector<LabelSheet>& sheets, const std::string& name)
{
    // Ids of the built-in sheets and thermal sizes count as taken too, so that an id points to one
    // sheet across all three lists.
    std::vector<std::string> taken;
    for (const LabelSheet& sheet : sheets)
        taken.push_back(sheet.id);
    for (const Template& preset : averySheetPresets())
        taken.push_back(preset.id());
    for (const ThermalLabelSize& size : thermalLabelSizes())
        taken.emplace_back(size.id);
    return uniqueSheetId(sheetIdFor(name), taken);
}

QByteArray sheetsFileText(const std::vector<LabelSheet>& sheets)
{
    Json list = Json::array();
    for (const LabelSheet& sheet : sheets)
        list.push_back(labelSheetJson(sheet));
    const Json file = {{"format", kSheetsFileFormat}, {"version", kSheetsFileVersion}, {"sheets", list}};
    return QByteArray::fromStdString(file.dump(2) + "\n");
}

Result<SheetFileContents> readSheetFile(const QByteArray& bytes, const QString& name)
{
    SheetFileContents contents;
    const QByteArray start = bytes.left(512).trimmed();
    // XML is recognised by its first character after leading blanks, looked for within the first
    // 512 bytes; everything else is tried as JSON.
    if (start.startsWith('<')) {
        auto templates = readGlabelsTemplates(bytes, name);
        if (!templates)
            return templates.error();
        for (GlabelsTemplate& t : templates.value()) {
            // A refused template is kept whole, with its reason, so the caller can say why it is
            // missing.
            if (t.sheet)
                contents.sheets.push_back(std::move(*t.sheet));
            else
                contents.refused.push_back(std::move(t));
        }
        return contents;
    }
    auto json = parseJsonText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!json)
        return fileProblem(name,
                           QStringLiteral("is neither a sheets file nor a gLabels template file: it is %1")
                               .arg(json.error().message));
    const Json& document = json.value();
    Json records = Json::array();
    // Three JSON forms are accepted: a sheets file with a `format`, a single sheet object without
    // one, and a bare list of sheets. Each is brought into `records`, so the loop below handles
    // them alike.
    if (document.is_object() && document.contains("format")) {
        if (document.at("format") != kSheetsFileFormat)
            return fileProblem(name, QStringLiteral("is not a sheets file"));
        const auto version = optNumber(document, "version");
        if (!version || *version > kSheetsFileVersion)
            return fileProblem(name, QStringLiteral("was written by a newer version of Tagsmith"));
        if (!document.contains("sheets") || !document.at("sheets").is_array())
            return fileProblem(name, QStringLiteral("holds no list of sheets"));
        records = document.at("sheets");
    } else if (document.is_object()) {
        records.push_back(document);
    } else if (document.is_array()) {
        records = document;
    } else {
        return fileProblem(name, QStringLiteral("is not a sheets file"));
    }
    for (const Json& record : records) {
        auto sheet = labelSheetFromJson(record);
        if (!sheet) {
            contents.unreadable.push_back(sheet.error().message.toStdString());
            continue;
        }
        // A record may read well and still describe labels that do not fit, so it passes the same
        // geometry check as a gLabels template. A failure goes to `unreadable`, and the remaining
        // records are still read.
        if (const auto problems = acceptSheetAsMade(sheet.value()); !problems.empty()) {
            contents.unreadable.push_back(sheet->name + ": " + problemText(problems.front()));
            continue;
        }
        contents.sheets.push_back(std::move(sheet).value());
    }
    return contents;
}

Result<SheetFileContents> readSheetFileAt(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The size limit is handed to the reader, so an oversized file comes back as a problem instead
    // of as bytes to parse.
    const FileRead read = readRegularFile(path, kMaxSheetsFileBytes);
    switch (read.problem) {
    case FileReadProblem::None:
        return readSheetFile(read.bytes, name);
    case FileReadProblem::Missing:
        return fileProblem(name, QStringLiteral("does not exist"));
    case FileReadProblem::TooLarge:
        return fileProblem(name, QStringLiteral("is larger than %1, more than any sheets file")
                                     .arg(QString::fromStdString(describeBytes(kMaxSheetsFileBytes))));
    case FileReadProblem::Folder:
    case FileReadProblem::NotRegularFile:
        return fileProblem(name, QStringLiteral("is not a file"));
    // Leaves the switch for the return below, which adds the system's own message.
    case FileReadProblem::Unreadable:
        break;
    }
    return fileProblem(name, QStringLiteral("cannot be read: %1").arg(read.systemMessage));
}

bool sameSheetGeometry(const LabelSheet& a, const LabelSheet& b)
{
    // Only what affects printing is compared, not names or ids. Pitch matters from two columns or
    // rows upward: two single-column sheets match even if one says 0 and the other the label
    // width. Testing `a` alone is enough, as the counts are already known to be equal.
    return near(a.paperWidth, b.paperWidth) && near(a.paperHeight, b.paperHeight) && a.shape == b.shape &&
           near(a.labelWidth, b.labelWidth) && near(a.labelHeight, b.labelHeight) &&
           near(a.cornerRadius, b.cornerRadius) && a.rows == b.rows && a.cols == b.cols &&
           near(a.marginTop, b.marginTop) && near(a.marginLeft, b.marginLeft) &&
           (a.cols < 2 || near(a.pitchX, b.pitchX)) && (a.rows < 2 || near(a.pitchY, b.pitchY));
}

SheetImportOutcome withSheetsImported(std::vector<LabelSheet> sheets, const std::vector<LabelSheet>& imported)
{
    SheetImportOutcome outcome;
    for (LabelSheet sheet : imported) {
        // The search runs over the growing list, so a sheet that occurs twice in the import under
        // a free, unchanged id is added once and then counted as already there. The same id with
        // another geometry is a different sheet and is added.
        const auto same = std::find_if(sheets.begin(), sheets.end(), [&](const LabelSheet& s) {
            return s.id == sheet.id && sameSheetGeometry(s, sheet);
        });
        if (same != sheets.end()) {
            ++outcome.alreadyThere;
            continue;
        }
        // Uses the list with the sheets added so far, which keeps ids unique within one import as
        // well. A sheet without an id gets one from its name.
        sheet.id = newSheetId(sheets, sheet.id.empty() ? sheet.name : sheet.id);
        sheets.push_back(std::move(sheet));
        ++outcome.added;
    }
    outcome.sheets = std::move(sheets);
    return outcome;
}

} // namespace tagsmith
