#pragma once

#include "core/result.h"
#include "ui/common/editor_services.h"

#include <QString>

#include <optional>

class QWidget;

namespace tagsmith::ui {

// Where a PDF goes: the native save dialog proposing `fileName` in the folder of the last
// export (else the Documents folder) with the one filter "PDF" (*.pdf). A name typed without
// ".pdf" gets it, and when a file of that name is there already the user is asked before it
// is replaced. The chosen path is one the program may write (host::writeScope). None when the
// user cancelled. New exports and files saved again from the history both ask here and then
// write with host::writeFileAtomically.
std::optional<QString> askPdfPath(QWidget* parent, const QString& title, const QString& fileName,
                                  const EditorServices& services);

// Remembers the folder of a file just written for the next save dialog.
void rememberExportFolder(const EditorServices& services, const QString& path);

// "Could not write 'labels.pdf': the disk is full." from a failed write's cause.
QString writeFailureText(const LocaleController& locale, const QString& path, const Error& failure);

// The file manager's button in the platform's words: "Show in Finder" on macOS, "Show in
// Folder" elsewhere.
QString showInFileManagerText(const LocaleController& locale);

} // namespace tagsmith::ui
