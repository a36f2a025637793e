#pragma once

#include "core/result.h"
#include "i18n/locale_choice.h"
#include "ui/common/toast_area.h"

namespace tagsmith::ui {

// The words of a store failure's cause in the interface's language ("The disk is full.").
QString storeCauseWords(const Error& failure, const LocaleController& locale);

// The toast of a save that failed: "Changes not saved", the cause, and that it is tried again.
Toast storeFailureToast(const Error& failure, const LocaleController& locale);

} // namespace tagsmith::ui
