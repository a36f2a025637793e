#pragma once

#include "editor/feedback.h"
#include "ui/common/editor_services.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QStackedWidget;
class QTimer;

namespace tagsmith::ui {

class DataManagerSheet;
class DesignFileActions;
class FeedbackDialog;
class StepBar;
class ToastArea;
class TourOverlay;
class ZoomActions;

// The editor's one window: the sidebar at the left (40 % of the width, at least 320 px), the
// header with the step bar above the main area (design canvas or sheet preview), the data
// manager rising from the bottom, toasts in the corner, the menus, the guided tour and the
// feedback prompts. Closing or quitting while the design has unsaved changes asks first.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(EditorServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    const EditorServices& services() const { return m_services; }
    ToastArea* toastArea() const { return m_toasts; }
    StepBar* stepBar() const { return m_stepBar; }
    QWidget* sidebar() const { return m_sidebar; }
    QWidget* canvas() const { return m_canvas; }
    QWidget* preview() const { return m_preview; }
    QWidget* mainArea() const;
    DataManagerSheet* dataManagerSheet() const { return m_dataSheet; }
    FeedbackDialog* feedbackDialog() const { return m_feedback; }
    TourOverlay* tour() const;
    QMenu* languageMenu() const { return m_languageMenu; }
    QWidget* printController() const { return m_printController; }
    FeedbackPrompts& feedbackPrompts() { return *m_prompts; }
    // File > New, Open, Open Recent, Save, Save As, and the files given to the program.
    DesignFileActions* designFiles() const { return m_files; }

    // A later start of the program (or the system) asked for the window with these files:
    // the window comes forward and opens them.
    void bringForwardAndOpen(const QStringList& files);

    // The guided tour over the window (the sidebar's guide starts it).
    void startTour();
    // Opens the feedback dialog in "help" mode at once (the help menu's entry).
    void openFeedback();
    // Asks for the prompt of `mode` when its time window allows (true): it shows once nothing
    // is in its way (no toast, dialog, menu or drag, ten seconds without input).
    bool offerFeedback(FeedbackMode mode);
    // The prompt asked for and not shown yet.
    std::optional<FeedbackMode> waitingPrompt() const { return m_waitingPrompt; }
    // The idle prompt's delay (two minutes; tests shorten it). Restarts the wait.
    void setIdleDelay(int ms);
    bool idlePromptSpent() const { return m_idleSpent; }
    // How long without input a prompt waits for (ten seconds; tests shorten it).
    void setPromptQuietTime(int ms) { m_promptQuietMs = ms; }
    // The list of the last exports (the sidebar's data tab asks for it).
    void openExportHistory();
    // Runs the export step: the export controller's export, when there is one.
    void runExport();

    void retranslate();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A data file (.csv, .xlsx, .xls, .xml) dropped anywhere on the window is imported into
    // the data manager, which opens to show it; a design file (.tagsmith) is opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void importDataFile(const QString& path);
    // File > Import Data…: the data manager opens on its file chooser.
    void chooseDataFile();
    void refreshTitle();
    void buildLanguageMenu();
    void showMainPiece();
    void placeSidebarAndSheet();
    void idleTimeout();
    void showWaitingPrompt();
    void rememberWork();
    void sendToFocusedText(const char* operation);

    EditorServices m_services;
    ToastArea* m_toasts = nullptr;
    StepBar* m_stepBar = nullptr;
    QWidget* m_sidebar = nullptr;
    QWidget* m_mainColumn = nullptr;
    QStackedWidget* m_mainArea = nullptr;
    QWidget* m_canvas = nullptr;
    QWidget* m_preview = nullptr;
    DataManagerSheet* m_dataSheet = nullptr;
    DesignFileActions* m_files = nullptr;
    QWidget* m_exportController = nullptr;
    QWidget* m_printController = nullptr;
    FeedbackDialog* m_feedback = nullptr;
    QPointer<TourOverlay> m_tour;
    std::unique_ptr<FeedbackPrompts> m_prompts;
    QTimer* m_idleTimer = nullptr;
    QTimer* m_promptTimer = nullptr;
    std::optional<FeedbackMode> m_waitingPrompt;
    QElapsedTimer m_sinceInput;
    qint64 m_promptQuietMs = kPromptQuietMs;
    bool m_followsScreen = false;
    bool m_idleSpent = false;

    struct Menus;
    std::unique_ptr<Menus> m_menus;
    QMenu* m_languageMenu = nullptr;
    ZoomActions* m_zoomActions = nullptr;
    QActionGroup* m_languages = nullptr;
};

} // namespace tagsmith::ui
