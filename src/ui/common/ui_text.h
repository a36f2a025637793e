#pragma once

#include "i18n/locale_choice.h"

#include <QString>
#include <QStringView>

#include <string_view>

namespace tagsmith::ui {

// A text of the interface in the chosen language: the catalog text at `key` (read under
// `editor` unless the key starts with `editor`, `tour` or `howto`), else the built-in English.
inline QString uiText(const LocaleController& locale, std::string_view key, QStringView english)
{
    return lookupText(locale.translations(), key, english);
}

} // namespace tagsmith::ui
