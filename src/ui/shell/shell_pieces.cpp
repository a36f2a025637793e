#include "ui/shell/shell_pieces.h"

#include "ui/common/ui_text.h"
#include "ui/shell/main_window.h"

#include <QAction>
#include <QLabel>

#if __has_include("ui/sidebar/sidebar.h")
#include "ui/sidebar/sidebar.h"
#define TAGSMITH_HAS_SIDEBAR 1
#endif
#if __has_include("ui/canvas/design_canvas.h")
#include "ui/canvas/design_canvas.h"
#define TAGSMITH_HAS_CANVAS 1
#endif
#if __has_include("ui/preview/sheet_preview.h")
#include "ui/preview/sheet_preview.h"
#define TAGSMITH_HAS_PREVIEW 1
#endif
#if __has_include("ui/data_manager/data_manager_panel.h")
#include "ui/data_manager/data_manager_panel.h"
#define TAGSMITH_HAS_DATA_MANAGER 1
#endif
#if __has_include("ui/export/export_controller.h")
#include "ui/export/export_controller.h"
#define TAGSMITH_HAS_EXPORT 1
#endif
#if __has_include("ui/export/export_history_dialog.h")
#include "ui/export/export_history_dialog.h"
#define TAGSMITH_HAS_EXPORT_HISTORY 1
#endif

namespace tagsmith::ui {
namespace {

constexpr const char* kPlaceholderProperty = "tagsmithPlaceholder";

[[maybe_unused]] QWidget* placeholder(const QString& text, const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setProperty(kPlaceholderProperty, true);
    label->setAccessibleName(text);
    return label;
}

} // namespace

bool isPlaceholder(const QWidget* widget) { return widget && widget->property(kPlaceholderProperty).toBool(); }

QWidget* makeSidebar(EditorServices services, QWidget* parent)
{
#ifdef TAGSMITH_HAS_SIDEBAR
    return new Sidebar(services, parent);
#else
    return placeholder(uiText(services.locale, "tabs.design", u"Design"), "sidebarPlaceholder", parent);
#endif
}

QWidget* makeDesignCanvas(EditorServices services, QWidget* parent)
{
#ifdef TAGSMITH_HAS_CANVAS
    return new DesignCanvas(services, parent);
#else
    return placeholder(QString::fromStdString(services.document.state().design().name()), "canvasPlaceholder",
                       parent);
#endif
}

QWidget* makeSheetPreview(EditorServices services, QWidget* parent)
{
#ifdef TAGSMITH_HAS_PREVIEW
    return new SheetPreview(services, parent);
#else
    return placeholder(uiText(services.locale, "preview.sheet_preview", u"Sheet Preview"), "previewPlaceholder",
                       parent);
#endif
}

QWidget* makeDataManagerPanel(EditorServices services, QWidget* parent)
{
#ifdef TAGSMITH_HAS_DATA_MANAGER
    return new DataManagerPanel(services, parent);
#else
    return placeholder(uiText(services.locale, "product_list.title", u"Item Data"), "dataManagerPlaceholder",
                       parent);
#endif
}

QWidget* makeExportController(EditorServices services, QWidget* parent)
{
#ifdef TAGSMITH_HAS_EXPORT
    return new ExportController(services, parent);
#else
    (void)services;
    (void)parent;
    return nullptr;
#endif
}

bool startExport(QWidget* exportController)
{
#ifdef TAGSMITH_HAS_EXPORT
    if (auto* controller = qobject_cast<ExportController*>(exportController)) {
        controller->startExport();
        return true;
    }
#else
    (void)exportController;
#endif
    return false;
}

QAction* exportAction(QWidget* exportController)
{
#ifdef TAGSMITH_HAS_EXPORT
    if (auto* controller = qobject_cast<ExportController*>(exportController))
        return controller->exportAction();
#else
    (void)exportController;
#endif
    return nullptr;
}

QList<QAction*> canvasEditActions(QWidget* canvas)
{
#ifdef TAGSMITH_HAS_CANVAS
    if (auto* designCanvas = qobject_cast<DesignCanvas*>(canvas))
        return designCanvas->editActions();
#else
    (void)canvas;
#endif
    return {};
}

void connectPieceRequests(QWidget* piece, MainWindow* window)
{
#ifdef TAGSMITH_HAS_SIDEBAR
    if (auto* sidebar = qobject_cast<Sidebar*>(piece)) {
        QObject::connect(sidebar, &Sidebar::tourRequested, window, &MainWindow::startTour);
        QObject::connect(sidebar, &Sidebar::feedbackRequested, window, &MainWindow::openFeedback);
        QObject::connect(sidebar, &Sidebar::historyRequested, window, &MainWindow::openExportHistory);
    }
#endif
#ifdef TAGSMITH_HAS_EXPORT
    if (auto* controller = qobject_cast<ExportController*>(piece))
        QObject::connect(controller, &ExportController::exportSucceeded, window,
                         [window] { window->offerFeedback(FeedbackMode::Success); });
#endif
    (void)piece;
    (void)window;
}

bool openExportHistory(EditorServices services, QWidget* window)
{
#ifdef TAGSMITH_HAS_EXPORT_HISTORY
    auto* dialog = new ExportHistoryDialog(services, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return true;
#else
    (void)services;
    (void)window;
    return false;
#endif
}

} // namespace tagsmith::ui
