/*
 * Formats numbers, amounts and dates with ICU and reads dates back by a pattern. Each public
 * formatting or parsing function asks a per-thread cache for a formatter made for its language and
 * its pattern or currency, builds it on a miss, and then applies it. A number formatter that
 * cannot be built is stored with its error, so the same bad pattern gives the same answer on a
 * hit; a date formatter that fails is a null pointer, and the error travels beside it. Dates go
 * through ICU as milliseconds in GMT.
 */
#include "fields/icu_formats.h"

#include "core/recent_values.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>
#include <memory>

namespace tagsmith {

namespace {

std::string toUtf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::UnicodeString fromUtf8(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

// Accepts "de_DE" by turning it into "de-DE", and reads an empty tag as "en". A tag that ICU
// parses but that names no language gives nothing.
std::optional<icu::Locale> localeOf(std::string_view tag)
{
    std::string bcp47(tag);
    for (char& c : bcp47)
        if (c == '_')
            c = '-';
    if (bcp47.empty())
        bcp47 = "en";
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(bcp47, status);
    if (U_FAILURE(status) || locale.isBogus() || std::string_view(locale.getLanguage()).empty())
        return std::nullopt;
    return locale;
}

std::string cacheKey(std::string_view a, std::string_view b)
{
    std::string key(a);
    // The zero byte keeps the two halves apart; without it "ab" with "c" and "a" with "bc" would
    // share a key.
    key += '\0';
    key += b;
    return key;
}

// Holds either an error or a usable formatter. The pointer aims into `decimal` or at `own`, so an
// object must stay where it was built; the caches therefore hold shared pointers to it.
struct NumberFormat {
    std::unique_ptr<icu::DecimalFormat> decimal; // owns the formatter below
    const icu::number::LocalizedNumberFormatter* formatter = nullptr;
    std::optional<icu::number::LocalizedNumberFormatter> own;
    std::optional<FieldError> error;
};

FormattedText format(const NumberFormat& f, double value)
{
    if (f.error)
        return *f.error;
    // ICU calls do nothing once status holds a failure, so one check after both steps is enough.
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = f.formatter->formatDouble(value, status);
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status))
        return fieldError(FieldErrorId::NumberTooLarge);
    return toUtf8(text);
}

thread_local RecentValues<std::string, std::shared_ptr<const NumberFormat>, 8> t_numberFormats;
// SimpleDateFormat changes its own calendar while it formats or parses, so it may not be shared
// between threads; one cache per thread needs no lock.
thread_local RecentValues<std::string, std::shared_ptr<icu::SimpleDateFormat>, 8> t_dateFormats;

std::shared_ptr<const NumberFormat> patternFormat(std::string_view pattern, std::string_view tag)
{
    // Patterns and currencies share one cache, and the "fmt|" and "money|" prefixes keep a pattern
    // such as "EUR" from finding a currency's formatter.
    return t_numberFormats.get(cacheKey("fmt|" + std::string(tag), pattern), [&] {
        auto f = std::make_shared<NumberFormat>();
        const auto locale = localeOf(tag);
        if (!locale) {
            f->error = fieldError(FieldErrorId::LanguageCode).with("code", std::string(tag));
            return std::shared_ptr<const NumberFormat>(f);
        }
        UErrorCode status = U_ZERO_ERROR;
        auto symbols = std::make_unique<icu::DecimalFormatSymbols>(*locale, status);
        UParseError parseError{};
        // The DecimalFormat takes ownership of the symbols, hence release().
        f->decimal =
            std::make_unique<icu::DecimalFormat>(fromUtf8(pattern), symbols.release(), parseError, status);
        if (U_SUCCESS(status)) {
            // ICU would otherwise round halves to the even digit. Its half-up goes away from zero:
            // with the pattern "0", 2.5 gives 3 and -2.5 gives -3.
            f->decimal->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
            f->formatter = f->decimal->toNumberFormatter(status);
        }
        if (U_FAILURE(status) || !f->formatter)
            f->error = fieldError(FieldErrorId::NumberPattern).with("pattern", std::string(pattern));
        return std::shared_ptr<const NumberFormat>(f);
    });
}

std::shared_ptr<const NumberFormat> moneyFormat(std::string_view currency, std::string_view tag)
{
    return t_numberFormats.get(cacheKey("money|" + std::string(tag), currency), [&] {
        auto f = std::make_shared<NumberFormat>();
        const auto locale = localeOf(tag);
        if (!locale) {
            f->error = fieldError(FieldErrorId::LanguageCode).with("code", std::string(tag));
            return std::shared_ptr<const NumberFormat>(f);
        }
        std::string code(currency);
        for (char& c : code)
            if (c >= 'a' && c <= 'z')
                c = char(c - 32);
        // The code has been raised to capitals, so "eur" passes. This tests only the form, three
        // letters from A to Z; the error below quotes the currency as it was given.
        bool letters = code.size() == 3;
        for (const char c : code)
            letters = letters && c >= 'A' && c <= 'Z';
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString isoCode = fromUtf8(code);
        const icu::CurrencyUnit unit(letters ? isoCode.getTerminatedBuffer() : u"", status);
        if (!letters || U_FAILURE(status)) {
            f->error = fieldError(FieldErrorId::CurrencyCode).with("code", std::string(currency));
            return std::shared_ptr<const NumberFormat>(f);
        }
        f->own.emplace(
            icu::number::NumberFormatter::with().unit(unit).roundingMode(UNUM_ROUND_HALFUP).locale(*locale));
        f->formatter = &*f->own;
        return std::shared_ptr<const NumberFormat>(f);
    });
}

// Wall-clock times are formatted as if in UTC, so that no time zone or daylight saving
// shifts them, on a calendar that is Gregorian all the way back.
std::shared_ptr<icu::SimpleDateFormat> dateFormat(std::string_view pattern, std::string_view tag,
                                                  std::optional<FieldError>& error)
{
    // The language is checked before the cache is asked, so a bad language and a bad pattern give
    // different errors. A null result comes with `error` set, which both callers rely on when they
    // dereference it.
    const auto locale = localeOf(tag);
    if (!locale) {
        error = fieldError(FieldErrorId::LanguageCode).with("code", std::string(tag));
        return nullptr;
    }
    auto format = t_dateFormats.get(cacheKey(tag, pattern), [&]() -> std::shared_ptr<icu::SimpleDateFormat> {
        UErrorCode status = U_ZERO_ERROR;
        auto f = std::make_shared<icu::SimpleDateFormat>(fromUtf8(pattern), *locale, status);
        if (U_FAILURE(status))
            return nullptr;
        auto calendar = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), *locale, status);
        if (U_FAILURE(status))
            return nullptr;
        // ICU changes to the Julian calendar before October 1582 by default. Moving the change to
        // the earliest possible time keeps its dates in step with daysFromCivil.
        calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
        f->adoptCalendar(calendar.release());
        // Being lenient is a property of the calendar, so this has to follow adoptCalendar. With
        // it off, 31.02.2024 is refused and does not roll over into March.
        f->setLenient(false);
        return f;
    });
    if (!format)
        error = fieldError(FieldErrorId::DatePattern).with("pattern", std::string(pattern));
    return format;
}

