#pragma once

#include "ui/common/editor_services.h"

#include <QList>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace tagsmith::ui {

class MainWindow;

// The screen pieces the window hosts, and what the window asks of them. The window holds
// them as plain widgets; the functions below are the one place that knows their classes.
QWidget* makeSidebar(EditorServices services, QWidget* parent);
QWidget* makeDesignCanvas(EditorServices services, QWidget* parent);
QWidget* makeSheetPreview(EditorServices services, QWidget* parent);
QWidget* makeDataManagerPanel(EditorServices services, QWidget* parent);
// The export action (a progress bar with Cancel, shown while an export runs).
QWidget* makeExportController(EditorServices services, QWidget* parent);

// The print command (a progress bar with Cancel, shown while a job is drawn and handed over).
QWidget* makePrintController(EditorServices services, QWidget* parent);
// Its File menu actions: Print..., Print Calibration Sheet..., Printer Calibration...
QList<QAction*> printActions(QWidget* printController);

// Runs an export through the controller; false when `exportController` is not one.
bool startExport(QWidget* exportController);
// The export controller's "Export PDF" action for the File menu.
QAction* exportAction(QWidget* exportController);
// Its "Export PDF with Printer Calibration..." for the File menu.
QAction* calibratedExportAction(QWidget* exportController);
// Fills the Edit menu with the canvas's editing actions (undo, redo, cut, copy, paste, select
// all, nudges, Arrange); false when `canvas` is none (the window then makes its own for text
// fields and undo).
bool fillCanvasEditMenu(QWidget* canvas, QMenu* menu);
// Connects the requests a piece makes of the window (tour, feedback, export history).
void connectPieceRequests(QWidget* piece, MainWindow* window);
// Opens the export history dialog over the window.
bool openExportHistory(EditorServices services, QWidget* window);

} // namespace tagsmith::ui
