/*
 * Reads a spreadsheet number format code and turns stored numbers and date serials into cells that
 * keep the value beside the text a spreadsheet would show. The constructor does the parsing once:
 * the code is split at its semicolons, conditions are taken out, and what remains of each section
 * becomes tokens plus a few flags. After that cell() picks a section by condition or sign and
 * hands its tokens to renderNumber or renderDate. dateCell() turns ISO text into a serial first
 * and then goes the same way, so both give the same kind of cell.
 */
#include "data/number_formats.h"

#include "core/json.h"
#include "data/number_format_parts.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace tagsmith {

using namespace number_format;

namespace {

constexpr std::int64_t kDayMs = 86'400'000;
// Days from 1899-12-30 (the base the 1900 system's serials from day 61 on count from) to 1970-01-01.
constexpr std::int64_t kSerialOf1970 = 25569;
constexpr std::int64_t kDays1904 = 1462; // the 1904 system's day 0 is the 1900 system's day 1462

// Compares without regard to ASCII case. The length test comes first, so a word that would run
// past the end is a plain mismatch and no index leaves the text.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (at + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[at + i]) != lower(word[i]))
            return false;
    return true;
}

// --- sections -----------------------------------------------------------------------------

struct Condition {
    std::string op; // <, <=, >, >=, =, <>
    double value = 0;
    bool holds(double x) const
    {
        return op == "<"    ? x < value
               : op == "<=" ? x <= value
               : op == ">"  ? x > value
               : op == ">=" ? x >= value
               : op == "<>" ? x != value
                            : x == value;
    }
};

// One section as written, its condition taken out of the code. Other bracketed tags stay in the
// code for tokenize to read.
struct RawSection {
    std::string code;
    std::optional<Condition> condition;
};

// Skips what `code` holds at `at` as one unit: a quoted text, an escaped character, a
// bracketed tag, a spacing or fill character pair. Gives the index after it.
std::size_t skipUnit(std::string_view code, std::size_t at)
{
    const char c = code[at];
    // A quote or bracket that is not closed takes the rest of the code as its unit. The result is
    // greater than `at` in every branch, which is what lets the loops that call this end.
    if (c == '"') {
        const auto close = code.find('"', at + 1);
        return close == std::string_view::npos ? code.size() : close + 1;
    }
    if (c == '[') {
        const auto close = code.find(']', at + 1);
        return close == std::string_view::npos ? code.size() : close + 1;
    }
    if ((c == '\\' || c == '_' || c == '*') && at + 1 < code.size()) {
        // The character after the escape may be several UTF-8 bytes. Continuation bytes have the
        // form 10xxxxxx, so they are taken along and the character is not cut in two.
        std::size_t next = at + 2;
        while (next < code.size() && (static_cast<unsigned char>(code[next]) & 0xC0) == 0x80)
            ++next;
        return next;
    }
    return at + 1;
}

// Gives at least one section, even for an empty code, and the constructor and sectionFor rely on
// that. Going unit by unit keeps a semicolon inside quotes or after a backslash from starting a
// new section.
std::vector<RawSection> splitSections(std::string_view code)
{
    std::vector<RawSection> sections(1);
    for (std::size_t at = 0; at < code.size();) {
        if (code[at] == ';') {
            sections.emplace_back();
            ++at;
            continue;
        }
        const std::size_t next = skipUnit(code, at);
        const std::string_view unit = code.substr(at, next - at);
        // A condition such as [>=100] chooses the section; a colour is only a colour.
        if (unit.size() > 2 && unit.front() == '[' &&
            std::string_view("<>=").find(unit[1]) != std::string_view::npos) {
            // For [>=100] the inner text is ">=100": two operator characters, then the value 100.
            // For [<5] the second character is no operator, so the length stays 1.
            std::string_view inner = unit.substr(1, unit.size() - 2);
            std::size_t opLength = 1;
            if (inner.size() > 1 && std::string_view("<>=").find(inner[1]) != std::string_view::npos)
                opLength = 2;
            Condition condition{std::string(inner.substr(0, opLength)), 0};
            condition.value = std::atof(std::string(inner.substr(opLength)).c_str());
            sections.back().condition = condition;
        } else {
            sections.back().code += unit;
        }
        at = next;
    }
    return sections;
}

