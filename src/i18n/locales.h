#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace tagsmith {

// Locale codes of the catalogs shipped with the program: "en" first, the others in
// alphabetical order of their codes.
// (SUPPORTED_LOCALES)
const QStringList& supportedLocales();

// The language used when no other is chosen or the stored choice is unknown.
inline constexpr char kDefaultLocale[] = "en";

bool isSupportedLocale(const QString& code);

// Each language under its own name ("Deutsch", "日本語"); a code without a name shows itself.
QString languageName(const QString& code);
// Code → name pairs for every supported locale, in supportedLocales() order (LANGUAGE_NAMES).
const QList<std::pair<QString, QString>>& languageNames();

// The QLocale a catalog code stands for ("zh-TW" → Chinese in Taiwan, "no" → Norwegian Bokmål).
QLocale qlocaleFor(const QString& code);

// A collator sorting the way the chosen language does. Always built from the chosen
// locale: a default-constructed QCollator under a C locale sorts by code point.
QCollator collatorFor(const QString& code);

} // namespace tagsmith
