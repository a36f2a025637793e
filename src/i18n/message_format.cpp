/*
 * Fills ICU message patterns with values while keeping plain numbers free of locale grouping.
 * formatMessage tries a text as it stands, then with stray tokens moved out of its plural and
 * select constructs, then the caller's English fallback, and finally a plain placeholder
 * substitution. The ICU attempts run through formatWithIcu, which first has withPlainDigits
 * redirect printed numbers to a second, textual argument, while the numeric argument still picks
 * the plural branch. Positions carry over between ICU and Qt strings because both count UTF-16
 * units.
 */
#include "i18n/message_format.h"

#include "core/json.h"

#include <QRegularExpression>

#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/messagepattern.h>
#include <unicode/msgfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tagsmith {

namespace {

// The length is passed explicitly because a QStringView need not end in a null character.
icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Name under which a number's plain-digit text is handed to ICU next to the number itself.
QString digitsName(const QString& name)
{
    return name + QStringLiteral("__digits");
}

// Colons and equals signs count as word characters, so "offset:1" and "=0" are each read as one
// token.
bool isWordChar(QChar c)
{
    return !c.isSpace() && c != u'{' && c != u'}' && c != u',';
}

// Walks a pattern and copies it, dropping stray tokens from selector positions of
// select/plural constructs and re-emitting them right after the construct. Apostrophe
// quoting is not interpreted: catalog texts do not quote braces.
class StrayTokenMover {
  public:
    explicit StrayTokenMover(const QString& text) : m_in(text) {}

    QString run()
    {
        copyMessage(/*nested=*/false);
        return m_out;
    }

  private:
    bool atEnd() const { return m_pos >= m_in.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_in[m_pos]; }

    void copySpaces()
    {
        while (!atEnd() && peek().isSpace())
            m_out += m_in[m_pos++];
    }

    // Copies message text up to (not including) the '}' that closes it when nested.
    void copyMessage(bool nested)
    {
        while (!atEnd()) {
            const QChar c = peek();
            // At top level a '}' closes nothing and is copied as ordinary text.
            if (c == u'}' && nested)
                return;
            if (c == u'{')
                copyArgument();
            else
                m_out += m_in[m_pos++];
        }
    }

    QString readUntilAny(QStringView stops)
    {
        const qsizetype start = m_pos;
        while (!atEnd() && !stops.contains(peek()))
            ++m_pos;
        return m_in.mid(start, m_pos - start);
    }

    // Expects the position on '{' and leaves it behind the matching '}' or at the end of the text.
    // Branch bodies go back through copyMessage, so nested constructs are repaired too, and an
    // inner construct's stray tokens land inside the enclosing branch.
    void copyArgument()
    {
        m_out += m_in[m_pos++]; // '{'
        const QString name = readUntilAny(u",}");
        m_out += name;
        if (atEnd() || peek() == u'}') {
            if (!atEnd())
                m_out += m_in[m_pos++];
            return;
        }
        m_out += m_in[m_pos++]; // ','
        const QString type = readUntilAny(u",}");
        m_out += type;
        const QString kind = type.trimmed();
        // Only these types have selectors to repair; the style of others, such as a number format,
        // is copied untouched up to its closing brace.
        if (kind != QLatin1String("plural") && kind != QLatin1String("select") &&
            kind != QLatin1String("selectordinal")) {
            copyBalancedRest();
            return;
        }
        if (atEnd() || peek() == u'}') {
            if (!atEnd())
                m_out += m_in[m_pos++];
            return;
        }
        m_out += m_in[m_pos++]; // ','
        // In "{n, plural, one {# row} other {# rows}?}" the "?" is followed by no '{', so it is
        // collected here and written after the construct: "… other {# rows}}?".
        QString stray;
        while (!atEnd()) {
            copySpaces();
            if (atEnd())
                break;
            if (peek() == u'}') {
                m_out += m_in[m_pos++];
                break;
            }
            const qsizetype start = m_pos;
            while (!atEnd() && isWordChar(peek()))
                ++m_pos;
            // At least one character is taken per round, otherwise the loop would stand still on a
            // character that is not part of a word.
            if (m_pos == start) // a lone ','
                ++m_pos;
            const QString token = m_in.mid(start, m_pos - start);
            const qsizetype afterToken = m_pos;
            while (!atEnd() && peek().isSpace())
                ++m_pos;
            if (peek() == u'{') {
                m_out += m_in.mid(start, m_pos - start);
                m_out += m_in[m_pos++];
                copyMessage(/*nested=*/true);
                if (!atEnd())
                    m_out += m_in[m_pos++];
            } else if (token.startsWith(QLatin1String("offset:"))) {
                m_out += m_in.mid(start, m_pos - start);
            } else {
                stray += token;
                // Steps back over the spaces skipped in the look-ahead, so that the next round
                // copies them.
                m_pos = afterToken;
            }
        }
        m_out += stray;
    }