// Decides whether a section is read as a date at all, before tokenize runs, since the same
// characters mean different things in the two readings.
bool sectionShowsDate(std::string_view code)
{
    for (std::size_t at = 0; at < code.size();) {
        const char c = lower(code[at]);
        if (code[at] == '[') {
            // [h], [mm], [ss]: elapsed time.
            const std::size_t next = skipUnit(code, at);
            const std::string_view inner = code.substr(at + 1, next - at - 2);
            if (!inner.empty() && std::string_view("hms").find(lower(inner[0])) != std::string_view::npos)
                return true;
            at = next;
            continue;
        }
        // Letters in literal text must not count: 0 "days" is a number format although it holds d,
        // y and s.
        if (code[at] == '"' || code[at] == '\\' || code[at] == '_' || code[at] == '*') {
            at = skipUnit(code, at);
            continue;
        }
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 's')
            return true;
        ++at;
    }
    return false;
}

// `date` decides the reading: letters such as d and h are codes in a date section and plain text
// in a number section, while 0, # and the comma are placeholders and separators in a number
// section alone.
std::vector<Token> tokenize(std::string_view code, bool date)
{
    std::vector<Token> tokens;
    // Joins neighbouring literals into one token. Ordinary characters arrive one byte at a time,
    // so this also puts a multi-byte UTF-8 character together again.
    const auto literal = [&](std::string text) {
        if (!tokens.empty() && tokens.back().kind == Kind::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({Kind::Literal, std::move(text)});
    };
    for (std::size_t at = 0; at < code.size();) {
        const char c = code[at];
        const std::size_t next = skipUnit(code, at);
        if (c == '"') {
            // A closed text loses both quotes. An unclosed one has no closing quote to drop, so
            // one is added back to the length: for "abc without its end, 4 - 2 + 1 = 3 characters.
            literal(std::string(
                code.substr(at + 1, next - at - 2 + (next == code.size() && code.back() != '"'))));
        } else if (c == '\\') {
            literal(std::string(code.substr(at + 1, next - at - 1)));
        } else if (c == '_') {
            // Stands for a gap as wide as the character that follows it. One space takes its
            // place, and that character is skipped with the unit.
            literal(" ");
        } else if (c == '*') {
            // a fill character repeats to the cell's width: nothing on a label
        } else if (c == '[') {
            const std::string_view inner = code.substr(at + 1, next - at - 2);
            // A currency tag shows what lies between the dollar sign and the dash: [$€-407] gives
            // €. Without a dash, everything after the dollar sign is shown.
            if (!inner.empty() && inner[0] == '$') {
                const auto dash = inner.find('-');
                literal(std::string(
                    inner.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1)));
            } else if (!inner.empty() &&
                       std::string_view("hHmMsS").find(inner[0]) != std::string_view::npos) {
                // Reduced to one lower-case letter because renderDate compares with exactly "[h]",
                // "[m]" and "[s]"; [HH] becomes [h].
                tokens.push_back({Kind::Date, "[" + std::string(1, lower(inner[0])) + "]"});
            }
        } else if (date && (startsWithNoCase(code, at, "AM/PM") || startsWithNoCase(code, at, "A/P"))) {
            // The marker is taken whole, otherwise its M would be read as a month or minute code.
            // Its case is kept, since renderDate writes the marker in the case of its first
            // letter.
            const std::size_t length = startsWithNoCase(code, at, "AM/PM") ? 5 : 3;
            tokens.push_back({Kind::Date, std::string(code.substr(at, length))});
            at += length;
            continue;
        } else if (date && std::string_view("yYmMdDhHsS").find(c) != std::string_view::npos) {
            // A run of one letter is one code whatever its case, so YYYY becomes "yyyy";
            // renderDate chooses the form by the length of the run.
            std::size_t end = at;
            while (end < code.size() && lower(code[end]) == lower(c))
                ++end;
            tokens.push_back({Kind::Date, std::string(end - at, lower(c))});
            at = end;
            continue;
        } else if (date && c == '.' && at + 1 < code.size() && code[at + 1] == '0') {
            // The token keeps its point, so ".00" has length 3 for two decimals of a second. Both
            // timeResolutionMs and renderDate count on that extra character.
            std::size_t end = at + 1;
            while (end < code.size() && code[end] == '0')
                ++end;
            tokens.push_back({Kind::Date, std::string(code.substr(at, end - at))});
            at = end;
            continue;
        } else if (!date && (c == '0' || c == '#' || c == '?')) {
            tokens.push_back({c == '0' ? Kind::Zero : c == '#' ? Kind::Hash : Kind::Question, {}});
        } else if (!date && c == '.') {
            tokens.push_back({Kind::Point, {}});
        } else if (!date && c == ',') {
            tokens.push_back({Kind::Comma, {}});
        } else if (!date && c == '%') {
            // Two tokens for one sign: Percent makes renderNumber multiply by 100, and the literal
            // shows the sign at its place. 0.5 under 0% becomes 50%.
            tokens.push_back({Kind::Percent, {}});
            literal("%");
        } else if (!date && (c == 'E' || c == 'e') && at + 1 < code.size() &&
                   (code[at + 1] == '+' || code[at + 1] == '-')) {
            // An E without a sign after it is ordinary text. The zeros that follow are tokenized
            // as usual, and renderNumber counts them as the least number of exponent digits.
            tokens.push_back({Kind::Exponent, std::string(1, code[at + 1])});
            at += 2;
            continue;
        } else if (!date && c == '/') {
            tokens.push_back({Kind::Slash, {}});
        } else if (c == '@') {
            // the text of a text cell: numbers do not show it
        } else {
            literal(std::string(code.substr(at, next - at)));
        }
        at = next;
    }
    return tokens;
}

