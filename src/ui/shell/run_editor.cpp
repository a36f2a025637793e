#include "ui/shell/run_editor.h"

#include "editor/print_check_monitor.h"

#include "catalog/template_catalog.h"
#include "core/key_value_store.h"
#include "core/version.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "editor/persistence.h"
#include "editor/remembered_work.h"
#include "host/dialogs.h"
#include "host/single_instance.h"
#include "i18n/locale_choice.h"
#include "render/label_painter.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/shell/design_file_actions.h"
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QIcon>
#include <QStyleFactory>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace tagsmith::ui {
namespace {

ToastKind toastKindFor(const QString& kind)
{
    if (kind == QLatin1String("success"))
        return ToastKind::Success;
    if (kind == QLatin1String("error"))
        return ToastKind::Error;
    return ToastKind::Info;
}

// Runs `then` once, right after the window's first paint has been handed to the screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_then();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_then;
};

// Files the system hands to the running program (Finder on macOS opens documents this way).
class FileOpenEvents : public QObject {
public:
    explicit FileOpenEvents(MainWindow* window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FileOpen) {
            const QString file = static_cast<QFileOpenEvent*>(event)->file();
            if (!file.isEmpty()) {
                m_window->bringForwardAndOpen({file});
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow* m_window;
};

} // namespace

int runEditor(int argc, char** argv, const QStringList& files)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagsmith"));
    // Window titles end with this; the platform appends it where a title lacks it.
    QApplication::setApplicationDisplayName(QString::fromLatin1(programName()));
    QApplication::setOrganizationName(QStringLiteral("Tagsmith"));
    QApplication::setApplicationVersion(QString::fromLatin1(programVersion()));
    // The desktop matches the window to the installed desktop entry by this name (its icon in
    // the dock and the task switcher); the window's own icon is the same picture.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(applicationId()));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/brand/app-icon.svg")));
#ifndef Q_OS_MACOS
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
#endif

    // One window per user and store: a second start hands its files to the first and ends.
    host::SingleInstance instance(KeyValueStore::defaultPath());
    switch (instance.claim(files)) {
    case host::SingleInstance::Role::First:
        break;
    case host::SingleInstance::Role::HandedOver:
        return 0;
    case host::SingleInstance::Role::NoAnswer: {
        LocalSettings settings;
        LocaleController* locale = makeLocaleController(settings, &app);
        host::showWarning(
            nullptr, QStringLiteral("Tagsmith"),
            uiText(*locale, "editor.design_file.already_running",
                   u"Tagsmith is already running but does not answer. Close it (or end it in the "
                   u"system monitor), then start Tagsmith again."));
        std::fputs("tagsmith: Tagsmith is already running for this user but does not answer\n", stderr);
        return 1;
    }
    }

    KeyValueStore store;
    LocalSettings settings;
    LocaleController* locale = makeLocaleController(settings, &app);
    EditorDocument document(makeEditorState(startTemplate()));
    Persistence persistence(store, settings);
    // Writing a long row list takes longer than a frame; it goes to a writer thread.
    persistence.setBackgroundWrites(true);
    EditorSession session(document, &persistence);
    linkPersistence(document, persistence);

    PrintCheckMonitor checks(document, *locale, &settings);
    MainWindow window(EditorServices{document, session, *locale, &store, &settings, &persistence, &checks});
    QObject::connect(&persistence, &Persistence::toastRequested, &window,
                     [&window, locale](const QString& kind, const QString& key, const QString& english) {
                         Toast toast;
                         toast.kind = toastKindFor(kind);
                         toast.title = uiText(*locale, key.toStdString(), english);
                         showToast(&window, toast);
                     });
    // The label fonts (several megabytes) are registered off the window's thread once the
    // window is on screen; whatever draws a label first waits for them if they are not ready.
    QFuture<void> fonts;
    const bool benchmark = qEnvironmentVariableIsSet("TAGSMITH_EXIT_AFTER_FIRST_PAINT");
    // The start-up benchmark (bench/startup.sh) reads these lines; it ends the run once the
    // window is painted and the saved work is in. Between the two a 5 ms timer measures the
    // longest time the window's thread was kept from its events.
    int benchmarkMoments = 0;
    QTimer ticker;
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, &app,
                     [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
    const auto benchmarkMoment = [&](const char* what) {
        std::printf("%s-epoch-ms %lld\n", what, QDateTime::currentMSecsSinceEpoch());
        if (++benchmarkMoments == 1) {
            sinceTick.start();
            ticker.start();
        } else {
            longestStall = std::max(longestStall, sinceTick.elapsed());
            std::printf("longest-stall-ms %lld\n", longestStall);
            QApplication::exit(0);
        }
        std::fflush(stdout);
    };
    if (benchmark)
        QObject::connect(&persistence, &Persistence::loadFinishedChanged, &app,
                         [benchmarkMoment] { benchmarkMoment("restored"); });
    new AfterFirstPaint(&window, [&fonts, benchmark, benchmarkMoment] {
        if (benchmark) {
            benchmarkMoment("first-paint");
            return;
        }
        fonts = QtConcurrent::run([] { registerLabelFonts(); });
    });
    QObject::connect(&instance, &host::SingleInstance::openRequested, &window,
                     &MainWindow::bringForwardAndOpen);
    app.installEventFilter(new FileOpenEvents(&window));
    window.show();

    // The user's designs, the rows handed over by an import, then the stored rows, read off
    // this thread while the window shows; the autosaves run once they are in. Files given on
    // the command line open after the stored rows, so a design file's rows win; without them
    // the design open at the last quit comes back (a user design is known only once the
    // designs are in), unless the user has chosen or edited one meanwhile.
    QObject::connect(
        &persistence, &Persistence::loadFinishedChanged, &window,
        [&window, &settings, &session, files] {
            if (!files.isEmpty()) {
                window.designFiles()->openGiven(files);
                return;
            }
            if (session.isDirty() || session.document().state().design().id() != kStartTemplateId)
                return;
            if (const std::optional<QString> file = reopenRememberedDesign(settings, session))
                window.designFiles()->openGiven({*file});
        },
        Qt::SingleShotConnection);
    persistence.restore();

    // Quit (menu, shortcut, last window closed) ends the loop; whatever is still waiting for
    // its autosave timer is written before the process exits.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &persistence, &Persistence::flush);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                     [&settings, &session] { rememberOpenDesign(settings, session); });
    const int code = QApplication::exec();
    persistence.flush();
    fonts.waitForFinished();
    return code;
}

} // namespace tagsmith::ui
