/*
 * Builds the editor's objects on the stack in dependency order, shows the window, asks persistence
 * to restore and runs the event loop. Locals are destroyed in reverse order, so the window goes
 * before the session, document and stores it was given.
 */
#include "ui/shell/run_editor.h"

#include "catalog/template_catalog.h"
#include "core/key_value_store.h"
#include "core/version.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "editor/persistence.h"
#include "i18n/locale_choice.h"
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QStyleFactory>

namespace tagsmith::ui {

int runEditor(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagsmith"));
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
    EditorSession session(document, &persistence);

    MainWindow window(EditorServices{document, session, *locale, &store, &settings, &persistence});
    window.show();
    persistence.designChanged(document.state().design());
    persistence.restore();
    const int code = QApplication::exec();
    // Runs after the event loop has ended but while the document, settings and store still exist.
    persistence.flush();
    return code;
}

} // namespace tagsmith::ui
