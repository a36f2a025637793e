/*
 * Saves bytes to a file the user picks and refuses to write to paths outside a shared scope. The
 * save first adds the chosen path to the scope and then writes through the function that checks
 * it; in the other order a newly picked path would be refused. Paths are brought to one spelling
 * both when added and when checked, so the comparison itself is plain text.
 */
#include "host/file_saving.h"

#include "core/file_replace.h"
#include "host/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

namespace tagsmith::host {
namespace {

// The same file however it was spelt ("a/../b.pdf", a symbolic link to the folder).
QString canonicalTarget(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath() is empty for a file that does not exist yet, as a new save target does
    // not. So only the folder is resolved and the name is put back: with /tmp/link pointing to
    // /data, "/tmp/link/b.pdf" becomes "/data/b.pdf".
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir(folder).filePath(info.fileName());
}

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

} // namespace

void WriteScope::allowChosen(const QString& path)
{
    const QString target = canonicalTarget(path);
    if (!m_files.contains(target))
        m_files.push_back(target);
}

void WriteScope::allowFolder(const QString& folder) { m_folders.push_back(canonicalFolder(folder)); }

bool WriteScope::allows(const QString& path) const
{
    const QString target = canonicalTarget(path);
    if (m_files.contains(target))
        return true;
    // The added slash makes the match end at a folder name: "/data/app" covers
    // "/data/app/sub/x.json" but not "/data/app2/x.json".
    for (const QString& folder : m_folders)
        if (target.startsWith(folder + QLatin1Char('/')))
            return true;
    return false;
}

void WriteScope::clear()
{
    // On the shared scope this drops the data folder too, and writeScope() does not add it again,
    // since its initializer runs once.
    m_files.clear();
    m_folders.clear();
}

WriteScope& writeScope()
{
    static WriteScope scope = [] {
        WriteScope s;
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // The folder is created before it is allowed, because canonicalFolder can resolve links
        // only in a path that exists.
        QDir().mkpath(data);
        s.allowFolder(data);
        return s;
    }();
    return scope;
}

QString saveFilterForName(const QString& fileName)
{
    // "Report.Final.PDF" gives "PDF (*.pdf)"; "README", without a dot, gives "README (*.readme)".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
    return QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension);
}

Status writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (!writeScope().allows(path))
        return Error{QStringLiteral("Writing to %1 is not allowed: it was not chosen in a save dialog").arg(path)};
    return replaceFileContents(path, bytes);
}

SavedFile saveFileWithDialog(QWidget* parent, const QString& title, const QString& proposedName,
                             const QByteArray& bytes)
{
    qInfo().noquote() << "[FileSaver] Saving" << proposedName << "through the save dialog";
    const std::optional<QString> chosen =
        askSaveFile(parent, SaveFileRequest{title, proposedName, saveFilterForName(QFileInfo(proposedName).fileName())});
    if (!chosen) {
        qInfo("[FileSaver] Save cancelled by user");
        return {SavedFile::Outcome::Cancelled, {}, {}};
    }
    qInfo().noquote() << "[FileSaver] Target file path:" << *chosen;
    // The path stays in the scope even if the write below fails, so a later write to it in this
    // run passes the check.
    writeScope().allowChosen(*chosen);
    if (const Status written = writeFileAtomically(*chosen, bytes); !written) {
        qWarning().noquote() << "[FileSaver] Critical error during native save:" << written.error().message;
        return {SavedFile::Outcome::Failed, *chosen, written.error().message};
    }
    qInfo("[FileSaver] File write successful");
    return {SavedFile::Outcome::Saved, *chosen, {}};
}

} // namespace tagsmith::host
