#include "ui/common/store_toast.h"

#include "editor/store_messages.h"
#include "ui/common/ui_text.h"

namespace tagsmith::ui {

QString storeCauseWords(const Error& failure, const LocaleController& locale)
{
    return localizedText(storeCauseText(failure), locale.translations());
}

Toast storeFailureToast(const Error& failure, const LocaleController& locale)
{
    Toast toast;
    toast.kind = ToastKind::Error;
    toast.title = uiText(locale, "editor.store.not_saved_title", u"Changes not saved");
    toast.description =
        storeCauseWords(failure, locale) + QLatin1Char(' ') +
        uiText(locale, "editor.store.retry_hint", u"Tagsmith tries again with your next change.");
    toast.durationMs = 8000;
    return toast;
}

} // namespace tagsmith::ui