// The step to which cell() rounds a time before showing it: 100 ms for ".0", 10 for ".00", 1 for
// three or more zeros, and a full second without decimals.
std::int64_t timeResolutionMs(const std::vector<Token>& tokens)
{
    for (const auto& t : tokens)
        if (t.kind == Kind::Date && t.text[0] == '.')
            return t.text.size() >= 4 ? 1 : t.text.size() == 3 ? 10 : 100;
    return 1000;
}

// Removes the outer spaces that "_" and unused "?" places leave for alignment in a column. A text
// of nothing but spaces becomes empty.
std::string trimmedSpaces(std::string text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Stays a bare number when the format adds nothing to what formatNumber writes; otherwise the cell
// carries both the number and its shown text.
CellValue shownNumber(double value, std::string shown)
{
    if (shown == formatNumber(value))
        return value;
    TypedCell cell;
    cell.kind = TypedCell::Kind::Number;
    cell.number = value;
    cell.shown = std::move(shown);
    return std::make_shared<const TypedCell>(std::move(cell));
}

// An empty code counts as General. The length test keeps a longer code that merely begins with the
// word from matching.
bool isGeneralCode(std::string_view code)
{
    return code.empty() || (code.size() == 7 && startsWithNoCase(code, 0, "general"));
}

// LibreOffice's boolean format, "TRUE";"TRUE";"FALSE": it has no boolean cells, and keeps
// TRUE and FALSE as numbers under this format when it writes a workbook.
bool isBooleanFormat(const std::vector<RawSection>& sections)
{
    const auto literal = [](const RawSection& section, std::string_view word) {
        return !section.condition && section.code.size() == word.size() + 2 && section.code.front() == '"' &&
               section.code.back() == '"' && startsWithNoCase(section.code, 1, word);
    };
    return sections.size() == 3 && literal(sections[0], "TRUE") && literal(sections[1], "TRUE") &&
           literal(sections[2], "FALSE");
}

// "m" and "mm" may mean minutes, so they do not count here; from "mmm" on it is a month name. Thus
// h:mm shows no day, while mmm-yy does.
bool showsDay(const std::vector<Token>& tokens)
{
    return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == Kind::Date &&
               (t.text[0] == 'y' || t.text[0] == 'd' || (t.text[0] == 'm' && t.text.size() >= 3));
    });
}

// Days since 1970-01-01 of a serial's day in the workbook's date system.
std::int64_t daysSince1970(double day, bool date1904)
{
    // Day 0 of the 1904 system gives 0 + 1462 - 25569 = -24107, which is 1904-01-01. In the 1900
    // system day 1 gives 1 - 25569 + 1 = -25567, which is 1900-01-01.
    std::int64_t days = std::int64_t(day) + (date1904 ? kDays1904 : 0) - kSerialOf1970;
    if (!date1904 && day < 60)
        days += 1; // before the 29 February 1900 that the 1900 system counts
    return days;
}

} // namespace

struct NumberFormat::Section {
    std::optional<Condition> condition;
    bool general = false;
    bool date = false;
    bool day = false; // shows a year, a month or a day, not only a time
    std::int64_t resolutionMs = 1000;
    std::vector<Token> tokens;
};