    void copyBalancedRest()
    {
        int depth = 1;
        while (!atEnd() && depth > 0) {
            const QChar c = m_in[m_pos++];
            depth += c == u'{' ? 1 : c == u'}' ? -1 : 0;
            m_out += c;
        }
    }

    const QString& m_in;
    qsizetype m_pos = 0;
    QString m_out;
};

struct Edit {
    int32_t start;
    int32_t length;
    QString replacement;
};

// Rewrites every place where ICU would print a number argument ({n} and # in a plural
// branch) to the argument's plain-digit text, so that numbers never show locale grouping.
std::optional<QString> withPlainDigits(const QString& pattern, const MessageValues& values)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const icu::UnicodeString source = toIcu(pattern);
    const icu::MessagePattern parsed(source, &parseError, status);
    if (U_FAILURE(status))
        return std::nullopt;

    const auto isNumberArg = [&](const QString& name) {
        const auto it = values.find(name);
        return it != values.end() && it->second.isNumber();
    };
    struct Open {
        UMessagePatternArgType type;
        QString name;
        bool hasOffset;
    };
    // Stack of the arguments enclosing the current part, innermost last.
    std::vector<Open> open;
    std::vector<Edit> edits;
    const int32_t count = parsed.countParts();
    for (int32_t i = 0; i < count; ++i) {
        const icu::MessagePattern::Part& part = parsed.getPart(i);
        switch (part.getType()) {
        case UMSGPAT_PART_TYPE_ARG_START: {
            const QString name = fromIcu(parsed.getSubstring(parsed.getPart(i + 1)));
            // A plural's offset appears as a numeric part directly after the name; the number of
            // an "=1" selector comes only after its selector part and is not mistaken for it.
            const auto next = i + 2 < count ? parsed.getPartType(i + 2) : UMSGPAT_PART_TYPE_ARG_LIMIT;
            const bool hasOffset = next == UMSGPAT_PART_TYPE_ARG_INT || next == UMSGPAT_PART_TYPE_ARG_DOUBLE;
            open.push_back({part.getArgType(), name, hasOffset});
            if (part.getArgType() == UMSGPAT_ARG_TYPE_NONE && isNumberArg(name)) {
                // The limit lies just past the '}', so the whole argument is replaced: in "Rows:
                // {n}" the edit starts at 6 with length 3 and gives "Rows: {n__digits}".
                const int32_t limit = parsed.getPart(parsed.getLimitPartIndex(i)).getLimit();
                edits.push_back({part.getIndex(), limit - part.getIndex(), u'{' + digitsName(name) + u'}'});
            }
            break;
        }
        case UMSGPAT_PART_TYPE_ARG_LIMIT:
            if (!open.empty())
                open.pop_back();
            break;
        case UMSGPAT_PART_TYPE_REPLACE_NUMBER: {
            const auto plural = std::find_if(open.rbegin(), open.rend(), [](const Open& o) {
                return o.type == UMSGPAT_ARG_TYPE_PLURAL || o.type == UMSGPAT_ARG_TYPE_SELECTORDINAL;
            });
            // With an offset, # means the number minus that offset (offset:1 and 3 print 2), which
            // the digit text does not hold, so ICU keeps formatting it.
            if (plural != open.rend() && !plural->hasOffset && isNumberArg(plural->name))
                edits.push_back({part.getIndex(), part.getLength(), u'{' + digitsName(plural->name) + u'}'});
            break;
        }
        default:
            break;
        }
    }
    QString rewritten = pattern;
    // Working from the back leaves the positions of the edits still to come unchanged.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start > b.start; });
    for (const Edit& edit : edits)
        rewritten.replace(edit.start, edit.length, edit.replacement);
    return rewritten;
}