bool patternHasTime(std::string_view pattern)
{
    bool quoted = false;
    for (const char c : pattern) {
        // Letters in quotes are literal text: "dd.MM.yyyy 'h'" has no time. A doubled quote
        // toggles twice and leaves the state as it was.
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && std::string_view("HhKkmsSaAbB").find(c) != std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace

bool isLanguageCode(std::string_view locale)
{
    return localeOf(locale).has_value();
}

FormattedText formatNumberPattern(double value, std::string_view pattern, std::string_view locale)
{
    return format(*patternFormat(pattern, locale), value);
}

FormattedText formatMoney(double value, std::string_view currency, std::string_view locale)
{
    return format(*moneyFormat(currency, locale), value);
}

FormattedText formatDatePattern(const FieldValue& date, std::string_view pattern, std::string_view locale)
{
    std::optional<FieldError> error;
    const auto format = dateFormat(pattern, locale, error);
    if (!format)
        return *error;
    // A date becomes its midnight: day 1 is 86400000 ms.
    const double milliseconds =
        double(date.kind == FieldKind::Date ? date.instant * kMillisecondsPerDay : date.instant);
    icu::UnicodeString text;
    format->format(milliseconds, text);
    return toUtf8(text);
}

std::variant<FieldValue, FieldError> parseDatePattern(std::string_view text, std::string_view pattern,
                                                      std::string_view locale)
{
    std::optional<FieldError> error;
    const auto format = dateFormat(pattern, locale, error);
    if (!format)
        return *error;
    const icu::UnicodeString source = fromUtf8(text).trim();
    icu::ParsePosition position(0);
    const UDate parsed = format->parse(source, position);
    // The pattern must use up the whole trimmed text; "31.01.2024 x" read by "dd.MM.yyyy" stops at
    // 10 of 12 characters and is no date.
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return fieldError(FieldErrorId::NotADate).with("text", std::string(text));
    const auto milliseconds = std::int64_t(std::llround(parsed));
    const std::int64_t day = dayOf(milliseconds);
    if (!isDayInRange(day))
        return fieldError(FieldErrorId::DateOutOfRange);
    // The pattern decides the kind, not the text: a time that happens to be midnight still gives a
    // date-time.
    return patternHasTime(pattern) ? FieldValue::ofDateTime(milliseconds) : FieldValue::ofDate(day);
}

} // namespace tagsmith
