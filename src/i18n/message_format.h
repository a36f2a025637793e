#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>

namespace tagsmith {

// A value for a placeholder: a number (plural constructs choose their branch by it) or a text.
class MessageValue {
  public:
    MessageValue(int number) : m_isNumber(true), m_number(number) {}
    MessageValue(qint64 number) : m_isNumber(true), m_number(static_cast<double>(number)) {}
    MessageValue(std::size_t number) : m_isNumber(true), m_number(static_cast<double>(number)) {}
    MessageValue(double number) : m_isNumber(true), m_number(number) {}
    MessageValue(QString text) : m_text(std::move(text)) {}
    MessageValue(const char* text) : m_text(QString::fromUtf8(text)) {}

    bool isNumber() const { return m_isNumber; }
    double number() const { return m_number; }
    // Numbers as plain digits, without grouping ("5000", "2.5").
    QString text() const;

  private:
    bool m_isNumber = false;
    double m_number = 0;
    QString m_text;
};

using MessageValues = std::map<QString, MessageValue>;

// Fills a catalog text's placeholders. Texts are ICU MessageFormat patterns: every {name}
// becomes its value's text and a construct {name, plural, one {…} few {…} other {…}} takes
// the branch the locale's CLDR plural rules give for the number, with # as the number.
// Numbers are always written as plain digits.
//
// A text that does not parse is first repaired: stray characters after a construct's last
// branch (a question mark written inside the construct, "… other {# rows}?}") are moved
// behind the construct. When that does not help, `fallback` (the built-in English text of
// the place of use) is formatted instead, and as a last resort the text is shown with its
// plain {name} placeholders filled in. Never fails.
QString formatMessage(const QString& text, const QString& locale, const MessageValues& values,
                      QStringView fallback = {});

// Names of the arguments a text uses ({name} and {name, plural, …}), sorted and without
// repeats; the text is read after the stray-token repair. Empty when it does not parse.
QStringList messageArgumentNames(const QString& text);

// True when the text parses as an ICU MessageFormat pattern as it stands.
bool isValidMessagePattern(const QString& text);

// The text with stray tokens moved out of its select and plural constructs, or the text
// unchanged when there were none.
QString repairStrayTokens(const QString& text);

} // namespace tagsmith
