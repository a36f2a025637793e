#pragma once

#include "i18n/message_catalog.h"
#include "i18n/message_format.h"

#include <QString>

#include <string>

namespace tagsmith {

// A catalog text with the values of its placeholders, put into words only where it is shown,
// in the language of whoever shows it (a report, a tooltip, a label's error box).
struct MessageText {
    std::string key;     // catalog key path, read under `editor` ("preflight.rules.b3")
    std::string english; // the built-in English ICU pattern, UTF-8
    MessageValues values;
};

QString formatMessageText(const MessageText& text, const QString& locale);
QString formatMessageText(const MessageText& text, const Translations& translations);

} // namespace tagsmith
