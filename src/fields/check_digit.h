#pragma once

#include <optional>
#include <string_view>

namespace tagsmith {

// The GS1 modulo-10 check digit of a digit string (EAN, UPC-A, ITF-14, GTIN, SSCC, GLN): the
// digits weighted 3 and 1 from the right, the digit that makes the sum a multiple of ten.
// None when the text is empty or holds anything but the digits 0-9.
std::optional<char> gs1CheckDigit(std::string_view digits);

} // namespace tagsmith
