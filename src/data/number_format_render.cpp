#include "data/number_format_parts.h"

#include "core/decimal_digits.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace tagsmith::number_format {

namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

bool isPlaceholder(Kind kind)
{
    return kind == Kind::Zero || kind == Kind::Hash || kind == Kind::Question;
}

std::string groupThousands(const std::string& digits)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// The integer placeholders filled from the right with `digits`; digits left over go before the
// first placeholder.
std::string fillInteger(const std::vector<Token>& tokens, std::string digits, bool grouping)
{
    int zeros = 0;
    for (const auto& t : tokens)
        zeros += t.kind == Kind::Zero;
    if (grouping) {
        // Grouped formats put their literals around the number, not between its digits.
        if (int(digits.size()) < zeros)
            digits.insert(0, std::size_t(zeros - int(digits.size())), '0');
        std::string out, after;
        bool seen = false;
        for (const auto& t : tokens) {
            if (t.kind == Kind::Literal)
                (seen ? after : out) += t.text;
            else if (isPlaceholder(t.kind) && !seen) {
                out += groupThousands(digits);
                seen = true;
            }
        }
        return out + after;
    }
    std::string out;
    std::size_t remaining = digits.size();
    std::size_t firstPlaceholder = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (isPlaceholder(tokens[i].kind)) {
            firstPlaceholder = i;
            break;
        }
    for (std::size_t i = tokens.size(); i-- > 0;) {
        const Token& t = tokens[i];
        if (t.kind == Kind::Literal) {
            out.insert(0, t.text);
        } else if (isPlaceholder(t.kind)) {
            if (i == firstPlaceholder && remaining > 0) {
                out.insert(0, digits.substr(0, remaining));
                remaining = 0;
            } else if (remaining > 0) {
                out.insert(out.begin(), digits[--remaining]);
            } else if (t.kind == Kind::Zero) {
                out.insert(out.begin(), '0');
            } else if (t.kind == Kind::Question) {
                out.insert(out.begin(), ' ');
            }
        }
    }
    if (remaining > 0) // no placeholder at all: the digits go in front
        out.insert(0, digits.substr(0, remaining));
    return out;
}

std::string fillFraction(const std::vector<Token>& tokens, const std::string& digits)
{
    std::size_t lastShown = 0; // placeholders up to here show their digit
    for (std::size_t i = digits.size(); i > 0; --i)
        if (digits[i - 1] != '0') {
            lastShown = i;
            break;
        }
    std::string out;
    std::size_t index = 0;
    for (const auto& t : tokens) {
        if (t.kind == Kind::Literal) {
            out += t.text;
        } else if (isPlaceholder(t.kind)) {
            const char digit = index < digits.size() ? digits[index] : '0';
            if (index < lastShown || t.kind == Kind::Zero)
                out += digit;
            else if (t.kind == Kind::Question)
                out += ' ';
            ++index;
        }
    }
    return out;
}

// "# ?/?", "# ??/??", "?/8": the whole part and the nearest fraction with that many denominator
// digits (or that denominator).
std::optional<std::string> renderFraction(const std::vector<Token>& tokens, double value)
{
    std::size_t slash = 0;
    while (slash < tokens.size() && tokens[slash].kind != Kind::Slash)
        ++slash;
    std::vector<Token> before(tokens.begin(), tokens.begin() + std::ptrdiff_t(slash));
    std::vector<Token> after(tokens.begin() + std::ptrdiff_t(slash) + 1, tokens.end());
    // The numerator is the last run of placeholders before the slash; a run before it is the whole part.
    std::size_t numeratorStart = before.size();
    while (numeratorStart > 0 && isPlaceholder(before[numeratorStart - 1].kind))
        --numeratorStart;
    const bool wholePart = std::any_of(before.begin(), before.begin() + std::ptrdiff_t(numeratorStart),
                                       [](const Token& t) { return isPlaceholder(t.kind); });
    int denominatorDigits = 0;
    std::string fixed;
    for (const auto& t : after) {
        if (isPlaceholder(t.kind))
            ++denominatorDigits;
        else if (t.kind == Kind::Literal && denominatorDigits == 0 && fixed.empty())
            for (const char c : t.text)
                if (c >= '0' && c <= '9')
                    fixed += c;
    }
    const double magnitude = std::abs(value);
    double whole = wholePart ? std::floor(magnitude) : 0;
    const double rest = magnitude - whole;
    long bestNumerator = 0, bestDenominator = 1;
    if (!fixed.empty()) {
        bestDenominator = std::max(1L, std::atol(fixed.c_str()));
        bestNumerator = std::lround(rest * double(bestDenominator));
    } else {
        const long maxDenominator = std::min(99999L, long(std::pow(10, std::max(1, denominatorDigits))) - 1);
        double bestError = 2;
        for (long d = 1; d <= maxDenominator; ++d) {
            const long n = std::lround(rest * double(d));
            const double error = std::abs(rest - double(n) / double(d));
            if (error < bestError - 1e-12) {
                bestError = error;
                bestNumerator = n;
                bestDenominator = d;
            }
        }
    }
    if (wholePart && bestNumerator == bestDenominator) {
        whole += 1;
        bestNumerator = 0;
    }
    std::string out;
    const std::string wholeDigits = whole > 0 ? std::to_string(static_cast<long long>(whole)) : std::string();
    if (wholePart)
        out +=
            fillInteger(std::vector<Token>(before.begin(), before.begin() + std::ptrdiff_t(numeratorStart)),
                        wholeDigits, false);
    if (bestNumerator == 0 && wholePart && whole > 0)
        return out;
    if (bestNumerator == 0 && wholePart)
        return out.empty() ? std::string("0") : out;
    out += fillInteger(std::vector<Token>(before.begin() + std::ptrdiff_t(numeratorStart), before.end()),
                       std::to_string(bestNumerator), false);
    out += '/';
    if (!fixed.empty())
        return out + fixed;
    // The denominator is aligned left: its unused "?" places are spaces after it.
    const std::string denominator = std::to_string(bestDenominator);
    out += denominator;
    for (int i = int(denominator.size()); i < denominatorDigits; ++i)
        out += ' ';
    return out;
}

