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
#include <QStyleFactory>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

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

// For the start-up benchmark: with TAGSMITH_EXIT_AFTER_FIRST_PAINT set, the program prints
// the wall-clock time of the window's first paint (ms since the epoch) and quits.
class FirstPaintProbe : public QObject {
  public:
    explicit FirstPaintProbe(QWidget* window) : QObject(window), m_window(window) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            m_seen = true;
            qApp->removeEventFilter(this);
            // After this paint has been flushed to the screen.
            QTimer::singleShot(0, qApp, [] {
                std::printf("first-paint-epoch-ms %lld\n", QDateTime::currentMSecsSinceEpoch());
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return false;
    }

  private:
    QWidget* m_window;
    bool m_seen = false;
};

} // namespace

int runEditor(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagsmith"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tagsmith for Mac"));
    QApplication::setOrganizationName(QStringLiteral("Tagsmith"));
    QApplication::setApplicationVersion(QString::fromLatin1(programVersion()));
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
                         showToast(&window, Toast{toastKindFor(kind), uiText(*locale, key.toStdString(), english)});
                     });
    if (qEnvironmentVariableIsSet("TAGSMITH_EXIT_AFTER_FIRST_PAINT"))
        new FirstPaintProbe(&window);
    window.show();

    // The user's designs, the rows handed over by an import, then the stored rows; the
    // autosaves run from here on.
    persistence.restore();
    // The label fonts are only needed once a label is drawn: register them off the UI thread.
    QFuture<void> fonts = QtConcurrent::run([] { registerLabelFonts(); });

    // Quit (menu, shortcut, last window closed) ends the loop; whatever is still waiting for
    // its autosave timer is written before the process exits.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &persistence, &Persistence::flush);
    const int code = QApplication::exec();
    persistence.flush();
    fonts.waitForFinished();
    return code;
}

} // namespace tagsmith::ui
