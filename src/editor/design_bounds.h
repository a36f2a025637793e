#pragma once

#include "core/document_model.h"
#include "data/import_messages.h"

#include <cstddef>
#include <optional>

namespace tagsmith {

// A label design holds at most this many elements. A label carries some words, codes,
// pictures and shapes; a design of 100,000 elements took the window 5.6 s to open and as long
// again for every change, while 1,000 draw in a few milliseconds.
inline constexpr std::size_t kMaxDesignElements = 1000;

// Why a design cannot be opened, naming its size and the limit; none for a design within it.
std::optional<UiText> oversizedDesignNotice(const Template& design);

// Whether an edit that leaves the design with `elementCount` elements is refused: one that
// grows it past the limit (a design past it may still shrink).
bool growsPastTheLimit(std::size_t currentCount, std::size_t elementCount);

// "A design holds at most {limit} elements." for an edit that would add one too many.
UiText fullDesignNotice();

} // namespace tagsmith
