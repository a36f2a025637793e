/*
 * Keeps label sheets for the run in one process-wide record behind a mutex: the user's own list
 * and the gLabels templates found on disk, each filled by the first getter that needs it. Reading
 * the templates goes folder by folder, parses the files, links equivalents across them, drops
 * repeated ids and sorts what is left. The setters replace or clear a cached part, and a cleared
 * part is read again at the next getter call. Lookup by id goes through the same getters, so it
 * can trigger either read.
 */
#include "catalog/sheet_library.h"

#include "catalog/my_sheets.h"
#include "core/key_value_store.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <mutex>
#include <set>

namespace tagsmith {

namespace {

// A template file far larger than the whole installed database (under 1 MB) is not one.
constexpr qint64 kMaxTemplateFileBytes = 16 * 1024 * 1024;

// An unset member means "not read yet", which differs from empty: an empty `mine` is a finished
// answer and is not read again.
struct Library {
    std::mutex mutex;
    std::optional<QStringList> folders;
    std::shared_ptr<const InstalledSheets> installed;
    std::optional<std::vector<LabelSheet>> mine;
};

Library& library()
{
    static Library instance;
    return instance;
}

bool byBrandAndPart(const GlabelsTemplate& a, const GlabelsTemplate& b)
{
    const int brand =
        QString::fromStdString(a.brand).compare(QString::fromStdString(b.brand), Qt::CaseInsensitive);
    if (brand != 0)
        return brand < 0;
    return QString::fromStdString(a.part).compare(QString::fromStdString(b.part), Qt::CaseInsensitive) < 0;
}

} // namespace

std::size_t InstalledSheets::usable() const
{
    return std::size_t(std::count_if(templates.begin(), templates.end(),
                                     [](const GlabelsTemplate& t) { return t.sheet.has_value(); }));
}

QStringList installedTemplateFolders()
{
    QStringList folders;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // An empty location would otherwise turn into "/libglabels/templates" at the root of the file
    // system.
    if (!config.isEmpty())
        folders << config + QStringLiteral("/libglabels/templates");
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/libglabels-3.0/templates");
    // Keeps the first occurrence, so the order of the folders, which decides between templates
    // with the same id, stays as built.
    folders.removeDuplicates();
    return folders;
}

InstalledSheets readInstalledSheets(const QStringList& folders)
{
    InstalledSheets result;
    std::vector<GlabelsTemplate> all;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        result.folders << folder;
        // Sorted by name, so the file that wins a repeated id does not depend on the order the
        // file system lists them in.
        const QStringList files =
            dir.entryList({QStringLiteral("*.xml"), QStringLiteral("*.template")}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            QFile file(dir.filePath(name));
            // The size is checked before anything is loaded; a file that fails here is listed with
            // its reason and the others are still read.
            if (file.size() > kMaxTemplateFileBytes || !file.open(QIODevice::ReadOnly)) {
                result.unreadableFiles.emplace_back(file.fileName(), QStringLiteral("cannot be read"));
                continue;
            }
            const QByteArray bytes = file.readAll();
            // The paper, category and vendor tables lie beside the templates.
            if (!bytes.contains("<Glabels-templates"))
                continue;
            auto read = readGlabelsTemplates(bytes, file.fileName());
            if (!read) {
                result.unreadableFiles.emplace_back(file.fileName(), read.error().message);
                continue;
            }
            for (GlabelsTemplate& t : read.value())
                all.push_back(std::move(t));
        }
    }
    // A product named in one file may be the equivalent of one in another.
    resolveEquivalentTemplates(all);
    // The first template of an id wins. With installedTemplateFolders() the configuration folder
    // is read first, so a user's template hides a system one with the same id.
    std::set<std::string> seen;
    for (GlabelsTemplate& t : all)
        if (seen.insert(t.id()).second)
            result.templates.push_back(std::move(t));
    // Stable, so templates whose brand and part differ only in case keep the order they were read
    // in.
    std::stable_sort(result.templates.begin(), result.templates.end(), byBrandAndPart);
    return result;
}

std::shared_ptr<const InstalledSheets> installedSheets()
{
    Library& l = library();
    const std::lock_guard lock(l.mutex);
    // Read while the lock is held, so a second caller waits instead of reading too. A result
    // without templates is kept as well.
    if (!l.installed)
        l.installed = std::make_shared<const InstalledSheets>(
            readInstalledSheets(l.folders.value_or(installedTemplateFolders())));
    return l.installed;
}

std::shared_ptr<const InstalledSheets> installedSheetsIfRead()
{
    Library& l = library();
    const std::lock_guard lock(l.mutex);
    return l.installed;
}

void useInstalledTemplateFolders(std::optional<QStringList> folders)
{
    Library& l = library();
    const std::lock_guard lock(l.mutex);
    l.folders = std::move(folders);
    // Drops just the cache's share; a caller still holding the earlier pointer keeps its result.
    l.installed.reset();
}

void setMySheets(std::vector<LabelSheet> sheets)
{
    Library& l = library();
    const std::lock_guard lock(l.mutex);
    l.mine = std::move(sheets);
}

std::vector<LabelSheet> mySheets()
{
    Library& l = library();
    const std::lock_guard lock(l.mutex);
    if (!l.mine) {
        KeyValueStore store;
        auto read = readMySheets(store);
        if (!read)
            qWarning().noquote() << "My sheets cannot be read:" << read.error().message;
        // A failed read is kept as an empty list, so the warning is not repeated at each call;
        // setMySheets() or forgetMySheets() ends that state.
        l.mine = read ? std::move(read).value() : std::vector<LabelSheet>{};
    }
    return *l.mine;
}

std::vector<LabelSheet> mySheetsIfRead()
{
    Library& l = library();
    const std::lock_guard lock(l.mutex);
    return l.mine.value_or(std::vector<LabelSheet>{});
}

void forgetMySheets()
{
    Library& l = library();
    const std::lock_guard lock(l.mutex);
    l.mine.reset();
}

// Must not be called with the library's mutex held: both getters lock it themselves and it is not
// recursive. A hit among the user's sheets returns before the installed databases are needed.
std::optional<LabelSheet> findSheet(std::string_view id)
{
    for (const LabelSheet& sheet : mySheets())
        if (sheet.id == id)
            return sheet;
    for (const GlabelsTemplate& t : installedSheets()->templates)
        if (t.sheet && t.sheet->id == id)
            return t.sheet;
    return std::nullopt;
}

bool matchesSheetSearch(const std::string& brand, const std::string& part, const std::string& description,
                        const std::string& id, const QString& search)
{
    // The spaces between the fields stop a word from matching across two of them: "a42" does not
    // find brand "Herma" with part "4226". An empty search has no words and so matches everything.
    const QString haystack = QString::fromStdString(brand + " " + part + " " + description + " " + id);
    const QStringList words = search.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return haystack.contains(word, Qt::CaseInsensitive); });
}

} // namespace tagsmith
