#pragma once

#include <string>

namespace tagsmith {

// Rounds a run of decimal digits (most significant first, the decimal point after `point` of
// them) to its first `keep` digits, a half away from zero: the digit after the last one kept
// decides. A carry past the first digit puts a 1 in front and moves the point. `keep` is
// between 0 and the number of digits.
inline void roundDecimalDigits(std::string& digits, int& point, int keep)
{
    if (keep >= int(digits.size()))
        return;
    const bool up = digits[std::size_t(keep)] >= '5';
    digits.resize(std::size_t(keep));
    if (!up)
        return;
    int i = keep - 1;
    for (; i >= 0 && digits[std::size_t(i)] == '9'; --i)
        digits[std::size_t(i)] = '0';
    if (i >= 0) {
        ++digits[std::size_t(i)];
    } else {
        digits.insert(digits.begin(), '1');
        ++point;
    }
}

} // namespace tagsmith