NumberFormat::NumberFormat(std::string_view code)
{
    const std::vector<RawSection> raws = splitSections(code);
    m_boolean = isBooleanFormat(raws);
    for (const auto& raw : raws) {
        Section section;
        section.condition = raw.condition;
        section.general = isGeneralCode(raw.code);
        section.date = !section.general && sectionShowsDate(raw.code);
        // The order matters: tokenize needs the date flag, and the day flag and the time
        // resolution are read from its tokens.
        section.tokens = tokenize(raw.code, section.date);
        section.day = section.date && showsDay(section.tokens);
        section.resolutionMs = timeResolutionMs(section.tokens);
        m_date = m_date || section.date;
        m_sections.push_back(std::move(section));
    }
    m_general = m_sections.size() == 1 && m_sections[0].general;
}

// Section is a complete type from its definition above on, and destroying or moving the stored
// sections needs that, so these are defaulted here.
NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;
NumberFormat& NumberFormat::operator=(NumberFormat&&) noexcept = default;

// The reference points into m_sections, and cell() compares its address with the first section's
// to learn whether another one was chosen.
const NumberFormat::Section& NumberFormat::sectionFor(double value) const
{
    const bool conditional = std::any_of(m_sections.begin(), m_sections.end(),
                                         [](const Section& s) { return s.condition.has_value(); });
    // With conditions the order of the sections decides, not the sign. Under [>=100]0;[<0]0.0;0.00
    // the value 150 takes the first, -5 the second and 7 the third. If nothing matches, the last
    // is used.
    if (conditional) {
        for (const auto& section : m_sections)
            if (!section.condition || section.condition->holds(value))
                return section;
        return m_sections.back();
    }
    if (value < 0 && m_sections.size() >= 2)
        return m_sections[1];
    if (value == 0 && m_sections.size() >= 3)
        return m_sections[2];
    return m_sections[0];
}

CellValue NumberFormat::cell(double value, bool date1904) const
{
    if (m_general || !std::isfinite(value))
        return value;
    if (m_boolean)
        return value != 0;
    const Section& section = sectionFor(value);
    // A later section gets no automatic minus sign, hence the absolute value: -5 under
    // 0.00;General is shown from 5.
    if (section.general)
        return shownNumber(value, formatNumber(&section == &m_sections[0] ? value : std::abs(value)));
    if (!section.date) {
        // A section of its own for negative numbers shows its own sign (or brackets).
        const bool ownSign = &section != &m_sections[0] || (section.condition && m_sections.size() > 1);
        // The renderer gets the magnitude, and the sign is added below where the section has none
        // of its own. So -5 becomes (5) under #,##0_);(#,##0), but -2.5 becomes -2.50 under 0.00.
        const auto number = renderNumber(section.tokens, std::abs(value));
        if (!number)
            return value;
        std::string text = trimmedSpaces(*number);
        // A negative number whose shown digits are all zero gets no minus: -0.001 under 0.00 shows
        // 0.00.
        const bool roundsToZero = text.find_first_of("123456789") == std::string::npos;
        if (value < 0 && !ownSign && !roundsToZero)
            text = "-" + text;
        return shownNumber(value, std::move(text));
    }
    if (value < 0 || value >= 2958466) // before day 0 or after 9999-12-31: the spreadsheet shows ####
        return value;
    const double day = std::floor(value);
    // Serial 60 is the 29 February 1900 that the calendar lacks, so no date can be given for it. A
    // section that shows a time alone goes on, as it does for day 0: 0.5 under h:mm is 12:00.
    if (!date1904 && day == 60 && section.day) {
        TypedCell cell;
        cell.kind = TypedCell::Kind::Error;
        cell.error = "february-29-1900";
        cell.shown = "#VALUE!";
        return std::make_shared<const TypedCell>(std::move(cell));
    }
    if (section.day && day < (date1904 ? 0 : 1)) // "day 0 of January 1900"
        return value;
    const std::int64_t days = daysSince1970(day, date1904);
    // The time is shown rounded to what the section shows of it, the next day's midnight included.
    std::int64_t shownMs =
        std::llround((value - day) * double(kDayMs) / double(section.resolutionMs)) * section.resolutionMs;
    std::int64_t shownDay = days;
    // Rounding can reach midnight: 0.999999 of a day is 86399.91 seconds, which rounds to 86400.
    // Without the carry the hour would show as 24 on the old day.
    if (shownMs >= kDayMs) {
        shownMs -= kDayMs;
        ++shownDay;
    }
    TypedCell cell;
    // The unrounded serial goes along for the elapsed codes, which count from zero rather than
    // within the day: 1.5 under [h]:mm shows 36:00.
    cell.shown = trimmedSpaces(renderDate(section.tokens, value, Moment{shownDay, shownMs}));
    // The stored instant is rounded to the millisecond, not to what the section shows. It counts
    // days since 1970 for a Date and milliseconds for a DateTime: 45292 gives 19723, and 45292.5
    // gives 19723 * 86400000 + 43200000.
    const std::int64_t ms = std::llround((value - day) * double(kDayMs));
    cell.kind = ms == 0 ? TypedCell::Kind::Date : TypedCell::Kind::DateTime;
    cell.instant = ms == 0 ? days : days * kDayMs + ms;
    return std::make_shared<const TypedCell>(std::move(cell));
}

