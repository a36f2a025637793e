/*
 * Strips white space from both ends of a UTF-8 view without copying, so the result points into the
 * caller's bytes and lives no longer than they do. A small decoder turns the bytes at one end into
 * a code point, which is tested against a fixed set. Trimming at an end stops at the first
 * sequence that is malformed or outside the set.
 */
#include "core/text_trim.h"

#include <cstddef>

namespace tagsmith {

namespace {

// The length of the well-formed UTF-8 sequence starting at `text[at]`, or 0.
std::size_t sequenceLength(std::string_view text, std::size_t at, char32_t* codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    // Leads C0 and C1 could only begin overlong forms of ASCII, so they are refused like a stray
    // continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E3 80 80 starts as 3 and ends as 0x3000.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    *codePoint = value;
    return length;
}

} // namespace

bool isTrimmedSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

std::string_view trimSpace(std::string_view text)
{
    char32_t c = 0;
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text, 0, &c);
        if (length == 0 || !isTrimmedSpace(c))
            break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        // Step back to the start of the last sequence: at most three continuation bytes.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        const std::size_t length = sequenceLength(text, start, &c);
        // The sequence must reach exactly to the end: for 20 80 the step back finds the space, but
        // its length 1 is not 2, so nothing is cut.
        if (length != text.size() - start || !isTrimmedSpace(c))
            break;
        text.remove_suffix(length);
    }
    return text;
}

} // namespace tagsmith
