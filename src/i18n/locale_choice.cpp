#include "i18n/locale_choice.h"

#include <QDebug>

namespace tagsmith {

QString localeFromStoredValue(const std::optional<QString>& stored)
{
    return stored && isSupportedLocale(*stored) ? *stored : QString::fromLatin1(kDefaultLocale);
}

LocaleController::LocaleController(const std::optional<QString>& storedValue, Writer storeChoice,
                                   QObject* parent)
    : QObject(parent), m_storeChoice(std::move(storeChoice))
{
    // What is stored already is not written again: a start on a store that cannot be written
    // has nothing of the user's to keep waiting.
    const QString chosen = localeFromStoredValue(storedValue);
    applyAndStore(chosen, chosen != storedValue);
}

void LocaleController::setLocale(const QString& code)
{
    if (code == m_locale || !isSupportedLocale(code))
        return;
    applyAndStore(code, true);
    Q_EMIT localeChanged(m_locale);
}

void LocaleController::applyAndStore(const QString& code, bool store)
{
    m_locale = code;
    // The shipped catalogs always load; should one not, its views fall back to English texts.
    if (Result<Translations> translations = translationsFor(code))
        m_translations = std::move(translations).value();
    else
        m_translations = Translations{code, Json::object()};
    if (store && m_storeChoice) {
        if (const Status stored = m_storeChoice(code); !stored)
            qWarning().noquote() << "[i18n] Could not store the interface language:"
                                 << stored.error().message;
    }
}

} // namespace tagsmith
