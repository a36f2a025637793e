/*
 * Builds the program's main window: a sidebar on the left, and on the right a header with the
 * workflow steps above a stack holding the canvas and the sheet preview. Menus, drops and files
 * handed to the program are turned into calls on the shared session, the document, the data
 * manager panel or the design-file commands; the document's view mode then decides which main
 * piece shows. The constructor makes the pieces first, then the menus without texts, then fills in
 * the texts, and later code relies on that order. Feedback prompts wait in a single slot until the
 * user is quiet, fed by an application-wide event filter. Closing runs through the unsaved-work
 * questions before the window's placement and design are remembered.
 */
#include "ui/shell/main_window.h"

#include "core/maker_links.h"
#include "core/version.h"
#include "editor/help_links.h"
#include "editor/remembered_work.h"
#include "host/dialogs.h"
#include "i18n/locales.h"
#include "i18n/message_format.h"
#include "ui/check/check_badge.h"
#include "ui/common/accessible_children.h"
#include "ui/common/icons.h"
#include "ui/common/open_link.h"
#include "ui/common/text_input_focus.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/data_manager/data_manager_panel.h"
#include "ui/feedback/feedback_dialog.h"
#include "ui/shell/data_manager_sheet.h"
#include "ui/shell/design_file_actions.h"
#include "ui/shell/shell_pieces.h"
#include "ui/shell/step_bar.h"
#include "ui/shell/tour_overlay.h"
#include "ui/shell/window_notices.h"
#include "ui/shell/window_placement.h"
#include "ui/shell/zoom_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtDebug>

#include <algorithm>

