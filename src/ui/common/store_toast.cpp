/*
 * Builds the toasts that report how saving or deleting a template went. The cause of a failure is
 * put into words in one place and either stands alone or fills the {cause} of a longer sentence.
 * The functions only return toasts; showing them is up to the caller.
 */
#include "ui/common/store_toast.h"

#include "editor/store_messages.h"
#include "i18n/message_format.h"
#include "ui/common/ui_text.h"

namespace tagsmith::ui {

QString storeCauseWords(const Error& failure, const LocaleController& locale)
{
    return localizedText(storeCauseText(failure), locale.translations());
}

QString withStoreCause(const LocaleController& locale, std::string_view key, QStringView english,
                       const Error& failure)
{
    // The translated sentence is looked up first and the cause filled in afterwards, so a
    // translation can put {cause} wherever its grammar needs it.
    return formatMessage(uiText(locale, key, english), locale.locale(),
                         {{QStringLiteral("cause"), storeCauseWords(failure, locale)}}, english);
}

Toast storeFailureToast(const Error& failure, const LocaleController& locale)
{
    Toast toast;
    toast.kind = ToastKind::Error;
    toast.title = uiText(locale, "editor.store.not_saved_title", u"Changes not saved");
    toast.description = withStoreCause(locale, "editor.store.retry_hint",
                                       u"{cause} Tagsmith tries again with your next change.", failure);
    toast.durationMs = 8000;
    return toast;
}

Toast savedToTemplatesToast(const Status& saved, const LocaleController& locale)
{
    // error() is read only past this branch, when there is a failure to read.
    if (saved) {
        Toast toast;
        toast.kind = ToastKind::Success;
        toast.title = uiText(locale, "editor.actions.toast_success", u"Template saved to 'My Templates'");
        return toast;
    }
    // A failed save to the templates keeps the kind, cause, retry hint and duration of the general
    // failure toast; only the title is replaced.
    Toast toast = storeFailureToast(saved.error(), locale);
    toast.title = uiText(locale, "editor.store.template_not_stored_title", u"Not yet saved to My Templates");
    return toast;
}

Toast notDeletedToast(const Error& failure, const LocaleController& locale, std::function<void()> tryAgain)
{
    Toast toast;
    toast.kind = ToastKind::Error;
    toast.title = uiText(locale, "editor.store.not_deleted_title", u"Template not deleted");
    // The cause stands without the retry hint of a failed save, since here another try starts with
    // the button.
    toast.description = storeCauseWords(failure, locale);
    toast.actionText = uiText(locale, "editor.store.quit_retry", u"Try Again");
    toast.action = std::move(tryAgain);
    toast.durationMs = 8000;
    return toast;
}

} // namespace tagsmith::ui
