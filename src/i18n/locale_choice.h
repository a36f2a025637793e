#pragma once

#include "core/key_value_store.h"
#include "core/result.h"
#include "i18n/locales.h"
#include "i18n/message_catalog.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tagsmith {

// The stored language choice as a code the program supports: the stored text when it is
// one of supportedLocales(), else "en" (missing, unknown, or an unreadable store alike).
QString localeFromStoredValue(const std::optional<QString>& stored);

// Reads the interface language from the local settings store ("tagoria_tagsmith_locale_v1").
// Templates over the store type so the same code runs on LocalSettings and on test doubles.
template <typename Settings> QString readStoredLocale(Settings& settings)
{
    return localeFromStoredValue(settings.value(QString::fromLatin1(kLocaleSettingKey)));
}

template <typename Settings> Status storeLocale(Settings& settings, const QString& code)
{
    return settings.setValue(QString::fromLatin1(kLocaleSettingKey), code);
}

// The current interface language for the whole run: built from the stored choice at start
// (written back where it differs, so an unknown stored value becomes "en"), rebuilt and stored
// on every change. Open views re-translate themselves on localeChanged.
class LocaleController : public QObject {
    Q_OBJECT
  public:
    using Writer = std::function<Status(const QString& code)>;

    LocaleController(const std::optional<QString>& storedValue, Writer storeChoice,
                     QObject* parent = nullptr);

    const QString& locale() const { return m_locale; }
    const Translations& translations() const { return m_translations; }

    // Switches to a supported language at once; an unknown code or the current one does nothing.
    void setLocale(const QString& code);

  Q_SIGNALS:
    void localeChanged(const QString& code);

  private:
    void applyAndStore(const QString& code, bool store);

    Writer m_storeChoice;
    QString m_locale;
    Translations m_translations;
};

// A controller reading from and writing to a settings store (LocalSettings in the program),
// which must outlive it.
template <typename Settings>
LocaleController* makeLocaleController(Settings& settings, QObject* parent = nullptr)
{
    return new LocaleController(
        settings.value(QString::fromLatin1(kLocaleSettingKey)),
        [&settings](const QString& code) { return storeLocale(settings, code); }, parent);
}

} // namespace tagsmith
