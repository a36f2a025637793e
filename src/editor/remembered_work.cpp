/*
 * Remembers the recent design files and the last open design with its sheet setup, and brings them
 * back. Two settings keys hold JSON: a list of paths, and one record with the design id, its file
 * if it has one, and the sheet. rememberOpenDesign() writes the record and
 * reopenRememberedDesign() reads it. Missing or unreadable values count as nothing remembered, so
 * reading does not report errors.
 */
#include "editor/remembered_work.h"

#include "core/json_text.h"
#include "editor/design_file_document.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"

#include <QDir>
#include <QFileInfo>

namespace tagsmith {

namespace {

// Makes paths comparable as text: absolute, with "." and ".." resolved, so "/a/b/../c" becomes
// "/a/c". Symbolic links are not followed, and the file need not exist.
QString samePathForm(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

std::optional<Json> storedJson(LocalSettings& settings, const char* key)
{
    const auto text = settings.value(QString::fromLatin1(key));
    if (!text)
        return std::nullopt;
    // Held in a variable because the string view only points into these bytes, which must outlive
    // the parsing.
    const QByteArray bytes = text->toUtf8();
    auto parsed = parseJsonText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!parsed)
        return std::nullopt;
    return std::move(parsed).value();
}

// The replace handler swaps invalid UTF-8 for a substitute character; the default one would throw
// from dump().
void storeJson(LocalSettings& settings, const char* key, const Json& value)
{
    // A failure is logged by the store; the work itself is not lost by it.
    (void)settings.setValue(QString::fromLatin1(key), QString::fromStdString(value.dump(
                                                          -1, ' ', false, Json::error_handler_t::replace)));
}

} // namespace

// The new path goes first and its older entry is dropped, so adding c to a, b, c gives c, a, b.
// The new path counts towards the limit, which pushes out the oldest entries.
QStringList withRecentFile(const QStringList& recent, const QString& path)
{
    const QString added = samePathForm(path);
    QStringList list{added};
    for (const QString& entry : recent)
        if (samePathForm(entry) != added && list.size() < kRecentDesignFilesLimit)
            list << entry;
    return list;
}

QStringList recentDesignFiles(LocalSettings& settings)
{
    QStringList files;
    const auto stored = storedJson(settings, kRecentDesignFilesSettingKey);
    if (!stored || !stored->is_array())
        return files;
    // Unsuitable entries are skipped one by one and the rest kept. The type check must come first,
    // since get() throws on a value that is not a string.
    for (const Json& entry : *stored)
        if (entry.is_string() && !entry.get<std::string>().empty() && files.size() < kRecentDesignFilesLimit)
            files << QString::fromStdString(entry.get<std::string>());
    return files;
}

void rememberRecentDesignFile(LocalSettings& settings, const QString& path)
{
    Json list = Json::array();
    for (const QString& entry : withRecentFile(recentDesignFiles(settings), path))
        list.push_back(entry.toStdString());
    storeJson(settings, kRecentDesignFilesSettingKey, list);
}

void clearRecentDesignFiles(LocalSettings& settings)
{
    (void)settings.remove(QString::fromLatin1(kRecentDesignFilesSettingKey));
}

void rememberSheetSetup(LocalSettings& settings, const EditorDocument& document,
                        const std::optional<QString>& designFilePath)
{
    // Without a path the "file" key is left out, which the readers take as an empty path.
    Json record{{"designId", document.state().design().id()}};
    if (designFilePath)
        record["file"] = samePathForm(*designFilePath).toStdString();
    record["sheet"] = sheetSetupOf(document).json;
    storeJson(settings, kLastSheetSetupSettingKey, record);
}

std::optional<SheetSetup> rememberedSheetSetup(LocalSettings& settings, const std::string& designId,
                                               const std::optional<QString>& designFilePath)
{
    const auto stored = storedJson(settings, kLastSheetSetupSettingKey);
    if (!stored || !stored->is_object() || textOr(*stored, "designId") != designId)
        return std::nullopt;
    // The id alone is not enough: a record for id "d1" with file "/a/x" gives nothing when "d1" is
    // asked for without a file. The path is put into the same form as when it was stored, or equal
    // files would not match.
    const std::string file = designFilePath ? samePathForm(*designFilePath).toStdString() : std::string();
    if (textOr(*stored, "file") != file)
        return std::nullopt;
    const Json sheet = objectOr(*stored, "sheet");
    if (sheet.empty())
        return std::nullopt;
    return SheetSetup{sheet};
}

std::optional<RememberedDesign> rememberedDesign(LocalSettings& settings)
{
    const auto stored = storedJson(settings, kLastSheetSetupSettingKey);
    if (!stored || !stored->is_object())
        return std::nullopt;
    // The id is required even when a file is recorded; without it the whole record is ignored.
    RememberedDesign design{textOr(*stored, "designId"), std::nullopt};
    if (design.id.empty())
        return std::nullopt;
    if (const std::string file = textOr(*stored, "file"); !file.empty())
        design.file = QString::fromStdString(file);
    return design;
}

bool restoreRememberedSheetSetup(LocalSettings& settings, EditorDocument& document)
{
    const Template& design = document.state().design();
    const auto setup = rememberedSheetSetup(settings, design.id());
    if (!setup)
        return false;
    // The setup is resolved against the design and sheet open now. If that fails, the document is
    // left as it was.
    const auto resolved = resolveSheetSetup(*setup, design, document.state().sheetLayout());
    if (!resolved)
        return false;
    // Not an edit of the design: nothing to undo.
    document.setDesignAndSheet(resolved->design, resolved->sheet, resolved->choices, kFoldIntoLastStep);
    return true;
}

void rememberOpenDesign(LocalSettings& settings, const EditorSession& session)
{
    std::optional<QString> file;
    if (session.designFile())
        file = session.designFile()->path;
    rememberSheetSetup(settings, session.document(), file);
}

// Returns a path the caller still has to open, or none. None is not a sign of failure: a design
// without a file is reopened here by its id and gives none too.
std::optional<QString> reopenRememberedDesign(LocalSettings& settings, EditorSession& session)
{
    const std::optional<RememberedDesign> last = rememberedDesign(settings);
    if (!last)
        return std::nullopt;
    // A recorded file that no longer exists ends the attempt; the id is not tried instead.
    if (last->file)
        return QFileInfo::exists(*last->file) ? last->file : std::nullopt;
    // The order matters: the restore reads the design id from the session's document, so the
    // design must be open first.
    if (session.reopenDesign(last->id))
        restoreRememberedSheetSetup(settings, session.document());
    return std::nullopt;
}

} // namespace tagsmith
