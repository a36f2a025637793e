#pragma once

#include "ui/common/editor_services.h"

#include <QList>

class QAction;
class QObject;
class QWidget;

namespace tagsmith::ui {

class MainWindow;

// The screen pieces the window hosts. Each factory builds the real piece when it is part of
// the program and a plain placeholder otherwise, so the window can be built and tested on
// its own while the pieces grow.
QWidget* makeSidebar(EditorServices services, QWidget* parent);
QWidget* makeDesignCanvas(EditorServices services, QWidget* parent);
QWidget* makeSheetPreview(EditorServices services, QWidget* parent);
QWidget* makeDataManagerPanel(EditorServices services, QWidget* parent);
// The export action (a progress bar with Cancel, shown while an export runs), or null when the
// program has none yet.
QWidget* makeExportController(EditorServices services, QWidget* parent);

// Runs an export through the controller; false when there is none.
bool startExport(QWidget* exportController);
// The export controller's "Export PDF" action for the File menu, or null.
QAction* exportAction(QWidget* exportController);
// The canvas's editing actions (undo, redo, cut, copy, paste...) for the Edit menu; empty
// when the canvas has none (the window then makes its own for text fields and undo).
QList<QAction*> canvasEditActions(QWidget* canvas);
// Connects the requests a piece makes of the window (tour, feedback, export history).
void connectPieceRequests(QWidget* piece, MainWindow* window);
// Opens the export history dialog over the window; false when the program has none yet.
bool openExportHistory(EditorServices services, QWidget* window);
// True for a placeholder made in place of a missing piece.
bool isPlaceholder(const QWidget* widget);

} // namespace tagsmith::ui