std::string twoDigits(std::int64_t n)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(n));
    return buffer;
}

} // namespace

std::pair<std::string, std::string> roundedDigits(double x, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::abs(x));
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    int point = exponent + 1; // digits before the decimal point
    const int keep = point + decimals;
    if (keep < 0)
        return {"", std::string(std::size_t(decimals), '0')};
    roundDecimalDigits(digits, point, keep);
    while (int(digits.size()) < point + decimals)
        digits += '0';
    if (point <= 0) {
        digits.insert(0, std::size_t(-point), '0');
        point = 0;
    }
    std::string whole = digits.substr(0, std::size_t(point));
    const std::string fraction = digits.substr(std::size_t(point), std::size_t(decimals));
    const std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? std::string() : whole.substr(first);
    return {whole, fraction};
}

// The number part of a section: `value` already non-negative where the section shows no sign.
std::optional<std::string> renderNumber(const std::vector<Token>& tokens, double value)
{
    if (std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Kind::Slash; }))
        return renderFraction(tokens, value);
    std::vector<Token> integer, fraction, exponent;
    int stage = 0;
    bool grouping = false, sawIntegerPlaceholder = false, sawPlaceholder = false;
    int scale = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Kind::Point && stage == 0) {
            stage = 1;
            continue;
        }
        if (t.kind == Kind::Exponent && stage < 2) {
            stage = 2;
            exponent.push_back(t);
            continue;
        }
        if (t.kind == Kind::Percent) {
            value *= 100;
            continue;
        }
        if (t.kind == Kind::Comma) {
            // Between integer placeholders it groups thousands; after the last placeholder it
            // divides by 1000.
            bool integerFollows = false, anyFollows = false;
            for (std::size_t j = i + 1; j < tokens.size() && tokens[j].kind != Kind::Exponent; ++j) {
                anyFollows = anyFollows || isPlaceholder(tokens[j].kind);
                integerFollows =
                    integerFollows ||
                    (isPlaceholder(tokens[j].kind) && stage == 0 &&
                     std::none_of(tokens.begin() + std::ptrdiff_t(i), tokens.begin() + std::ptrdiff_t(j),
                                  [](const Token& k) { return k.kind == Kind::Point; }));
            }
            if (sawPlaceholder && !anyFollows)
                ++scale;
            else if (stage == 0 && sawIntegerPlaceholder && integerFollows)
                grouping = true;
            else
                (stage == 0 ? integer : stage == 1 ? fraction : exponent).push_back({Kind::Literal, ","});
            continue;
        }
        sawPlaceholder = sawPlaceholder || isPlaceholder(t.kind);
        if (stage == 0 && isPlaceholder(t.kind))
            sawIntegerPlaceholder = true;
        (stage == 0 ? integer : stage == 1 ? fraction : exponent).push_back(t);
    }
    value /= std::pow(1000.0, scale);
    int decimals = 0;
    for (const auto& t : fraction)
        decimals += isPlaceholder(t.kind);
    const bool hasPoint =
        std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Kind::Point; });
    std::string exponentText;
    if (!exponent.empty()) {
        int integerPlaces = 0;
        for (const auto& t : integer)
            integerPlaces += isPlaceholder(t.kind);
        integerPlaces = std::max(1, integerPlaces);
        int power = value == 0 ? 0 : int(std::floor(std::log10(value)));
        // "##0.0E+0" writes exponents in steps of its integer places (engineering notation).
        const int step =
            integerPlaces > 1 && !integer.empty() && integer.front().kind == Kind::Hash ? integerPlaces : 1;
        power = int(std::floor(double(power) / step)) * step - (step == 1 ? integerPlaces - 1 : 0);
        double mantissa = value / std::pow(10.0, power);
        auto [whole, decimalsText] = roundedDigits(mantissa, decimals);
        if (whole.size() > std::size_t(step == 1 ? integerPlaces : step)) { // 9.99 rounded to 10.0
            power += step;
            mantissa = value / std::pow(10.0, power);
            std::tie(whole, decimalsText) = roundedDigits(mantissa, decimals);
        }
        int exponentDigits = 0;
        for (std::size_t i = 1; i < exponent.size(); ++i)
            exponentDigits += isPlaceholder(exponent[i].kind);
        std::string powerDigits = std::to_string(std::abs(power));
        if (int(powerDigits.size()) < exponentDigits)
            powerDigits.insert(0, std::size_t(exponentDigits) - powerDigits.size(), '0');
        exponentText =
            "E" + std::string(power < 0 ? "-" : (exponent.front().text == "+" ? "+" : "")) + powerDigits;
        std::string out = fillInteger(integer, whole, grouping);
        if (hasPoint)
            out += "." + fillFraction(fraction, decimalsText);
        return out + exponentText;
    }
    // A section of text without a digit placeholder ("high";"low") shows no number.
    const auto [whole, decimalsText] = sawPlaceholder || tokens.empty()
                                           ? roundedDigits(value, decimals)
                                           : std::pair<std::string, std::string>();
    std::string out = fillInteger(integer, whole, grouping);
    if (hasPoint)
        out += "." + fillFraction(fraction, decimalsText);
    return out;
}

