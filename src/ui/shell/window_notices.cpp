/*
 * Connects failure signals of the document and the persistence to toasts in the window, and
 * settles unstored work before the window closes. The two halves meet only in the persistence:
 * showWindowNotices() makes connections and returns at once, while settleUnstoredChanges() flushes
 * and asks in a loop until it has an answer for the caller. Each call of showWindowNotices()
 * connects anew, so a second call for the same window would show each toast twice.
 */
#include "ui/shell/window_notices.h"

#include "editor/design_bounds.h"
#include "editor/persistence.h"
#include "host/dialogs.h"
#include "ui/common/placed_pictures.h"
#include "ui/common/store_toast.h"
#include "ui/common/ui_text.h"

#include <QPointer>
#include <QWidget>

namespace tagsmith::ui {

void showWindowNotices(QWidget* window, const EditorServices& services)
{
    // This pointer is kept by the connection after the function returns, so the locale has to live
    // as long as the window's connections.
    const LocaleController* words = &services.locale;
    QPointer<QWidget> shown(window);
    QObject::connect(&services.document, &EditorDocument::designFull, window, [shown, words] {
        showLimitNotice(shown, ToastKind::Error, fullDesignNotice(), *words);
    });
    Persistence* persistence = services.persistence;
    // The full-design notice is connected above this return, so it works without a persistence
    // too.
    if (!persistence)
        return;
    const LocaleController* locale = &services.locale;
    QPointer<QWidget> target(window);
    QObject::connect(persistence, &Persistence::saveFailed, window, [target, locale](const Error& cause) {
        showToast(target, storeFailureToast(cause, *locale));
    });
    QObject::connect(persistence, &Persistence::restoreProblem, window,
                     [target, locale](const Error& cause, bool dataWasRead) {
                         Toast toast;
                         toast.kind = ToastKind::Error;
                         toast.durationMs = 10000;
                         // The flag picks only the title; the cause and the promise to retry read
                         // the same in both cases.
                         if (dataWasRead) {
                             toast.title = uiText(*locale, "editor.store.opened_unsaveable_title",
                                                  u"Your saved work is open, but changes cannot be saved");
                         } else {
                             toast.title = uiText(*locale, "editor.store.unread_title",
                                                  u"Your saved work could not be opened");
                         }
                         toast.description =
                             withStoreCause(*locale, "editor.store.retry_later",
                                            u"{cause} Tagsmith tries again in a moment.", cause);
                         showToast(target, toast);
                     });
}

UnstoredChanges settleUnstoredChanges(QWidget* window, const EditorServices& services)
{
    Persistence* persistence = services.persistence;
    if (!persistence)
        return UnstoredChanges::None;
    const LocaleController& locale = services.locale;
    for (;;) {
        persistence->flush();
        const std::optional<Error> failure = persistence->saveFailure();
        // Both are needed to ask: a recorded failure with nothing left to write no longer matters,
        // and waiting writes without a failure do not hold up the close.
        if (!failure || !persistence->hasPendingWrites())
            return UnstoredChanges::None;
        host::ChoiceRequest question;
        question.title = uiText(locale, "editor.store.quit_title", u"Changes Not Saved");
        question.text = uiText(locale, "editor.store.quit_text",
                               u"Some of your changes could not be saved. If you quit now, they are lost.") +
                        QStringLiteral("\n\n") + storeCauseWords(*failure, locale);
        question.buttons = {uiText(locale, "actions.unsaved_dialog.cancel", u"Cancel"),
                            uiText(locale, "editor.store.quit_discard", u"Quit Without Saving"),
                            uiText(locale, "editor.store.quit_retry", u"Try Again")};
        // The indexes follow the order of the buttons above, and the switch below relies on them:
        // 0 cancels, 1 quits, 2 flushes again. Other results count as Cancel, so the window stays
        // open.
        question.cancelIndex = 0;
        switch (host::askChoice(window, question)) {
        case 1:
            return UnstoredChanges::LetGo;
        case 2:
            continue;
        default:
            return UnstoredChanges::Stay;
        }
    }
}

} // namespace tagsmith::ui
