/*
 * Finds a path for an exported PDF and words the messages around writing it. askPdfPath() opens
 * its dialog in the folder that rememberExportFolder() stored, so the latter is meant to run once
 * a file has been written. A path it returns ends in .pdf and has been passed to the write scope;
 * an empty result leaves the scope as it was. writeFailureText() turns the error of a failed write
 * into one sentence for the user.
 */
#include "ui/export/save_pdf.h"

#include "core/file_replace.h"
#include "core/key_value_store.h"
#include "host/dialogs.h"
#include "host/file_saving.h"
#include "host/host_commands.h"
#include "i18n/message_format.h"
#include "ui/common/ui_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tagsmith::ui {

namespace {

constexpr const char* kLastExportFolderKey = "last_export_folder";

// Falls back in three steps: the stored folder, the Documents folder, the home folder. The first
// two count only while they exist as directories, so a folder deleted since the last export is
// passed over.
QString proposedFolder(const EditorServices& services)
{
    if (services.settings)
        if (const auto folder = services.settings->value(QLatin1String(kLastExportFolderKey));
            folder && !folder->isEmpty() && QFileInfo(*folder).isDir())
            return *folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

std::optional<QString> askPdfPath(QWidget* parent, const QString& title, const QString& fileName,
                                  const EditorServices& services)
{
    host::SaveFileRequest request;
    request.title = title;
    request.proposedName = QDir(proposedFolder(services)).filePath(fileName);
    request.filter = QStringLiteral("PDF (*.pdf)");
    std::optional<QString> path = host::askSaveFile(parent, request);
    if (!path || path->isEmpty())
        return std::nullopt;
    // The test ignores case, so "labels.PDF" stays as it is, while "labels" becomes "labels.pdf"
    // and "labels.txt" becomes "labels.txt.pdf".
    if (!path->endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // The dialog asked about the name as typed; the file written has another.
        *path += QLatin1String(".pdf");
        if (QFileInfo::exists(*path)) {
            const QString name = QFileInfo(*path).fileName();
            host::ConfirmRequest replace;
            replace.title = uiText(services.locale, "editor.exports.replace_title", u"Replace the file?");
            replace.text = formatMessage(uiText(services.locale, "editor.exports.replace_text",
                                                u"''{file}'' is there already. Replace it with this export?"),
                                         services.locale.locale(), {{QStringLiteral("file"), name}},
                                         u"''{file}'' is there already. Replace it with this export?");
            replace.yesText = uiText(services.locale, "editor.exports.replace", u"Replace");
            if (!host::askConfirm(parent, replace))
                return std::nullopt;
        }
    }
    // Comes last, with the final name: a path the user cancelled or declined to replace is never
    // allowed, and the one allowed includes an added ".pdf".
    host::writeScope().allowChosen(*path);
    return path;
}

void rememberExportFolder(const EditorServices& services, const QString& path)
{
    // Without a settings store nothing is remembered. A failure to store is ignored on purpose, as
    // it costs no more than a less handy starting folder next time.
    if (services.settings)
        (void)services.settings->setValue(QLatin1String(kLastExportFolderKey),
                                          QFileInfo(path).absolutePath());
}

QString writeFailureText(const LocaleController& locale, const QString& path, const Error& failure)
{
    // Ties the key of an error to the catalog entry and the English words that explain it.
    struct Cause {
        const char* key;     // of the failure
        const char* catalog; // of the words
        const char16_t* english;
    };
    static constexpr Cause causes[] = {
        {kFileDiskFull, "editor.exports.cause_disk_full", u"the disk is full"},
        {kFilePermissionDenied, "editor.exports.cause_permission", u"permission denied"},
        {kFileFolderMissing, "editor.exports.cause_folder_missing", u"the folder is gone"},
    };
    // The general wording stands unless a row below matches the key, so an unknown error still
    // gives a complete sentence.
    QString cause = uiText(locale, "editor.exports.cause_failed", u"the file could not be written");
    for (const Cause& c : causes)
        if (failure.key == QLatin1String(c.key))
            cause = uiText(locale, c.catalog, c.english);
    // Only the file name is shown, not the folder: for "/home/a/labels.pdf" the sentence names
    // "labels.pdf".
    return formatMessage(
        uiText(locale, "editor.exports.write_failed", u"Could not write ''{file}'': {cause}."), locale.locale(),
        {{QStringLiteral("file"), QFileInfo(path).fileName()}, {QStringLiteral("cause"), cause}},
        u"Could not write ''{file}'': {cause}.");
}

QString showInFileManagerText(const LocaleController& locale)
{
    if (host::revealsInFinder())
        return uiText(locale, "editor.actions.show_in_finder", u"Show in Finder");
    return uiText(locale, "editor.exports.show_in_folder", u"Show in Folder");
}

} // namespace tagsmith::ui
