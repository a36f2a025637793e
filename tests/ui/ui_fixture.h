#pragma once

#include "catalog/template_catalog.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "host/dialogs.h"
#include "i18n/locale_choice.h"
#include "ui/common/editor_services.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tagsmith::ui::testing {

// Lets the event loop run until `done` holds (or the time runs out); says whether it held.
template <typename Predicate> bool waitFor(Predicate done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return done();
}

// Drags `mime` over `target` at `at` and drops it there when the target takes it; says whether
// it took it.
inline bool dropOn(QWidget* target, QPoint at, const QMimeData& mime)
{
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    enter.setAccepted(false);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    return true;
}

// A document on the start design with no stores, a session over it and an English locale:
// enough for a single screen piece. Native dialogs are put back after each test.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture()
        : document(makeEditorState(startTemplate())), session(document, nullptr),
          locale(std::nullopt, [](const QString&) { return Status(Done{}); })
    {
    }
    ~UiFixture() override { host::resetDialogs(); }

    EditorServices services() { return EditorServices{document, session, locale}; }

    EditorDocument document;
    EditorSession session;
    LocaleController locale;
};

} // namespace tagsmith::ui::testing
