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

// A text for a button, a tab or a menu action, where "&" marks the keyboard mnemonic: a
// catalogue text's own "&" ("Save & Leave") is doubled so that it shows as written.
inline QString literalAmpersands(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// uiText for a button, a tab or a menu action.
inline QString uiButtonText(const LocaleController& locale, std::string_view key, QStringView english)
{
    return literalAmpersands(uiText(locale, key, english));
}

} // namespace tagsmith::ui
