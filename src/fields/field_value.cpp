/*
 * Builds the typed values a template computes with and converts between them, ISO text and
 * calendar days. Dates are plain counts from 1970-01-01, so the calendar functions are integer
 * arithmetic that uses no time zone. parseIsoDate checks the digits of a text and then gets its
 * day from daysFromCivil; fieldText goes the other way through dayOf and civilFromDays. The
 * calendar functions and date factories accept values outside years 1 to 9999, so code that
 * computes a date has to ask isDayInRange.
 */
#include "fields/field_value.h"

#include "core/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tagsmith {

FieldValue FieldValue::ofText(std::string text)
{
    // An empty text becomes the Empty kind, so arithmetic reports it as empty and not as a text
    // that is no number.
    if (text.empty())
        return {};
    FieldValue v;
    v.kind = FieldKind::Text;
    v.text = std::move(text);
    return v;
}

FieldValue FieldValue::ofNumber(double number)
{
    FieldValue v;
    v.kind = FieldKind::Number;
    v.number = number == 0 ? 0 : number; // no "-0"
    return v;
}

FieldValue FieldValue::ofBool(bool value)
{
    FieldValue v;
    v.kind = FieldKind::Boolean;
    v.number = value ? 1 : 0;
    return v;
}

FieldValue FieldValue::ofDate(std::int64_t days)
{
    FieldValue v;
    v.kind = FieldKind::Date;
    v.instant = days;
    return v;
}

FieldValue FieldValue::ofDateTime(std::int64_t milliseconds)
{
    FieldValue v;
    v.kind = FieldKind::DateTime;
    v.instant = milliseconds;
    return v;
}

// Howard Hinnant's civil calendar algorithms (public domain), proleptic Gregorian.
std::int64_t daysFromCivil(int year, int month, int day)
{
    // The year is taken to start in March, which puts the leap day last; January and February
    // therefore count to the year before.
    const std::int64_t y = std::int64_t(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so 399 is taken off a negative year first to round down; yoe
    // then stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = month > 2 ? month - 3 : month + 9;
    // (153 * mp + 2) / 5 gives the days before a month counted from March: April has mp 1 and
    // gives 155 / 5 = 31, the length of March.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 era is 4 and doe 135080, so 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(std::int64_t days)
{
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096, this
    // is (146096 - 100 + 4 - 1) / 365 = 399; without the corrections it would be year 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

bool isDayInRange(std::int64_t days)
{
    static const std::int64_t first = daysFromCivil(1, 1, 1);
    static const std::int64_t last = daysFromCivil(9999, 12, 31);
    return days >= first && days <= last;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be at least 1, since 0 would index before the table.
    return month == 2 && leap ? 29 : kDays[(month - 1) % 12];
}

std::int64_t dayOf(std::int64_t milliseconds)
{
    std::int64_t day = milliseconds / kMillisecondsPerDay;
    // Division rounds toward zero, so a negative remainder needs one day less: -1 ms gives 0, then
    // day -1, which is 1969-12-31.
    if (milliseconds % kMillisecondsPerDay < 0)
        --day;
    return day;
}

namespace {

// Reads exactly `count` digits at `at`.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string_view trimAscii(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<FieldValue> parseIsoDate(std::string_view text)
{
    text = trimAscii(text);
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    // The order of these tests matters: a day read at 8 proves there are ten characters before
    // text[4] and text[7] are read, and the month is checked before daysInMonth uses it.
    if (!year || !month || !day || text[4] != '-' || text[7] != '-' || *year < 1 || *month < 1 ||
        *month > 12 || *day < 1 || *day > daysInMonth(*year, *month))
        return std::nullopt;
    const std::int64_t days = daysFromCivil(*year, *month, *day);
    if (text.size() == 10)
        return FieldValue::ofDate(days);
    if (text[10] != 'T' && text[10] != ' ')
        return std::nullopt;
    const auto hour = digitsAt(text, 11, 2);
    const auto minute = digitsAt(text, 14, 2);
    if (!hour || !minute || text.size() < 16 || text[13] != ':' || *hour > 23 || *minute > 59)
        return std::nullopt;
    int second = 0, millis = 0;
    std::size_t at = 16;
    if (at < text.size() && text[at] == ':') {
        const auto s = digitsAt(text, at + 1, 2);
        if (!s || *s > 59)
            return std::nullopt;
        second = *s;
        at += 3;
        if (at < text.size() && text[at] == '.') {
            std::size_t end = at + 1;
            int scale = 100;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
                // ".25" adds 200 and 50. After three digits scale is 0, so further digits are
                // accepted but add nothing.
                millis += (text[end] - '0') * scale;
                scale /= 10;
                ++end;
            }
            if (end == at + 1)
                return std::nullopt;
            at = end;
        }
    }
    // Whatever is left over makes the text no date, including a "Z" or an offset, as these values
    // have no zone.
    if (at != text.size())
        return std::nullopt;
    return FieldValue::ofDateTime(days * kMillisecondsPerDay +
                                  ((std::int64_t(*hour) * 60 + *minute) * 60 + second) * 1000 + millis);
}

std::optional<double> parsePlainNumber(std::string_view text)
{
    text = trimAscii(text);
    if (text.empty())
        return std::nullopt;
    // The sign is taken off by hand because from_chars accepts no leading plus. The next character
    // must be a digit or point, so "+-5" fails.
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes "inf", "nan" and hex floats in some forms; a plain number starts with
    // a digit or a point and holds only digits, one point and an exponent.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The number has to reach the end of the text: "12 kg" stops at the space and "0x1F" at the x.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::string fieldText(const FieldValue& value)
{
    if (value.kind == FieldKind::Text || value.shown)
        return value.text;
    switch (value.kind) {
    case FieldKind::Empty:
    case FieldKind::Text:
        return {};
    case FieldKind::Number:
        return formatNumber(value.number);
    case FieldKind::Boolean:
        return value.number != 0 ? "true" : "false";
    case FieldKind::Date: {
        const CivilDate d = civilFromDays(value.instant);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
        return buffer;
    }
    case FieldKind::DateTime: {
        const std::int64_t day = dayOf(value.instant);
        const CivilDate d = civilFromDays(day);
        // Because dayOf rounds down, ms lies within 0 to 86399999 even before 1970: instant -1
        // prints as 1969-12-31T23:59:59.999.
        const std::int64_t ms = value.instant - day * kMillisecondsPerDay;
        const int seconds = int(ms / 1000);
        char buffer[40];
        if (ms % 1000 != 0)
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year, d.month, d.day,
                          seconds / 3600, seconds / 60 % 60, seconds % 60, int(ms % 1000));
        else
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day,
                          seconds / 3600, seconds / 60 % 60, seconds % 60);
        return buffer;
    }
    }
    return {};
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    // UTF-8 continuation bytes have the top bits 10 and are not counted, so "é" is two bytes but
    // one character.
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace tagsmith
