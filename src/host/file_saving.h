#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

namespace tagsmith::host {

// Where the program may write: the paths the user chose in a dialog during this run, and the
// program's own data folder. Anything else is refused, so no name that comes from a file,
// a design or a web address can make the program write somewhere the user did not pick.
class WriteScope {
  public:
    // A file chosen in a save dialog (or files and folders chosen in an open dialog).
    void allowChosen(const QString& path);
    void allowFolder(const QString& folder);
    bool allows(const QString& path) const;
    void clear();

  private:
    QStringList m_files;
    QStringList m_folders;
};

// The scope of this run: the program's data folder plus what the user chose.
WriteScope& writeScope();

// The save dialog's one filter for a file name: the part after the last "." (the whole name
// when it has none), lower-cased, named in upper case: "PDF (*.pdf)".
QString saveFilterForName(const QString& fileName);

// Writes the bytes to a path inside the write scope through QSaveFile: either the whole file
// is there afterwards or the old state is left untouched (no partial file).
Status writeFileAtomically(const QString& path, const QByteArray& bytes);

// What saving through the dialog came to.
struct SavedFile {
    enum class Outcome { Saved, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    QString path;  // the chosen path (Saved, Failed)
    QString error; // why the write failed (Failed)
};

// Asks where to save `proposedName` with the native save dialog (one filter by extension),
// adds the chosen path to the write scope and writes the bytes there.
SavedFile saveFileWithDialog(QWidget* parent, const QString& title, const QString& proposedName,
                             const QByteArray& bytes);

} // namespace tagsmith::host
