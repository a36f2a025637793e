/*
 * Turns numbers, names and binary data into PDF syntax. The functions keep no state between calls,
 * and the count from decimalsFor lies within the 0 to 6 that appendNumber accepts.
 */
#include "export/pdf_syntax.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace tagsmith {

void appendNumber(std::string& out, double value, int decimals)
{
    static constexpr long long kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    decimals = std::clamp(decimals, 0, 6);
    // Viewers read up to about 32,767 for integers and 5 significant digits beyond that
    // reliably; anything past the page by far is clamped.
    if (!std::isfinite(value))
        value = 0;
    value = std::clamp(value, -1e7, 1e7);
    // Rounding once, on the scaled integer, lets a carry reach the whole part: 0.999 at two places
    // becomes 100, written "1 ". The sign is taken from this integer as well, so -0.001 gives "0 "
    // and not "-0 ".
    const long long scaled = std::llround(value * double(kPowers[decimals]));
    const long long whole = std::llabs(scaled) / kPowers[decimals];
    long long fraction = std::llabs(scaled) % kPowers[decimals];
    char text[32];
    char* at = text;
    if (scaled < 0)
        *at++ = '-';
    at = std::to_chars(at, text + sizeof text, whole).ptr;
    if (fraction != 0) {
        int places = decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        *at++ = '.';
        char digits[8];
        const auto end = std::to_chars(digits, digits + sizeof digits, fraction).ptr;
        // Restores the zeros between point and digits that an integer cannot hold: 3.05 at two
        // places has fraction 5, one digit for two places, so one zero goes first.
        for (auto pad = places - int(end - digits); pad > 0; --pad)
            *at++ = '0';
        for (const char* d = digits; d < end; ++d)
            *at++ = *d;
    }
    *at++ = ' ';
    out.append(text, std::size_t(at - text));
}

int decimalsFor(double pointsPerUnit)
{
    // The negated comparison also catches NaN.
    if (!(pointsPerUnit > 0) || !std::isfinite(pointsPerUnit))
        return 2;
    // At 0.5 points per unit the logarithm of 100 is 2, giving two places; at 1 it is about 2.3,
    // giving three. The small subtraction keeps floating-point error from lifting an exact 2 to 3.
    return std::clamp(int(std::ceil(std::log10(pointsPerUnit / 0.005) - 1e-9)), 0, 6);
}

QByteArray deflated(std::string_view data)
{
    // compressBound gives the worst case, so the output always has room. compress2 then overwrites
    // `size` with the actual length, to which the array is cut.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("could not compress a PDF stream");
    out.truncate(qsizetype(size));
    return out;
}

std::string pdfNameText(std::string_view name)
{
    std::string text = "/";
    static constexpr std::string_view kDelimiters = "()<>[]{}/%#";
    for (const char c : name) {
        // Unsigned, because a negative char would index kHex out of range. A space becomes "#20".
        const auto u = static_cast<unsigned char>(c);
        if (u < 33 || u > 126 || kDelimiters.find(c) != std::string_view::npos) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            text += '#';
            text += kHex[u >> 4];
            text += kHex[u & 15];
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace tagsmith
