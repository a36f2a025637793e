#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tagsmith::ui {

// Where a PDF goes: the native save dialog proposing `fileName` with the one filter "PDF"
// (*.pdf). The chosen path, or none when the user cancelled. New exports and files saved
// again from the history both ask here and then write with writeFileAtomically.
std::optional<QString> askPdfPath(QWidget* parent, const QString& title, const QString& fileName);

} // namespace tagsmith::ui
