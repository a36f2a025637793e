/*
 * These are the built-in functions that label templates can call, kept in one table that pairs
 * each name with its argument limits and handler. A handler gets its arguments as a span of field
 * values plus the scope, converts them with the argument helpers, and returns either a value or a
 * field error; the first argument that fails to convert ends the call. Text results pass through
 * checkedText before they leave. Clock and print position functions read the scope, with fallbacks
 * when it holds no job or position. The end of the code prepares the job's clock value and locale.
 */
#include "fields/check_digit.h"
#include "fields/icu_formats.h"
#include "fields/template_syntax.h"

#include "core/decimal_digits.h"
#include "core/text_trim.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

namespace tagsmith {

using namespace field_syntax;

namespace {

using Args = std::span<const FieldValue>;

// Gives null when the outcome holds the other alternative, so callers test the pointer before they
// use it.
template <typename T> const T* get(const Outcome& outcome)
{
    return std::get_if<T>(&outcome);
}

// --- argument helpers -------------------------------------------------------------------

std::variant<double, FieldError> numberArg(const FieldValue& value)
{
    const Outcome n = toNumber(value);
    if (const auto* error = get<FieldError>(n))
        return *error;
    return get<FieldValue>(n)->number;
}

// A whole number within [min, max] for the function `name`.
std::variant<std::int64_t, FieldError> wholeArg(const char* name, const FieldValue& value, std::int64_t min,
                                                std::int64_t max)
{
    const auto n = numberArg(value);
    if (const auto* error = std::get_if<FieldError>(&n))
        return *error;
    const double x = std::get<double>(n);
    // NaN fails the first test because it never equals itself, and infinities fail the range
    // tests. The cast below therefore sees only whole numbers inside the limits.
    if (x != std::floor(x) || x < double(min) || x > double(max))
        return fieldError(FieldErrorId::WholeNumber)
            .with("name", name)
            .with("min", double(min))
            .with("max", double(max))
            .with("text", shortText(value));
    return std::int64_t(x);
}

// Dates and date-times pass through unchanged, including any shown text they carry. Text is
// accepted in ISO form only; other patterns have to go through fnDate.
std::variant<FieldValue, FieldError> dateArg(const FieldValue& value)
{
    switch (value.kind) {
    case FieldKind::Date:
    case FieldKind::DateTime:
        return value;
    case FieldKind::Text:
        if (auto parsed = parseIsoDate(value.text))
            return *parsed;
        return fieldError(FieldErrorId::NotADate).with("text", shortText(value));
    case FieldKind::Empty:
        return fieldError(FieldErrorId::EmptyValue);
    default:
        return fieldError(FieldErrorId::NotADate).with("text", shortText(value));
    }
}

// An explicit argument wins, then the job's locale, then "en".
std::string localeArg(Args args, std::size_t index, const FieldScope& scope)
{
    if (args.size() > index)
        return fieldText(args[index]);
    return scope.job ? scope.job->locale.toStdString() : std::string("en");
}

Outcome fromFormatted(FormattedText formatted)
{
    if (auto* error = std::get_if<FieldError>(&formatted))
        return std::move(*error);
    return checkedText(std::move(std::get<std::string>(formatted)));
}

// Byte offset after the first `count` characters of UTF-8 text.
std::size_t byteOffset(std::string_view text, std::int64_t count)
{
    // Continuation bytes have the top bits 10, so the inner loop skips them and never stops inside
    // a character. For "né" (bytes 6E C3 A9) a count of 2 gives offset 3. A count past the end
    // gives the text's size, and zero or less gives 0, so the result is always valid for substr.
    std::size_t at = 0;
    for (std::int64_t n = 0; at < text.size() && n < count; ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

// Unwraps a result into a const variable, or returns its error from the enclosing function. The
// success type must be the variant's first alternative, because std::get<0> reads it. It expands
// to several statements, so it can't be the unbraced body of an if or a loop.
#define TAGSMITH_TRY(variable, expression)                                                                   \
    auto variable##Outcome = (expression);                                                                   \
    if (auto* variable##Error = std::get_if<FieldError>(&variable##Outcome))                                 \
        return std::move(*variable##Error);                                                                  \
    const auto variable = std::get<0>(variable##Outcome)

// --- text -------------------------------------------------------------------------------

Outcome fnUpper(Args a, const FieldScope&)
{
    // The detour through QString makes the case mapping cover letters beyond ASCII, which a
    // bytewise loop over UTF-8 would not.
    return checkedText(QString::fromStdString(fieldText(a[0])).toUpper().toStdString());
}

Outcome fnLower(Args a, const FieldScope&)
{
    return checkedText(QString::fromStdString(fieldText(a[0])).toLower().toStdString());
}

Outcome fnTrim(Args a, const FieldScope&)
{
    return checkedText(std::string(trimSpace(fieldText(a[0]))));
}

Outcome fnLeft(Args a, const FieldScope&)
{
    TAGSMITH_TRY(count, wholeArg("left", a[1], 0, std::numeric_limits<int>::max()));
    const std::string text = fieldText(a[0]);
    return checkedText(text.substr(0, byteOffset(text, count)));
}

Outcome fnRight(Args a, const FieldScope&)
{
    TAGSMITH_TRY(count, wholeArg("right", a[1], 0, std::numeric_limits<int>::max()));
    const std::string text = fieldText(a[0]);
    const auto length = std::int64_t(characterCount(text));
    // Counts from the front: for "label" and 2 the length is 5, so the cut is after 3 characters
    // and leaves "el". A count above the length is clamped to offset 0 and returns the whole text.
    return checkedText(text.substr(byteOffset(text, std::max<std::int64_t>(0, length - count))));
}

Outcome fnMid(Args a, const FieldScope&)
{
    TAGSMITH_TRY(start, wholeArg("mid", a[1], 1, std::numeric_limits<int>::max()));
    TAGSMITH_TRY(count, wholeArg("mid", a[2], 0, std::numeric_limits<int>::max()));
    const std::string text = fieldText(a[0]);
    // The start is 1-based. For "label", 2, 3 this skips one byte, and the three characters taken
    // from "abel" are "abe". A start beyond the end gives an offset equal to the size, which
    // substr accepts and answers with empty text.
    const std::size_t from = byteOffset(text, start - 1);
    const std::string_view rest = std::string_view(text).substr(from);
    return checkedText(std::string(rest.substr(0, byteOffset(rest, count))));
}

Outcome fnLen(Args a, const FieldScope&)
{
    return FieldValue::ofNumber(double(characterCount(fieldText(a[0]))));
}

Outcome fnReplace(Args a, const FieldScope&)
{
    const std::string text = fieldText(a[0]);
    const std::string find = fieldText(a[1]);
    const std::string with = fieldText(a[2]);
    // An empty search text matches at every position without moving forward, so the loop below
    // would stop advancing.
    if (find.empty())
        return checkedText(text);
    std::string result;
    std::size_t at = 0;
    // The search resumes behind the match in the source text, so inserted text is never searched
    // again: replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t hit; (hit = text.find(find, at)) != std::string::npos; at = hit + find.size()) {
        result.append(text, at, hit - at).append(with);
        // A UTF-8 character takes at most four bytes, so a result above this size surely exceeds
        // the character limit. Checking inside the loop bounds the memory used by many long
        // replacements.
        if (result.size() > std::size_t(4 * kMaxResultCharacters))
            return fieldError(FieldErrorId::ResultTooLong).with("max", double(kMaxResultCharacters));
    }
    result.append(text, at);
    return checkedText(std::move(result));
}

Outcome fnPad(Args a, const FieldScope&)
{
    TAGSMITH_TRY(width, wholeArg("pad", a[1], 0, kMaxResultCharacters));
    std::string text = fieldText(a[0]);
    std::string fill = a.size() > 2 ? fieldText(a[2]) : std::string(" ");
    // Only the first character of the fill is used, so that each step of the loop adds exactly one
    // character.
    fill = fill.substr(0, byteOffset(fill, 1));
    if (fill.empty())
        fill = " ";
    const auto length = std::int64_t(characterCount(text));
    std::string padding;
    // Padding goes on the left: "7" with width 3 and fill "0" runs twice and gives "007". Text
    // already at or above the width is left whole, not cut.
    for (std::int64_t i = length; i < width; ++i)
        padding += fill;
    return checkedText(padding + text);
}

Outcome fnJoin(Args a, const FieldScope&)
{
    const std::string separator = fieldText(a[0]);
    std::string result;
    bool first = true;
    for (std::size_t i = 1; i < a.size(); ++i) {
        const std::string part = fieldText(a[i]);
        // A blank part drops its separator too, which is why `first` records whether anything was
        // written, not the index: ", " with "", "A", "B" gives "A, B". Parts that are kept go in
        // untrimmed.
        if (trimSpace(part).empty())
            continue; // no blank address lines
        if (!first)
            result += separator;
        result += part;
        first = false;
        if (result.size() > std::size_t(4 * kMaxResultCharacters))
            break;
    }
    return checkedText(std::move(result));
}

// --- numbers ----------------------------------------------------------------------------

Outcome fnNum(Args a, const FieldScope&)
{
    return toNumber(a[0]);
}

// Rounds the shortest decimal form of x (what the label would print) to `digits` places,
// halves away from zero: 2.675 rounds to 2.68 although the double is a hair below it.
double roundShortest(double x, int digits)
{
    // Zero has no leading significant digit and infinities and NaN have no digits at all, so the
    // digit arithmetic below can't handle them.
    if (x == 0 || !std::isfinite(x))
        return x;
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(x), std::chars_format::scientific);
    if (ec != std::errc())
        return x;
    const std::string_view scientific(buffer, std::size_t(end - buffer));
    const std::size_t e = scientific.find('e');
    std::string mantissa;
    for (const char c : scientific.substr(0, e))
        if (c != '.')
            mantissa += c;
    int exponent = 0;
    // std::from_chars accepts a minus but not a plus sign, so a '+' in the exponent has to be
    // skipped.
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'),
                    scientific.data() + scientific.size(), exponent);
    // x = 0.mantissa * 10^(exponent + 1); keep this many leading digits.
    const int keep = exponent + 1 + digits;
    // For 2.675 and 2 digits the mantissa is 2675 and the exponent 0, so keep is 3 and 0.268e1
    // results. Negative digits work the same way: 1250 with -2 has mantissa 125 and exponent 3,
    // keeps 2 digits and gives 1300. With nothing to drop, x is returned untouched.
    if (keep >= int(mantissa.size()))
        return x;
    // Here x is less than a tenth of the rounding unit. A keep of exactly 0 must go on, since 0.7
    // rounded to 0 places still becomes 1.
    if (keep < 0)
        return 0;
    std::string kept = mantissa;
    int scale = exponent + 1;
    roundDecimalDigits(kept, scale, keep);
    if (kept.empty())
        return 0;
    const std::string text = "0." + kept + "e" + std::to_string(scale);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return x < 0 ? -rounded : rounded;
}

Outcome fnRound(Args a, const FieldScope&)
{
    TAGSMITH_TRY(x, numberArg(a[0]));
    std::int64_t digits = 0;
    if (a.size() > 1) {
        TAGSMITH_TRY(d, wholeArg("round", a[1], -20, 20));
        digits = d;
    }
    return checkedNumber(roundShortest(x, int(digits)));
}

Outcome fnFloor(Args a, const FieldScope&)
{
    TAGSMITH_TRY(x, numberArg(a[0]));
    return checkedNumber(std::floor(x));
}

Outcome fnCeil(Args a, const FieldScope&)
{
    TAGSMITH_TRY(x, numberArg(a[0]));
    return checkedNumber(std::ceil(x));
}

Outcome fnAbs(Args a, const FieldScope&)
{
    TAGSMITH_TRY(x, numberArg(a[0]));
    return checkedNumber(std::abs(x));
}

// The first argument seeds the result, so all-negative or all-positive lists work despite the
// initial 0. The table requires at least one argument.
template <bool Smallest> Outcome fnExtreme(Args a, const FieldScope&)
{
    double best = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        TAGSMITH_TRY(x, numberArg(a[i]));
        if (i == 0 || (Smallest ? x < best : x > best))
            best = x;
    }
    return FieldValue::ofNumber(best);
}

// --- formatting -------------------------------------------------------------------------

Outcome fnFmt(Args a, const FieldScope& scope)
{
    TAGSMITH_TRY(x, numberArg(a[0]));
    return fromFormatted(formatNumberPattern(x, fieldText(a[1]), localeArg(a, 2, scope)));
}

Outcome fnMoney(Args a, const FieldScope& scope)
{
    TAGSMITH_TRY(x, numberArg(a[0]));
    return fromFormatted(formatMoney(x, fieldText(a[1]), localeArg(a, 2, scope)));
}

// --- dates ------------------------------------------------------------------------------

Outcome fnDate(Args a, const FieldScope& scope)
{
    // A pattern only matters for text. A value that is already a date ignores it, and a single
    // text argument must be in ISO form.
    if (a.size() < 2 || a[0].kind != FieldKind::Text) {
        TAGSMITH_TRY(date, dateArg(a[0]));
        FieldValue plain = date; // a date as such, not as its cell showed it
        plain.shown = false;
        plain.text.clear();
        return plain;
    }
    // Rewraps whichever alternative the parser returned as an Outcome.
    return std::visit([](auto&& v) -> Outcome { return v; },
                      parseDatePattern(a[0].text, fieldText(a[1]), localeArg(a, 2, scope)));
}

// The day serial of a spreadsheet in its 1900 system: day 1 is 1 January 1900, day 60 the
// 29 February 1900 that never was (kept so that later serials match the spreadsheet's).
Outcome fnExcelDate(Args a, const FieldScope&)
{
    TAGSMITH_TRY(serial, numberArg(a[0]));
    // Must come before the offset is chosen below, as no real day corresponds to these serials.
    if (serial >= 60 && serial < 61)
        return fieldError(FieldErrorId::CellFebruary29);
    // The limit ends just under a millisecond before the next midnight, so rounding to
    // milliseconds can't spill into the year 10000.
    if (serial < 1 || serial > 2958465.99999999) // 9999-12-31
        return fieldError(FieldErrorId::NotADate).with("text", formatNumber(serial));
    // The offset changes at the nonexistent day: serial 59 gives -25509, 28 February 1900, and
    // serial 61 gives -25508, 1 March 1900. Serial 25569 gives 0. A whole serial becomes a date,
    // while 25569.5 becomes a date-time at noon.
    const double fromEpoch = serial - (serial < 60 ? 25568 : 25569); // to days since 1970-01-01
    const double day = std::floor(fromEpoch);
    if (day == fromEpoch)
        return FieldValue::ofDate(std::int64_t(day));
    return FieldValue::ofDateTime(std::llround(fromEpoch * double(kMillisecondsPerDay)));
}

// With a job, repeated calls return the same stored moment; without one, each call builds a new
// job.
FieldValue nowOf(const FieldScope& scope)
{
    if (scope.job)
        return FieldValue::ofDateTime(scope.job->now);
    return FieldValue::ofDateTime(makeFieldJob().now);
}

Outcome fnToday(Args, const FieldScope& scope)
{
    return FieldValue::ofDate(dayOf(nowOf(scope).instant));
}

Outcome fnNow(Args, const FieldScope& scope)
{
    return nowOf(scope);
}

Outcome fnAddDays(Args a, const FieldScope&)
{
    TAGSMITH_TRY(date, dateArg(a[0]));
    TAGSMITH_TRY(days, numberArg(a[1]));
    FieldValue shifted = date;
    // Bounding the shift first keeps the integer conversions below well inside 64 bits.
    if (std::abs(days) > 4e6)
        return fieldError(FieldErrorId::DateOutOfRange);
    // A Date counts days in `instant` and a DateTime counts milliseconds. Whole days added to a
    // Date keep it a Date; a fraction turns it into a DateTime, so adding 1.5 days lands on noon
    // of the next day.
    if (date.kind == FieldKind::Date && days == std::floor(days))
        shifted.instant += std::int64_t(days);
    else
        shifted = FieldValue::ofDateTime(
            (date.kind == FieldKind::Date ? date.instant * kMillisecondsPerDay : date.instant) +
            std::llround(days * double(kMillisecondsPerDay)));
    const std::int64_t day = shifted.kind == FieldKind::Date ? shifted.instant : dayOf(shifted.instant);
    if (!isDayInRange(day))
        return fieldError(FieldErrorId::DateOutOfRange);
    // The copy may still carry the text of the original date, which would no longer match the
    // shifted one.
    shifted.shown = false;
    shifted.text.clear();
    return shifted;
}

// One month after 31 January is the last day of February.
Outcome fnAddMonths(Args a, const FieldScope&)
{
    TAGSMITH_TRY(date, dateArg(a[0]));
    TAGSMITH_TRY(months, wholeArg("add_months", a[1], -120000, 120000));
    const std::int64_t day = date.kind == FieldKind::Date ? date.instant : dayOf(date.instant);
    const CivilDate civil = civilFromDays(day);
    // Months are counted from year 0. For 31 January 2024 plus one month the total is 24289, which
    // splits into year 2024 and month 2, and the day is then cut from 31 to 29.
    const std::int64_t total = std::int64_t(civil.year) * 12 + (civil.month - 1) + months;
    // Integer division truncates towards zero, so negative totals need this form to round down: -1
    // gives year -1 and month 12.
    const std::int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
    const int month = int(total - year * 12) + 1;
    if (year < 1 || year > 9999)
        return fieldError(FieldErrorId::DateOutOfRange);
    const std::int64_t moved =
        daysFromCivil(int(year), month, std::min(civil.day, daysInMonth(int(year), month)));
    if (date.kind == FieldKind::Date)
        return FieldValue::ofDate(moved);
    // Adds back the milliseconds since midnight, so the time of day survives the move.
    return FieldValue::ofDateTime(moved * kMillisecondsPerDay + (date.instant - day * kMillisecondsPerDay));
}

Outcome fnFmtDate(Args a, const FieldScope& scope)
{
    TAGSMITH_TRY(date, dateArg(a[0]));
    return fromFormatted(formatDatePattern(date, fieldText(a[1]), localeArg(a, 2, scope)));
}

// --- codes ------------------------------------------------------------------------------

Outcome fnCheckDigit(Args a, const FieldScope&)
{
    std::string scheme = fieldText(a[1]);
    // Only ASCII letters are folded, so the result doesn't depend on the system locale. The scheme
    // isn't trimmed, unlike the digits below.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    if (scheme != "gs1")
        return fieldError(FieldErrorId::CheckDigitScheme).with("text", shortText(a[1]));
    const auto digit = gs1CheckDigit(trimSpace(fieldText(a[0])));
    if (!digit)
        return fieldError(FieldErrorId::CheckDigitDigits).with("text", shortText(a[0]));
    return FieldValue::ofText(std::string(1, *digit));
}

// --- print position ---------------------------------------------------------------------

const LabelPosition& positionOf(const FieldScope& scope)
{
    // Static because a reference to it is returned; it stands in when the scope has no position.
    static const LabelPosition first;
    return scope.position ? *scope.position : first;
}

template <std::int64_t LabelPosition::*Member> Outcome fnPosition(Args, const FieldScope& scope)
{
    return FieldValue::ofNumber(double(positionOf(scope).*Member));
}

#undef TAGSMITH_TRY

// Each row gives the name, the fewest and most arguments (-1 for no upper limit) and the handler.
// Handlers index their arguments up to the minimum without checking, so a minimum set too low
// would read past the span. Names must be lower case, because findFunction folds only the name it
// is given. The first flag is set on the print position functions, the second on today and now.
constexpr FunctionInfo kFunctions[] = {
    {"upper", 1, 1, fnUpper},
    {"lower", 1, 1, fnLower},
    {"trim", 1, 1, fnTrim},
    {"left", 2, 2, fnLeft},
    {"right", 2, 2, fnRight},
    {"mid", 3, 3, fnMid},
    {"len", 1, 1, fnLen},
    {"replace", 3, 3, fnReplace},
    {"pad", 2, 3, fnPad},
    {"join", 2, -1, fnJoin},
    {"num", 1, 1, fnNum},
    {"round", 1, 2, fnRound},
    {"floor", 1, 1, fnFloor},
    {"ceil", 1, 1, fnCeil},
    {"abs", 1, 1, fnAbs},
    {"min", 1, -1, fnExtreme<true>},
    {"max", 1, -1, fnExtreme<false>},
    {"fmt", 2, 3, fnFmt},
    {"money", 2, 3, fnMoney},
    {"date", 1, 3, fnDate},
    {"excel_date", 1, 1, fnExcelDate},
    {"today", 0, 0, fnToday, false, true},
    {"now", 0, 0, fnNow, false, true},
    {"add_days", 2, 2, fnAddDays},
    {"add_months", 2, 2, fnAddMonths},
    {"fmt_date", 2, 3, fnFmtDate},
    {"checkdigit", 2, 2, fnCheckDigit},
    {"row", 0, 0, fnPosition<&LabelPosition::row>, true},
    {"copy", 0, 0, fnPosition<&LabelPosition::copy>, true},
    {"copies", 0, 0, fnPosition<&LabelPosition::copies>, true},
    {"page", 0, 0, fnPosition<&LabelPosition::page>, true},
    {"pages", 0, 0, fnPosition<&LabelPosition::pages>, true},
    {"slot", 0, 0, fnPosition<&LabelPosition::slot>, true},
};

} // namespace

namespace field_syntax {

// ASCII case is ignored, so "UPPER" finds "upper". The pointer refers to the static table and
// stays valid; an unknown name gives null, as do "if", "default" and "serial", which have no row.
const FunctionInfo* findFunction(std::string_view name)
{
    for (const auto& function : kFunctions) {
        const std::string_view known = function.name;
        if (known.size() == name.size() &&
            std::equal(known.begin(), known.end(), name.begin(),
                       [](char k, char n) { return k == (n >= 'A' && n <= 'Z' ? char(n + 32) : n); }))
            return &function;
    }
    return nullptr;
}

std::vector<std::string> functionNames()
{
    // These three have no table row and must be listed by hand to appear among the names.
    std::vector<std::string> names{"if", "default", "serial"};
    for (const auto& function : kFunctions)
        names.emplace_back(function.name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace field_syntax

std::vector<std::string> fieldFunctionNames()
{
    return functionNames();
}

// Stores the local wall clock reading as if it were UTC, so later day and time arithmetic needs no
// time zone: 06:00 local time on 2 January 1970 becomes 108000000. An invalid `now` means the
// current time, and an empty locale means "en".
FieldJob makeFieldJob(const QDateTime& now, const QString& locale)
{
    const QDateTime local = (now.isValid() ? now : QDateTime::currentDateTime()).toLocalTime();
    const QDate date = local.date();
    FieldJob job;
    job.now = daysFromCivil(date.year(), date.month(), date.day()) * kMillisecondsPerDay +
              local.time().msecsSinceStartOfDay();
    job.locale = locale.isEmpty() ? QStringLiteral("en") : locale;
    return job;
}

std::optional<QDateTime> parseNowOption(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Ten characters is the length of a plain ISO date, which stands for local midnight. Text of
    // this length that isn't a valid date is rejected without trying the date-time forms.
    if (trimmed.size() == 10) {
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        return QDateTime(date, QTime(0, 0));
    }
    QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    // A moment written with a UTC offset is converted, so callers get local time either way.
    return moment.toLocalTime();
}

} // namespace tagsmith