CellValue NumberFormat::dateCell(const std::string& isoText) const
{
    const QDateTime moment = QDateTime::fromString(QString::fromStdString(isoText), Qt::ISODateWithMs);
    // Text that is no ISO date is kept as a text cell.
    if (!moment.isValid())
        return isoText;
    const double serial = double(QDate(1899, 12, 30).daysTo(moment.date())) +
                          double(moment.time().msecsSinceStartOfDay()) / double(kDayMs);
    // The 1900 system counts a 29 February 1900 that never was: serials before March 1900 are one lower.
    const double stored = serial < 61 ? serial - 1 : serial;
    // The serial was built in the 1900 system, so cell() is told so whatever system the workbook
    // uses.
    if (m_date)
        return cell(stored, false);
    // A date cell shows as a date even under a number format.
    return NumberFormat(moment.time().msecsSinceStartOfDay() == 0 ? "yyyy-mm-dd" : "yyyy-mm-dd hh:mm:ss")
        .cell(stored, false);
}

// Ids without an entry here, such as 23 to 36, give nullopt, so a caller can tell them from
// General, which is id 0.
std::optional<std::string> builtinNumberFormat(int id)
{
    switch (id) {
    case 0:
        return "General";
    case 1:
        return "0";
    case 2:
        return "0.00";
    case 3:
        return "#,##0";
    case 4:
        return "#,##0.00";
    case 5:
        return "$#,##0_);($#,##0)";
    case 6:
        return "$#,##0_);[Red]($#,##0)";
    case 7:
        return "$#,##0.00_);($#,##0.00)";
    case 8:
        return "$#,##0.00_);[Red]($#,##0.00)";
    case 9:
        return "0%";
    case 10:
        return "0.00%";
    case 11:
        return "0.00E+00";
    case 12:
        return "# ?/?";
    case 13:
        return "# ?\?/??";
    case 14:
        return "m/d/yyyy";
    case 15:
        return "d-mmm-yy";
    case 16:
        return "d-mmm";
    case 17:
        return "mmm-yy";
    case 18:
        return "h:mm AM/PM";
    case 19:
        return "h:mm:ss AM/PM";
    case 20:
        return "h:mm";
    case 21:
        return "h:mm:ss";
    case 22:
        return "m/d/yyyy h:mm";
    case 37:
        return "#,##0_);(#,##0)";
    case 38:
        return "#,##0_);[Red](#,##0)";
    case 39:
        return "#,##0.00_);(#,##0.00)";
    case 40:
        return "#,##0.00_);[Red](#,##0.00)";
    case 41:
        // The fill "* " adds nothing and each "_(" or "_)" becomes a space that cell() trims, so
        // 1234 shows 1,234 and 0 shows the dash of the third section.
        return "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)";
    case 42:
        return "_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)";
    case 43:
        return "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)";
    case 44:
        return "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)";
    case 45:
        return "mm:ss";
    case 46:
        return "[h]:mm:ss";
    case 47:
        return "mm:ss.0";
    case 48:
        // Three integer places with a leading # make renderNumber use exponents in steps of 3:
        // 12345 shows 12.3E+3.
        return "##0.0E+0";
    case 49:
        return "@";
    default:
        return std::nullopt;
    }
}

// One date section is enough. Conditions are already gone from the code that splitSections gives,
// and no tokens are built.
bool isDateFormat(std::string_view code)
{
    for (const auto& section : splitSections(code))
        if (sectionShowsDate(section.code))
            return true;
    return false;
}

} // namespace tagsmith