namespace tagsmith::ui {
namespace {

constexpr int kHeaderHeight = 56;
constexpr int kSidebarMinWidth = 320;
// Share of the window's width given to the sidebar. The minimum takes over below 800 pixels: 1500
// wide gives 600, while 700 would give 280 and so becomes 320.
constexpr double kSidebarShare = 0.40;
constexpr int kTourStartDelayMs = 100;

} // namespace

// The menu actions the window makes itself (the canvas owns the editing ones when it exists).
struct MainWindow::Menus {
    // All pointers are null until buildMenus() runs. The actions belong to Qt parents, so nothing
    // here is deleted by this struct.
    QMenu* file = nullptr;
    QMenu* edit = nullptr;
    QMenu* view = nullptr;
    QMenu* window = nullptr;
    QMenu* help = nullptr;
    QAction* closeWindow = nullptr;
    QAction* quit = nullptr;
    // These six, from undo to selectAll, stay null when the canvas fills the Edit menu itself;
    // retranslate() has to test for that before it sets their texts.
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* selectAll = nullptr;
    // Also serves as the sign that the View menu exists: showMainPiece() runs once before the
    // menus are built and tests this pointer.
    QAction* singleLabel = nullptr;
    QAction* sheetView = nullptr;
    QAction* fullScreen = nullptr;
    QAction* minimize = nullptr;
    QAction* zoom = nullptr;
    QAction* guide = nullptr;
    QAction* importData = nullptr;
    QAction* tour = nullptr;
    QAction* feedback = nullptr;
    QAction* tutorials = nullptr;
    QAction* mailFeedback = nullptr;
    QAction* support = nullptr;
    QAction* about = nullptr;
};

// The order matters: the pieces come first, because the menus take actions from the canvas and
// from the export and print controllers; m_files comes before buildMenus(), which lets it fill the
// File menu; retranslate() comes after, since it writes to the actions without testing most of
// them. The event filter goes in last, when the timers it restarts exist.
MainWindow::MainWindow(EditorServices services, QWidget* parent)
    : QMainWindow(parent), m_services(services),
      m_prompts(std::make_unique<FeedbackPrompts>(services.settings)), m_menus(std::make_unique<Menus>())
{
    guardAccessibleChildren(); // before the first child widget gets an accessible interface
    setObjectName(QStringLiteral("mainWindow"));
    placeWindow(this, m_services.settings);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = makeSidebar(m_services, central);
    m_sidebar->setMinimumWidth(kSidebarMinWidth);
    row->addWidget(m_sidebar);
    auto* divider = new QFrame(central);
    divider->setFrameShape(QFrame::VLine);
    divider->setForegroundRole(QPalette::Mid);
    row->addWidget(divider);

    m_mainColumn = new QWidget(central);
    m_mainColumn->setObjectName(QStringLiteral("mainColumn"));
    auto* column = new QVBoxLayout(m_mainColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(m_mainColumn);
    header->setObjectName(QStringLiteral("header"));
    header->setFixedHeight(kHeaderHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    m_stepBar = new StepBar(m_services, header);
    headerRow->addWidget(m_stepBar, 1);
    // The running export's progress and Cancel sit at the header's right end.
    m_exportController = makeExportController(m_services, header);
    // There may be no export controller. The header then simply has no widget for it, and the
    // connection of its requests further down is skipped as well.
    if (m_exportController)
        headerRow->addWidget(m_exportController);
    // Printing: its progress beside the export's, the Print button beside the export step.
    m_printController = makePrintController(m_services, header);
    headerRow->addWidget(m_printController);
    // The check of the print run: its badge right after the export step.
    if (m_services.checks)
        m_stepBar->addTrailingButton(new CheckBadge(m_services, m_stepBar));
    if (const QList<QAction*> printing = printActions(m_printController); !printing.isEmpty()) {
        auto* printButton = new QToolButton(m_stepBar);
        printButton->setObjectName(QStringLiteral("printButton"));
        // The first print action drives the button, so the button follows that action's text, icon
        // and enabled state and needs no updates of its own.
        printButton->setDefaultAction(printing.front());
        m_stepBar->addTrailingButton(printButton);
    }
    column->addWidget(header);
    auto* headerLine = new QFrame(m_mainColumn);
    headerLine->setFrameShape(QFrame::HLine);
    headerLine->setForegroundRole(QPalette::Mid);
    column->addWidget(headerLine);
    m_mainArea = new QStackedWidget(m_mainColumn);
    m_mainArea->setObjectName(QStringLiteral("mainArea"));
    m_canvas = makeDesignCanvas(m_services, m_mainArea);
    m_preview = makeSheetPreview(m_services, m_mainArea);
    // Both pieces live in the stack for the window's whole life; switching the view changes only
    // which one is current, so neither is rebuilt.
    m_mainArea->addWidget(m_canvas);
    m_mainArea->addWidget(m_preview);
    column->addWidget(m_mainArea, 1);
    row->addWidget(m_mainColumn, 1);
    setCentralWidget(central);

    // A child of the central widget but in none of its layouts, so it can lie over the main
    // column. Its geometry therefore has to be set by hand, which placeSidebarAndSheet() does on
    // each resize.
    m_dataSheet = new DataManagerSheet(m_services, makeDataManagerPanel(m_services, nullptr), central);
    setAcceptDrops(true);
    m_feedback = new FeedbackDialog(m_services, this);
    m_toasts = new ToastArea(this);
    showWindowNotices(this, m_services);
    connectPieceRequests(m_sidebar, this);
    connectPieceRequests(m_canvas, this);
    connectPieceRequests(m_preview, this);
    connectPieceRequests(m_dataSheet->content(), this);
    if (m_exportController)
        connectPieceRequests(m_exportController, this);

    connect(m_stepBar, &StepBar::exportRequested, this, &MainWindow::runExport);
    connect(&m_services.document, &EditorDocument::viewModeChanged, this, &MainWindow::showMainPiece);
    connect(&m_services.session, &EditorSession::exportSucceeded, this,
            [this] { offerFeedback(FeedbackMode::Success); });
    connect(&m_services.locale, &LocaleController::localeChanged, this, &MainWindow::retranslate);
    // The menus do not exist yet, so this call only picks the visible piece. buildMenus() calls it
    // again at its end to set the check marks.
    showMainPiece();

    // Needed by buildMenus() and refreshTitle(), both of which use m_files without a null test.
    m_files = new DesignFileActions(m_services, this);
    connect(m_files, &DesignFileActions::titleChanged, this, &MainWindow::refreshTitle);
    connect(m_files, &DesignFileActions::dataFileGiven, this, &MainWindow::importDataFile);
    buildMenus();
    retranslate();
    refreshTitle();

    // The idle prompt: two minutes without a click, key press or touch.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(kIdlePromptDelayMs);
    connect(m_idleTimer, &QTimer::timeout, this, &MainWindow::idleTimeout);
    // A prompt that is due looks again every half second whether it may show.
    m_promptTimer = new QTimer(this);
    // Not started here: showWaitingPrompt() starts it when a prompt has to wait and stops it once
    // the slot is empty.
    m_promptTimer->setInterval(500);
    connect(m_promptTimer, &QTimer::timeout, this, &MainWindow::showWaitingPrompt);
    // Installed on the application, so input to dialogs and other windows counts too, not just
    // input to this one.
    qApp->installEventFilter(this);
    m_sinceInput.start();
    m_idleTimer->start();
}

MainWindow::~MainWindow()
{
    // The child widgets are destroyed later, in the base class. With the filter gone first, events
    // sent during that teardown no longer reach this object.
    qApp->removeEventFilter(this);
}

QWidget* MainWindow::mainArea() const
{
    return m_mainArea;
}

TourOverlay* MainWindow::tour() const
{
    return m_tour.data();
}

// Decides only whether a drop is possible; Qt sends no drop to a widget that did not accept the
// drag. A design file is welcome at any time, a data file only while the panel is not working on
// another.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const auto* panel = qobject_cast<DataManagerPanel*>(m_dataSheet->content());
    if (DesignFileActions::canOpenDrop(event->mimeData()) ||
        (panel && !panel->isWorking() && DataManagerPanel::canImportDrop(event->mimeData())))
        event->acceptProposedAction();
}

// Design files are tried first, so a drop that both tests would take opens as a design and is not
// imported as data.
void MainWindow::dropEvent(QDropEvent* event)
{
    if (DesignFileActions::canOpenDrop(event->mimeData())) {
        event->acceptProposedAction();
        // After the drop has ended: the unsaved question must not run inside the drag.
        const QString path = event->mimeData()->urls().front().toLocalFile();
        // The path is captured by value because the event's mime data may be gone by the time the
        // timer fires. With m_files as the context object, the call is dropped if m_files is
        // destroyed first.
        QTimer::singleShot(0, m_files, [this, path] { m_files->openFile(path); });
        return;
    }
    auto* panel = qobject_cast<DataManagerPanel*>(m_dataSheet->content());
    if (!panel || !DataManagerPanel::canImportDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    m_services.session.setDataManagerOpen(true);
    panel->importDrop(event->mimeData());
}

void MainWindow::chooseDataFile()
{
    // The cast gives null when the sheet's content is some other widget. Returning before the
    // sheet is opened keeps the command from showing a sheet that cannot import.
    auto* panel = qobject_cast<DataManagerPanel*>(m_dataSheet->content());
    if (!panel)
        return;
    m_services.session.openDataManager();
    panel->chooseImportFile();
}

// Receives data files that DesignFileActions was given, through its dataFileGiven signal, and
// takes them the same way as a drop: the data manager opens, then the panel imports.
void MainWindow::importDataFile(const QString& path)
{
    auto* panel = qobject_cast<DataManagerPanel*>(m_dataSheet->content());
    if (!panel)
        return;
    m_services.session.setDataManagerOpen(true);
    panel->importFile(path);
}

// With an empty list the window just comes forward. Otherwise the files are handed over last, so a
// question about unsaved changes appears over a window that is already visible.
void MainWindow::bringForwardAndOpen(const QStringList& files)
{
    // Only the minimized bit is cleared, so a window that was maximized before it was minimized
    // comes back maximized: Minimized|Maximized becomes Maximized|Active.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    if (!files.isEmpty())
        m_files->openGiven(files);
}

void MainWindow::refreshTitle()
{
    // The title goes first: Qt draws the unsaved marker at the "[*]" placeholder in the title and
    // warns when a window is set modified without one.
    setWindowTitle(m_files->windowTitle());
    setWindowModified(m_services.session.isDirty());
}

// The document's view mode is the one source for both the visible piece and the check marks, so a
// change made anywhere, not only in the View menu, shows up here.
void MainWindow::showMainPiece()
{
    const bool sheet = m_services.document.state().ui().viewMode == ViewMode::Sheet;
    m_mainArea->setCurrentWidget(sheet ? m_preview : m_canvas);
    // setChecked() emits toggled but not triggered, and the menu handlers listen to triggered, so
    // setting the marks does not send a new request to the session.
    if (m_menus->singleLabel) {
        m_menus->singleLabel->setChecked(!sheet);
        m_menus->sheetView->setChecked(sheet);
    }
}

// Recomputes the two widths and areas that no layout manages: the sidebar's share of the window
// and the sheet over the main column.
void MainWindow::placeSidebarAndSheet()
{
    m_sidebar->setFixedWidth(std::max(kSidebarMinWidth, int(width() * kSidebarShare)));
    // Forces the layout to apply the new sidebar width now. Without it the main column would still
    // have its old position and size when they are read just below.
    if (centralWidget()->layout())
        centralWidget()->layout()->activate();
    const QRect area(m_mainColumn->mapTo(centralWidget(), QPoint(0, 0)), m_mainColumn->size());
    // Left edge and width come from the main column, top and height from the central widget, so
    // the sheet's area leaves the sidebar uncovered.
    m_dataSheet->setArea(QRect(area.left(), 0, area.width(), centralWidget()->height()));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeSidebarAndSheet();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The native window handle is missing until the window is first shown, so the connection
    // cannot be made in the constructor. Show events repeat, for example after hiding, and the
    // flag keeps a second connection from being added.
    if (QWindow* handle = windowHandle(); handle && !m_followsScreen) {
        m_followsScreen = true;
        connect(handle, &QWindow::screenChanged, this, [this] { fitMinimumToScreen(this); });
    }
}

void MainWindow::runExport()
{
    if (!startExport(m_exportController))
        qInfo("[shell] There is no export action in this build yet");
}

void MainWindow::openExportHistory()
{
    // The ui:: prefix is needed: inside this class the plain name finds the member function, which
    // hides the free one.
    if (!ui::openExportHistory(m_services, this))
        qInfo("[shell] There is no export history in this build yet");
}

// Switches to the single label first and builds the overlay only after a short delay, so the event
// loop has had a turn to carry out the switch before the tour points at widgets.
void MainWindow::startTour()
{
    m_services.document.setViewMode(ViewMode::Single);
    QTimer::singleShot(kTourStartDelayMs, this, [this] {
        // Tested when the timer fires, not when the tour is requested. With two quick requests,
        // the second timer thus finds the tour the first one made and ends it, leaving one
        // overlay.
        if (m_tour)
            m_tour->endTour();
        // The first stop names a templates step the step bar does not have: it points at
        // the step bar as a whole, where the steps begin.
        std::vector<QPointer<QWidget>> targets{
            m_stepBar,
            m_stepBar->stepButton(WorkflowStep::Data),
            m_stepBar->stepButton(WorkflowStep::PrintLayout),
            m_sidebar,
            m_stepBar->stepButton(WorkflowStep::Export),
        };
        // The targets are guarded pointers, so a widget deleted during the tour reads as null
        // instead of dangling.
        m_tour = new TourOverlay(m_services, std::move(targets), centralWidget());
        m_tour->start();
    });
}

// The user asked for this, so it goes around m_prompts: no test whether an offer is due, and
// nothing is recorded as offered.
void MainWindow::openFeedback()
{
    m_feedback->setMode(FeedbackMode::Help);
    m_feedback->open();
}

// True means the prompt was accepted for showing, not that it is on screen; it may still wait.
// There is one slot, so a newer offer replaces one that is waiting: a Success offer made while
// Help waits makes Help disappear.
bool MainWindow::offerFeedback(FeedbackMode mode)
{
    if (!m_prompts->shouldOffer(mode))
        return false;
    m_waitingPrompt = mode;
    showWaitingPrompt();
    return true;
}

// Runs both directly from offerFeedback() and from the half-second timer. Each run either shows
// the prompt, drops it, or leaves it in the slot and keeps the timer going.
void MainWindow::showWaitingPrompt()
{
    if (!m_waitingPrompt) {
        m_promptTimer->stop();
        return;
    }
    PromptMoment moment;
    moment.toastShowing = !m_toasts->visibleToasts().empty();
    // Our own dialog, any other modal dialog and any open menu or drop-down count alike, so the
    // prompt does not open on top of them.
    moment.dialogOpen = m_feedback->isVisible() || QApplication::activeModalWidget() != nullptr ||
                        QApplication::activePopupWidget() != nullptr;
    moment.buttonHeld = QGuiApplication::mouseButtons() != Qt::NoButton;
    moment.msSinceInput = m_sinceInput.elapsed();
    if (!promptMayShow(moment, m_promptQuietMs)) {
        m_promptTimer->start();
        return;
    }
    // Copied out before the slot is cleared. Clearing it and stopping the timer before the dialog
    // opens means no later tick can show the same prompt twice.
    const FeedbackMode mode = *m_waitingPrompt;
    m_waitingPrompt.reset();
    m_promptTimer->stop();
    // Recorded as shown only now that it shows.
    if (!m_prompts->offer(mode))
        return;
    m_feedback->setMode(mode);
    m_feedback->open();
}

// A running countdown starts over with the new delay. Once the idle prompt has been tried, only
// the interval changes and the timer stays stopped.
void MainWindow::setIdleDelay(int ms)
{
    m_idleTimer->setInterval(ms);
    if (!m_idleSpent)
        m_idleTimer->start();
}

void MainWindow::idleTimeout()
{
    // Tried once per run, whether or not the prompt's time window lets it show.
    m_idleSpent = true;
    offerFeedback(FeedbackMode::Help);
}

// Only watches: no branch here consumes an event, and the base class gets the result to decide.
// One click can pass through several objects and be seen more than once, which does no harm
// because restarting a timer twice is the same as once.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
    case QEvent::Wheel:
        m_sinceInput.restart();
        // Turning the wheel counts as recent input, so a waiting prompt holds back, but it does
        // not postpone the idle prompt: someone who scrolls for two minutes without a click or key
        // press still gets it.
        if (!m_idleSpent && event->type() != QEvent::Wheel)
            m_idleTimer->start();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Two questions at most stand between the user and closing, and each can keep the window open by
// ignoring the event. The work is remembered only on the paths that really close.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // Edits that could not be stored come first: when the user lets them go, nothing else is
    // asked; once they are stored, an autosaved design is no longer unsaved.
    switch (settleUnstoredChanges(this, m_services)) {
    case UnstoredChanges::Stay:
        event->ignore();
        return;
    case UnstoredChanges::LetGo:
        // confirmLeaving() is skipped here on purpose: the user has just agreed to lose the edits
        // and should not be asked about them again.
        rememberWork();
        event->accept();
        return;
    case UnstoredChanges::None:
        break;
    }
    // A "Save & Leave" into My Templates that could not be written leaves the design waiting:
    // the same question then asks whether to quit without it.
    if (!m_files->confirmLeaving() || settleUnstoredChanges(this, m_services) == UnstoredChanges::Stay) {
        // An ignored event makes close() return false, which is also how the Quit command learns
        // that it must not end the program.
        event->ignore();
        return;
    }
    // Runs after the questions, so what is remembered for the next start is the state left by the
    // user's answers, not the one before them.
    rememberWork();
    event->accept();
}

void MainWindow::rememberWork()
{
    // For the next start: where the window stood, and the design with its sheet.
    rememberWindowPlacement(this, m_services.settings);
    // The settings can be missing; the design is then not remembered, and closing goes on as
    // usual.
    if (m_services.settings)
        rememberOpenDesign(*m_services.settings, m_services.session);
}

// Serves the window's own Edit menu. The focused text field gets the first chance; when there is
// none, only undo and redo have a meaning, and cut, copy, paste and selectAll do nothing.
void MainWindow::sendToFocusedText(const char* operation)
{
    if (forwardToTextInput(operation))
        return;
    // Outside a text field, undo and redo step through the design's history.
    if (qstrcmp(operation, "undo") == 0)
        m_services.document.undo();
    else if (qstrcmp(operation, "redo") == 0)
        m_services.document.redo();
}

// Creates the menus and actions with empty texts, because the language can change at run time;
// retranslate() writes them all. Call it once, after the pieces and m_files exist.
void MainWindow::buildMenus()
{
    Menus& m = *m_menus;
    QMenuBar* bar = menuBar();
    m.file = bar->addMenu(QString());
    // New, Open, Open Recent, Save, Save As, Save to My Templates, Include Data Rows.
    m_files->addTo(m.file);
    // Import Data…: the data manager's file import.
    m.importData = m.file->addAction(uiIcon(u"file-up"), QString(), this, &MainWindow::chooseDataFile);
    m.file->addSeparator();
    // A null action means there is nothing to export with; the shortcut, the entries and their
    // separator are then left out together, so no doubled separator remains.
    if (QAction* exporting = exportAction(m_exportController)) {
        exporting->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        m.file->addAction(exporting);
        if (QAction* calibrated = calibratedExportAction(m_exportController))
            m.file->addAction(calibrated);
        m.file->addSeparator();
    }
    // Printing.
    if (const QList<QAction*> printing = printActions(m_printController); !printing.isEmpty()) {
        m.file->addActions(printing);
        m.file->addSeparator();
    }
    m.closeWindow = m.file->addAction(QString(), this, &QWidget::close);
    // Ctrl+W everywhere, and the platform's own key for it where that differs (Ctrl+F4).
    QList<QKeySequence> closeKeys{QKeySequence(Qt::CTRL | Qt::Key_W)};
    // The test for duplicates keeps each key in the list once. On Windows the platform binds
    // Ctrl+F4 and Ctrl+W, so the result is Ctrl+W, Ctrl+F4; where only Ctrl+W is bound, nothing is
    // added.
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Close))
        if (!closeKeys.contains(keys))
            closeKeys << keys;
    m.closeWindow->setShortcuts(closeKeys);
    m.file->addSeparator();
    m.quit = m.file->addAction(QString(), QKeySequence::Quit, this, [this] {
        // Quitting closes the window first, so unsaved changes are asked about.
        if (close())
            QApplication::quit();
    });
    // On macOS the role moves the action to the application menu. It is set explicitly because Qt
    // otherwise guesses from the text, which is empty here and translated later.
    m.quit->setMenuRole(QAction::QuitRole);

