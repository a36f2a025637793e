#pragma once

#include "core/json.h"
#include "core/result.h"

#include <string_view>

namespace tagsmith {

// Outside JSON (design files, web documents) nesting deeper than this is refused: copying,
// comparing and writing a value recurse once per level, and some ten thousand levels run
// out of stack. Real designs and records nest a handful of levels.
inline constexpr int kMaxJsonDepth = 512;

// Parses JSON text that came from outside. Fails with "not valid JSON (error at character N)"
// or "nested more than 512 levels deep (at character N)", for the caller to put after its own
// words ("the document is ...").
Result<Json> parseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

} // namespace tagsmith
