#pragma once

#include "core/result.h"
#include "i18n/locale_choice.h"
#include "ui/common/toast_area.h"

#include <QStringView>

#include <functional>

#include <string_view>

namespace tagsmith::ui {

// The words of a store failure's cause in the interface's language ("The disk is full.").
QString storeCauseWords(const Error& failure, const LocaleController& locale);

// A text of the interface with the cause put in for its {cause}, as the language orders it.
QString withStoreCause(const LocaleController& locale, std::string_view key, QStringView english,
                       const Error& failure);

// The toast of a save that failed: "Changes not saved", the cause, and that it is tried again.
Toast storeFailureToast(const Error& failure, const LocaleController& locale);

// The toast of "Save to My Templates": saved, or (the list could not be written) that the
// design waits in My Templates to be stored, with the cause.
Toast savedToTemplatesToast(const Status& saved, const LocaleController& locale);

// The toast of a design that could not be deleted (it stays in My Templates): the cause, and
// Try Again, which runs `tryAgain`.
Toast notDeletedToast(const Error& failure, const LocaleController& locale, std::function<void()> tryAgain);

} // namespace tagsmith::ui
