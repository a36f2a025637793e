/*
 * Computes the check digit in one pass from the right.
 */
#include "fields/check_digit.h"

namespace tagsmith {

std::optional<char> gs1CheckDigit(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[digits.size() - 1 - i];
        if (c < '0' || c > '9')
            return std::nullopt;
        sum += (c - '0') * (i % 2 == 0 ? 3 : 1);
    }
    // "123" sums to 9 + 2 + 3 = 14 and gives 6; the outer % 10 turns 10 into 0.
    return char('0' + (10 - sum % 10) % 10);
}

} // namespace tagsmith
