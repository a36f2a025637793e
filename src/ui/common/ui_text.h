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

// The accessible name of a zoom level that shows `percent` ("Zoom level: 249%"): a screen
// reader reads the value, not only what the control is.
inline QString zoomLevelName(const LocaleController& locale, const QString& percent)
{
    return uiText(locale, "editor.window.zoom_level_value", u"Zoom level: {percent}")
        .replace(QStringLiteral("{percent}"), percent);
}

// uiText for a button, a tab or a menu action.
inline QString uiButtonText(const LocaleController& locale, std::string_view key, QStringView english)
{
    return literalAmpersands(uiText(locale, key, english));
}

} // namespace tagsmith::ui
