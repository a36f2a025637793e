#pragma once

// The pieces of a spreadsheet number format that its parser (data/number_formats.cpp) and its
// renderer (data/number_format_render.cpp) share; not for use elsewhere.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tagsmith::number_format {

enum class Kind { Literal, Zero, Hash, Question, Point, Comma, Percent, Exponent, Slash, Date };

struct Token {
    Kind kind;
    std::string text; // Literal: the text; Exponent: "+" or "-"; Date: the code ("yyyy", "[h]", "AM/PM")
};

inline char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// |x| rounded to `decimals` places, halves away from zero, on the 15 significant digits a
// spreadsheet keeps (2.675 shows as 2.68): the integer digits (empty for 0) and the decimals.
std::pair<std::string, std::string> roundedDigits(double x, int decimals);

// The number part of a section: `value` already non-negative where the section shows no sign.
std::optional<std::string> renderNumber(const std::vector<Token>& tokens, double value);

struct Moment {
    std::int64_t day = 0; // days since 1970-01-01
    std::int64_t ms = 0;  // since its midnight
};

// A date section for a serial (the elapsed codes [h], [m], [s] read it) at that moment.
std::string renderDate(const std::vector<Token>& tokens, double serial, const Moment& moment);

} // namespace tagsmith::number_format