icu::Locale icuLocaleFor(const QString& code)
{
    return icu::Locale(QString(code).replace(u'-', u'_').toStdString().c_str());
}

std::optional<QString> formatWithIcu(const QString& pattern, const QString& locale,
                                     const MessageValues& values)
{
    const std::optional<QString> rewritten = withPlainDigits(pattern, values);
    if (!rewritten)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const icu::MessageFormat format(toIcu(*rewritten), icuLocaleFor(locale), parseError, status);
    if (U_FAILURE(status))
        return std::nullopt;

    // Parallel lists: names[i] belongs to arguments[i]. A number adds two entries, so n = 5000 is
    // passed as n with the number and as n__digits with "5000".
    std::vector<icu::UnicodeString> names;
    std::vector<icu::Formattable> arguments;
    for (const auto& [name, value] : values) {
        if (value.isNumber()) {
            const double number = value.number();
            // Below 9e15 a double holds whole numbers exactly, so the cast loses nothing; infinity
            // and NaN are ruled out first because casting them is undefined. MessageValue::text
            // uses the same test.
            const bool whole =
                std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 9e15;
            names.push_back(toIcu(name));
            arguments.push_back(whole ? icu::Formattable(static_cast<int64_t>(number))
                                      : icu::Formattable(number));
        }
        names.push_back(toIcu(value.isNumber() ? digitsName(name) : name));
        arguments.push_back(icu::Formattable(toIcu(value.text())));
    }
    icu::UnicodeString result;
    // n = 1 and similar report U_USING_DEFAULT_WARNING: only a failure counts.
    format.format(names.data(), arguments.data(), static_cast<int32_t>(names.size()), result, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromIcu(result);
}

// Names without a value stay as written: "{n} of {total}" with only n = 3 gives "3 of {total}".
// Matches are taken from the source text, so braces inside an inserted value are not expanded
// again.
QString fillPlainPlaceholders(const QString& text, const MessageValues& values)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\{\s*(\w+)\s*\})"));
    QString result;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(last, match.capturedStart() - last);
        const auto value = values.find(match.captured(1));
        result += value != values.end() ? value->second.text() : match.captured();
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

} // namespace

QString MessageValue::text() const
{
    if (!m_isNumber)
        return m_text;
    // Whole numbers lose their fraction, so 2.0 reads "2"; others, such as 2.5, are left to
    // formatNumber.
    if (std::isfinite(m_number) && std::trunc(m_number) == m_number && std::abs(m_number) < 9e15)
        return QString::number(static_cast<qint64>(m_number));
    return QString::fromStdString(formatNumber(m_number));
}

bool isValidMessagePattern(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    // Building the complete MessageFormat also rejects an argument type ICU does not know, which
    // parsing alone lets through.
    const icu::MessageFormat format(toIcu(text), icu::Locale::getEnglish(), parseError, status);
    return U_SUCCESS(status);
}

QStringList messageArgumentNames(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const icu::MessagePattern parsed(toIcu(repairStrayTokens(text)), &parseError, status);
    if (U_FAILURE(status))
        return {};
    QStringList names;
    // The part list is flat, so names inside plural branches are found as well.
    for (int32_t i = 0; i < parsed.countParts(); ++i) {
        const auto type = parsed.getPartType(i);
        if (type == UMSGPAT_PART_TYPE_ARG_NAME || type == UMSGPAT_PART_TYPE_ARG_NUMBER)
            names << fromIcu(parsed.getSubstring(parsed.getPart(i)));
    }
    names.sort();
    names.removeDuplicates();
    return names;
}

QString repairStrayTokens(const QString& text)
{
    return StrayTokenMover(text).run();
}

QString formatMessage(const QString& text, const QString& locale, const MessageValues& values,
                      QStringView fallback)
{
    if (auto formatted = formatWithIcu(text, locale, values))
        return *formatted;
    const QString repaired = repairStrayTokens(text);
    // An unchanged text would only fail again.
    if (repaired != text) {
        if (auto formatted = formatWithIcu(repaired, locale, values))
            return *formatted;
    }
    if (!fallback.isEmpty()) {
        // The fallback is English, so its plural branches need English rules whatever the locale.
        if (auto formatted = formatWithIcu(fallback.toString(), QStringLiteral("en"), values))
            return *formatted;
    }
    return fillPlainPlaceholders(text, values);
}

} // namespace tagsmith