    m.edit = bar->addMenu(QString());
    // When the canvas supplies its own editing actions, the window adds none, so two actions do
    // not compete for the same shortcuts.
    if (!fillCanvasEditMenu(m_canvas, m.edit)) {
        m.undo =
            m.edit->addAction(QString(), QKeySequence::Undo, this, [this] { sendToFocusedText("undo"); });
        m.redo =
            m.edit->addAction(QString(), QKeySequence::Redo, this, [this] { sendToFocusedText("redo"); });
        m.edit->addSeparator();
        m.cut = m.edit->addAction(QString(), QKeySequence::Cut, this, [this] { sendToFocusedText("cut"); });
        m.copy =
            m.edit->addAction(QString(), QKeySequence::Copy, this, [this] { sendToFocusedText("copy"); });
        m.paste =
            m.edit->addAction(QString(), QKeySequence::Paste, this, [this] { sendToFocusedText("paste"); });
        m.edit->addSeparator();
        m.selectAll = m.edit->addAction(QString(), QKeySequence::SelectAll, this,
                                        [this] { sendToFocusedText("selectAll"); });
    }

    m.view = bar->addMenu(QString());
    // A QActionGroup is exclusive by default, so checking one view clears the other.
    auto* modes = new QActionGroup(this);
    m.singleLabel = m.view->addAction(QString(), this, [this] { m_services.session.showDesign(); });
    m.sheetView = m.view->addAction(QString(), this, [this] { m_services.session.showPrintLayout(); });
    for (QAction* a : {m.singleLabel, m.sheetView}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    m.view->addSeparator();
    m_zoomActions = new ZoomActions(m_services, m_canvas, m_preview, m.view);
    m.view->addSeparator();
    m_languageMenu = m.view->addMenu(uiIcon(u"languages"), QString());
    m_languageMenu->setObjectName(QStringLiteral("languageMenu"));
    buildLanguageMenu();
    m.view->addSeparator();
    // The exclusive-or flips just the full-screen bit and leaves the others: a maximized window
    // becomes Maximized|FullScreen, and the second use takes it back to Maximized.
    m.fullScreen = m.view->addAction(QString(), QKeySequence::FullScreen, this,
                                     [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });

    m.window = bar->addMenu(QString());
    m.minimize =
        m.window->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_M), this, &QWidget::showMinimized);
    m.zoom =
        m.window->addAction(QString(), this, [this] { setWindowState(windowState() ^ Qt::WindowMaximized); });
    m.window->addSeparator();
    // The same action as in the File menu, not a copy, so its text, shortcuts and enabled state
    // are set in one place.
    m.window->addAction(m.closeWindow);

    m.help = bar->addMenu(QString());
    // The sidebar's guide (F1).
    m.guide = m.help->addAction(uiIcon(u"book-open"), QString(), QKeySequence::HelpContents, this,
                                [this] { m_services.session.setSidebarTab(SidebarTab::Guide); });
    m.tour = m.help->addAction(QString(), this, &MainWindow::startTour);
    m.tutorials = m.help->addAction(uiIcon(u"book-open"), QString(), this,
                                    [this] { openLink(this, tutorialsAddress(), m_services.locale); });
    m.help->addSeparator();
    m.feedback = m.help->addAction(QString(), this, &MainWindow::openFeedback);
    m.mailFeedback = m.help->addAction(uiIcon(u"mail"), QString(), this, [this] {
        openLink(this, supportMailAddress(QString::fromLatin1(kFeedbackMailSubject)), m_services.locale);
    });
    m.support = m.help->addAction(uiIcon(u"life-buoy"), QString(), this, [this] {
        openLink(this, supportMailAddress(QString::fromLatin1(kSupportMailSubject)), m_services.locale);
    });
    m.help->addSeparator();
    m.about = m.help->addAction(QString(), this, [this] {
        // The title is read from the menu action when the box opens, so it follows the current
        // language. The name is escaped because the text is HTML, and both values go into one
        // arg() call, so a "%2" inside the name would not be replaced.
        QMessageBox::about(
            this, m_menus->about->text(),
            QStringLiteral("<b>%1</b><br>%2")
                .arg(QString(programName()).toHtmlEscaped(),
                     formatMessage(uiText(m_services.locale, "shell.version", u"Version {version}"),
                                   m_services.locale.locale(),
                                   {{QStringLiteral("version"), QString::fromLatin1(programVersion())}})));
    });
    m.about->setMenuRole(QAction::AboutRole);
    // The two view actions exist now, so this call sets their check marks from the document.
    showMainPiece();
}

