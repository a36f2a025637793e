/*
 * Opens the host's save dialog for a PDF and hands back the chosen path, writing nothing itself.
 */
#include "ui/export/save_pdf.h"

#include "host/dialogs.h"

namespace tagsmith::ui {

std::optional<QString> askPdfPath(QWidget* parent, const QString& title, const QString& fileName)
{
    host::SaveFileRequest request;
    request.title = title;
    request.proposedName = fileName;
    request.filter = QStringLiteral("PDF (*.pdf)");
    auto path = host::askSaveFile(parent, request);
    // An empty path also counts as no choice, so callers need to test only the optional.
    if (path && path->isEmpty())
        return std::nullopt;
    return path;
}

} // namespace tagsmith::ui
