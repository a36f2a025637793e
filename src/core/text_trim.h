#pragma once

#include <string_view>

namespace tagsmith {

// Whether a code point is white space or a line break the way JavaScript's trim() counts
// them: ASCII tab to carriage return and space, no-break space, the Unicode space separators,
// line and paragraph separators and the byte order mark.
bool isTrimmedSpace(char32_t codePoint);

// UTF-8 text without such white space at either end. Bytes that are not valid UTF-8 are
// never trimmed.
std::string_view trimSpace(std::string_view text);

} // namespace tagsmith
