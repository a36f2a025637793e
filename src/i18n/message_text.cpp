/*
 * Turns a MessageText into display text by looking up its pattern and then filling in the values;
 * the English pattern serves both as lookup default and as formatting fallback.
 */
#include "i18n/message_text.h"

namespace tagsmith {

QString formatMessageText(const MessageText& text, const QString& locale)
{
    const QString english = QString::fromStdString(text.english);
    return formatMessage(lookupText(locale, text.key, english), locale, text.values, english);
}

QString formatMessageText(const MessageText& text, const Translations& translations)
{
    const QString english = QString::fromStdString(text.english);
    return formatMessage(lookupText(translations, text.key, english), translations.locale, text.values,
                         english);
}

} // namespace tagsmith