std::string renderDate(const std::vector<Token>& tokens, double serial, const Moment& moment)
{
    const QDate date = QDate(1970, 1, 1).addDays(moment.day);
    const bool twelveHour = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == Kind::Date && (t.text.size() == 5 || t.text.size() == 3) &&
               t.text.find('/') != std::string::npos;
    });
    const std::int64_t seconds = moment.ms / 1000;
    const std::int64_t hour = seconds / 3600, minute = seconds / 60 % 60, second = seconds % 60;
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != Kind::Date) {
            if (t.kind == Kind::Literal)
                out += t.text;
            continue;
        }
        const std::string& code = t.text;
        const char c = code[0];
        // An "m" right after an hour or right before a second is minutes.
        bool minutes = false;
        if (c == 'm' && code.size() <= 2) {
            for (std::size_t j = i; j-- > 0;)
                if (tokens[j].kind == Kind::Date) {
                    minutes = tokens[j].text[0] == 'h' || tokens[j].text == "[h]";
                    break;
                }
            for (std::size_t j = i + 1; !minutes && j < tokens.size(); ++j)
                if (tokens[j].kind == Kind::Date) {
                    minutes = tokens[j].text[0] == 's';
                    break;
                }
        }
        if (code == "[h]") {
            out += std::to_string(static_cast<long long>(std::floor(serial * 24 + 1e-9)));
        } else if (code == "[m]") {
            out += std::to_string(static_cast<long long>(std::floor(serial * 1440 + 1e-9)));
        } else if (code == "[s]") {
            out += std::to_string(static_cast<long long>(std::llround(serial * 86400)));
        } else if (c == 'y') {
            out += code.size() <= 2 ? twoDigits(date.year() % 100) : std::to_string(date.year());
        } else if (c == 'm' && minutes) {
            out += code.size() == 2 ? twoDigits(minute) : std::to_string(minute);
        } else if (c == 'm') {
            const int month = date.month();
            out += code.size() == 1   ? std::to_string(month)
                   : code.size() == 2 ? twoDigits(month)
                   : code.size() == 3 ? std::string(kMonths[month - 1]).substr(0, 3)
                   : code.size() == 5 ? std::string(kMonths[month - 1]).substr(0, 1)
                                      : std::string(kMonths[month - 1]);
        } else if (c == 'd') {
            const int weekday = date.dayOfWeek() % 7; // Qt: Monday 1 ... Sunday 7
            out += code.size() == 1   ? std::to_string(date.day())
                   : code.size() == 2 ? twoDigits(date.day())
                   : code.size() == 3 ? std::string(kWeekdays[weekday]).substr(0, 3)
                                      : std::string(kWeekdays[weekday]);
        } else if (c == 'h') {
            const std::int64_t shown = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += code.size() >= 2 ? twoDigits(shown) : std::to_string(shown);
        } else if (c == 's') {
            out += code.size() >= 2 ? twoDigits(second) : std::to_string(second);
        } else if (c == '.') {
            const std::int64_t fraction = moment.ms % 1000;
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "%03lld", static_cast<long long>(fraction));
            out += "." + std::string(buffer).substr(0, code.size() - 1);
        } else if (code.find('/') != std::string::npos) {
            const bool pm = hour >= 12;
            const bool upper = code[0] == 'A' || code[0] == 'P';
            std::string marker = code.size() == 5 ? (pm ? "PM" : "AM") : (pm ? "P" : "A");
            if (!upper)
                for (char& ch : marker)
                    ch = lower(ch);
            out += marker;
        }
    }
    return out;
}

// How precisely the section shows time: to the millisecond with ".000", else to the second.

} // namespace tagsmith::number_format
