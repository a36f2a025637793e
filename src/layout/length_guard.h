#pragma once

#include <algorithm>
#include <cmath>

namespace tagsmith {

// Guard for everything that reaches the sheet arithmetic. Sizes arrive from stored designs,
// catalogue records and typed entries, so they may be zero, negative or not numbers at all
// ("Custom" paper before a size is entered is 0 x 0). The rule used across the layout code:
//  - a length that is not a finite number counts as 0, and any length is held within
//    +/- kMaxLengthMm so sums of lengths can never overflow to infinity;
//  - a paper or label size below 0 counts as 0 (margins and gaps may be negative: the
//    Avery 7161 sheet has a gap of -0.035 mm);
//  - a count of slots along one axis is a whole number in 1 ... kMaxGridCount;
//  - a quotient is only taken when its divisor is above 0; otherwise the operation falls back
//    to a single slot (auto layout) or to no fitting slot (the grid helpers).
// With these rules every layout function is total: no input makes it crash or return a NaN
// or an infinity.
inline constexpr double kMaxLengthMm = 1.0e6;
inline constexpr int kMaxGridCount = 1000;

inline double finiteLength(double value)
{
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, -kMaxLengthMm, kMaxLengthMm);
}

inline double sizeLength(double value)
{
    return std::max(0.0, finiteLength(value));
}

inline bool isPositiveSize(double value)
{
    return std::isfinite(value) && value > 0;
}

// Rows or columns of a grid: whole, at least 1, at most kMaxGridCount.
inline int gridCount(double value)
{
    if (!std::isfinite(value) || value < 1)
        return 1;
    return static_cast<int>(std::min(std::floor(value), static_cast<double>(kMaxGridCount)));
}

} // namespace tagsmith