// The language names come from languageNames() and are not translated again by retranslate(); only
// the check marks change when the language does.
void MainWindow::buildLanguageMenu()
{
    m_languages = new QActionGroup(this);
    m_languages->setExclusive(true);
    for (const auto& [code, name] : languageNames()) {
        QAction* action = m_languageMenu->addAction(name);
        action->setCheckable(true);
        // The code is kept with the action so that retranslate() can find the entry of the current
        // language without relying on the order or the shown name.
        action->setData(code);
        m_languages->addAction(action);
        // Connected to triggered, which only a user's choice or an explicit trigger emits, so the
        // setChecked() calls in retranslate() do not set the language again. The code is captured
        // through a new variable because C++17 does not let a lambda capture a structured binding
        // directly.
        connect(action, &QAction::triggered, this,
                [this, code = code] { m_services.locale.setLocale(code); });
    }
}

// Runs once at construction and again on each localeChanged. It sets every text anew from its key
// and English fallback, so it can be called any number of times; an action added to Menus needs
// its line here, or it stays blank.
void MainWindow::retranslate()
{
    const LocaleController& locale = m_services.locale;
    auto text = [&locale](const char* key, const char16_t* english) { return uiText(locale, key, english); };
    Menus& m = *m_menus;
    m.file->setTitle(text("shell.menu_file", u"&File"));
    m.closeWindow->setText(text("shell.close_window", u"Close Window"));
    m.quit->setText(text("shell.quit", u"Quit Tagsmith"));
    m.edit->setTitle(text("shell.menu_edit", u"&Edit"));
    // The editing actions are created together or not at all, so one test covers these five.
    if (m.undo) {
        m.undo->setText(text("toolbar.undo", u"Undo"));
        m.redo->setText(text("toolbar.redo", u"Redo"));
        m.cut->setText(text("shell.cut", u"Cut"));
        m.copy->setText(text("shell.copy", u"Copy"));
        m.paste->setText(text("shell.paste", u"Paste"));
    }
    if (m.selectAll)
        m.selectAll->setText(text("shell.select_all", u"Select All"));
    m.view->setTitle(text("shell.menu_view", u"&View"));
    m.singleLabel->setText(text("actions.view_single", u"Single Label"));
    m.singleLabel->setToolTip(text("actions.tooltip_single", u"Design one label"));
    m.sheetView->setText(text("actions.view_sheet", u"Sheet View"));
    m.sheetView->setToolTip(text("actions.tooltip_sheet", u"Preview the whole sheet"));
    m_zoomActions->retranslate();
    m_languageMenu->setTitle(text("shell.menu_language", u"Language"));
    m.fullScreen->setText(text("shell.full_screen", u"Enter Full Screen"));
    m.window->setTitle(text("shell.menu_window", u"&Window"));
    m.minimize->setText(text("shell.minimize", u"Minimize"));
    m.zoom->setText(text("shell.zoom", u"Zoom"));
    m.help->setTitle(text("shell.menu_help", u"&Help"));
    m.guide->setText(uiButtonText(locale, "sidebar.tabs.guide", u"Guide"));
    m.importData->setText(uiButtonText(locale, "window.import_data", u"Import Data…"));
    m.tour->setText(text("help.start_tour", u"Start Tour"));
    m.tutorials->setText(text("help.usage_guide", u"Usage Guide"));
    m.feedback->setText(text("help.give_feedback", u"Give Feedback"));
    m.mailFeedback->setText(text("shell.send_feedback", u"Send Feedback"));
    m.support->setText(text("shell.contact_support", u"Contact Support"));
    m.about->setText(formatMessage(text("shell.about", u"About {program}"), locale.locale(),
                                   {{QStringLiteral("program"), QString::fromLatin1(programName())}}));
    // Marks the entry whose stored code equals the current locale, so the menu is also right when
    // the language was changed from somewhere else.
    for (QAction* action : m_languages->actions())
        action->setChecked(action->data().toString() == locale.locale());
}

} // namespace tagsmith::ui
