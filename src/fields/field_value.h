#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tagsmith {

// The values a field template computes with. Dates and date-times are wall-clock values
// without a time zone: a label printed today shows today's date wherever the PDF is opened.
enum class FieldKind : std::uint8_t { Empty, Text, Number, Date, DateTime, Boolean };

struct FieldValue {
    FieldKind kind = FieldKind::Empty;
    double number = 0;        // Number; Boolean as 0 or 1
    std::int64_t instant = 0; // Date: days since 1970-01-01; DateTime: milliseconds since 1970-01-01T00:00
    // Text: the text. Any other kind with `shown`: how its source shows it (a spreadsheet
    // cell's display text, a zero-padded counter), which a hole prints while arithmetic and
    // the date functions use the typed value.
    std::string text;
    bool shown = false;

    static FieldValue empty() { return {}; }
    static FieldValue ofText(std::string text);
    static FieldValue ofNumber(double number);
    static FieldValue ofBool(bool value);
    static FieldValue ofDate(std::int64_t days);
    static FieldValue ofDateTime(std::int64_t milliseconds);

    bool isEmpty() const { return kind == FieldKind::Empty; }
};

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date, and back. Years 1 to 9999 are dates.
std::int64_t daysFromCivil(int year, int month, int day);
struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};
CivilDate civilFromDays(std::int64_t days);
bool isDayInRange(std::int64_t days);
int daysInMonth(int year, int month);

// The day of a date-time (floor division: a time before 1970 still has its own day).
std::int64_t dayOf(std::int64_t milliseconds);

// "2024-01-31" and "2024-01-31T08:30[:15[.250]]" (a space may stand for the T). A text that
// is not such a date, or one that does not exist (2023-02-29), gives nothing.
std::optional<FieldValue> parseIsoDate(std::string_view text);

// A number written plainly: optional sign, digits with an optional point, an optional
// exponent, white space around it. "1,299", "12 kg", "0x1F", "inf" are not numbers.
std::optional<double> parsePlainNumber(std::string_view text);

// How a value prints in a hole: its shown text when it has one, a number in its shortest
// decimal form, a date as yyyy-MM-dd, a date-time as yyyy-MM-ddTHH:mm:ss (with milliseconds
// when it has them), booleans as true and false, empty as nothing.
std::string fieldText(const FieldValue& value);

// Characters (code points) of UTF-8 text.
std::size_t characterCount(std::string_view text);

} // namespace tagsmith
