#include "ui/shell/run_editor.h"

#include "catalog/template_catalog.h"
#include "core/key_value_store.h"
#include "core/version.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "editor/persistence.h"
#include "i18n/locale_choice.h"
#include "render/label_painter.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QStyleFactory>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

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

} // namespace

int runEditor(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagsmith"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tagsmith for Mac"));
    QApplication::setOrganizationName(QStringLiteral("Tagsmith"));
    QApplication::setApplicationVersion(QString::fromLatin1(programVersion()));
    // The desktop matches the window to the installed desktop entry by this name (its icon in
    // the dock and the task switcher); the window's own icon is the same picture.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(applicationId()));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/brand/app-icon.svg")));
#ifndef Q_OS_MACOS
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
#endif

    KeyValueStore store;
    LocalSettings settings;
    LocaleController* locale = makeLocaleController(settings, &app);
    EditorDocument document(makeEditorState(startTemplate()));
    Persistence persistence(store, settings);
    // Writing a long row list takes longer than a frame; it goes to a writer thread.
    persistence.setBackgroundRowWrites(true);
    EditorSession session(document, &persistence);
    linkPersistence(document, persistence);

    MainWindow window(EditorServices{document, session, *locale, &store, &settings, &persistence});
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
    new AfterFirstPaint(&window, [&fonts, benchmark] {
        if (benchmark) {
            // The start-up benchmark (bench/startup.sh) reads this line.
            std::printf("first-paint-epoch-ms %lld\n", QDateTime::currentMSecsSinceEpoch());
            std::fflush(stdout);
            QApplication::exit(0);
            return;
        }
        fonts = QtConcurrent::run([] { registerLabelFonts(); });
    });
    window.show();

    // The user's designs, the rows handed over by an import, then the stored rows; the
    // autosaves run from here on.
    persistence.restore();

    // Quit (menu, shortcut, last window closed) ends the loop; whatever is still waiting for
    // its autosave timer is written before the process exits.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &persistence, &Persistence::flush);
    const int code = QApplication::exec();
    persistence.flush();
    fonts.waitForFinished();
    return code;
}

} // namespace tagsmith::ui
