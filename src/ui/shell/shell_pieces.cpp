/*
 * Builds the widgets the window hosts and later turns its plain QWidget pointers back into their
 * classes to act on them. The make functions hand the given parent to each new piece and return it
 * as a QWidget. The helpers that take a piece recover its class with qobject_cast, so null or a
 * widget of another class gives an empty list, null, false or no connection, and the window can
 * ask without checking first.
 */
#include "ui/shell/shell_pieces.h"

#include "ui/canvas/design_canvas.h"
#include "ui/data_manager/data_manager_panel.h"
#include "ui/export/export_controller.h"
#include "ui/export/export_history_dialog.h"
#include "ui/preview/sheet_preview.h"
#include "ui/print/calibration_dialog.h"
#include "ui/print/print_controller.h"
#include "ui/shell/main_window.h"
#include "ui/sidebar/sidebar.h"

#include <QAction>

namespace tagsmith::ui {

QWidget* makeSidebar(EditorServices services, QWidget* parent)
{
    return new Sidebar(services, parent);
}

QWidget* makeDesignCanvas(EditorServices services, QWidget* parent)
{
    return new DesignCanvas(services, parent);
}

QWidget* makeSheetPreview(EditorServices services, QWidget* parent)
{
    return new SheetPreview(services, parent);
}

QWidget* makeDataManagerPanel(EditorServices services, QWidget* parent)
{
    return new DataManagerPanel(services, parent);
}

QWidget* makeExportController(EditorServices services, QWidget* parent)
{
    return new ExportController(services, parent);
}

QWidget* makePrintController(EditorServices services, QWidget* parent)
{
    auto* controller = new PrintController(services, parent);
    // The controller is also the connection's context, so the connection ends with it. The
    // services are captured by value because this function has long returned when the signal
    // comes.
    QObject::connect(controller, &PrintController::calibrationRequested, controller, [services, controller] {
        auto* dialog = new CalibrationDialog(services, controller, controller->window());
        // open() returns at once, so the dialog has to outlive this handler; the attribute frees
        // it on closing, and without it each request would leave one behind.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    return controller;
}

QList<QAction*> printActions(QWidget* printController)
{
    auto* controller = qobject_cast<PrintController*>(printController);
    if (!controller)
        return {};
    return {controller->printAction(), controller->calibrationSheetAction(), controller->calibrationAction()};
}

bool startExport(QWidget* exportController)
{
    auto* controller = qobject_cast<ExportController*>(exportController);
    if (!controller)
        return false;
    controller->startExport();
    // True says that a controller was there and was asked to start; the outcome of the export is
    // not part of the answer.
    return true;
}

QAction* exportAction(QWidget* exportController)
{
    auto* controller = qobject_cast<ExportController*>(exportController);
    return controller ? controller->exportAction() : nullptr;
}

QAction* calibratedExportAction(QWidget* exportController)
{
    auto* controller = qobject_cast<ExportController*>(exportController);
    return controller ? controller->calibratedExportAction() : nullptr;
}

// On false the menu is left untouched, so the caller can fill it from scratch.
bool fillCanvasEditMenu(QWidget* canvas, QMenu* menu)
{
    auto* designCanvas = qobject_cast<DesignCanvas*>(canvas);
    if (!designCanvas)
        return false;
    designCanvas->actions()->fillEditMenu(menu);
    return true;
}

void connectPieceRequests(QWidget* piece, MainWindow* window)
{
    if (auto* sidebar = qobject_cast<Sidebar*>(piece)) {
        QObject::connect(sidebar, &Sidebar::tourRequested, window, &MainWindow::startTour);
        QObject::connect(sidebar, &Sidebar::feedbackRequested, window, &MainWindow::openFeedback);
        QObject::connect(sidebar, &Sidebar::historyRequested, window, &MainWindow::openExportHistory);
    }
    // The lambda supplies the feedback mode, which the signal does not carry, and drops the bool
    // that offerFeedback() returns.
    if (auto* controller = qobject_cast<ExportController*>(piece))
        QObject::connect(controller, &ExportController::exportSucceeded, window,
                         [window] { window->offerFeedback(FeedbackMode::Success); });
}

bool openExportHistory(EditorServices services, QWidget* window)
{
    auto* dialog = new ExportHistoryDialog(services, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return true;
}

} // namespace tagsmith::ui
