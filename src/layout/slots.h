#pragma once

#include "core/json.h"

#include <cstdint>
#include <string_view>

namespace tagsmith {

// Slots of one sheet are numbered 1 ... rows x cols in reading order. A start slot skips the
// slots of the first sheet that were already used; every later sheet starts at slot 1.

// max(1, rows x cols); a missing (not finite), zero or negative factor counts as 1.
int slotsPerPage(double rows, double cols);

// The start slot within 1 ... max(1, slots). A number is used as it is (its whole part), a
// text is read as a base-10 integer prefix ("7abc" is 7), anything else counts as 1.
int clampStartSlot(double value, int slots);
int clampStartSlot(std::string_view text, int slots);
int clampStartSlot(const Json& value, int slots);

// Slots skipped on the first sheet.
int startSlotOffset(double startSlot, int slots);

// Sheets needed for `labelCount` labels; an empty print list still takes one sheet.
std::int64_t pageCountFor(std::int64_t labelCount, double rows, double cols, double startSlot);

struct SlotQuery {
    std::int64_t pageIndex = 0;
    std::int64_t slotIndex = 0; // 0-based within the page
    std::int64_t itemsPerPage = 1;
    double startSlot = 1;
};

// Index into the print list of the label printed in a slot. Below 0 (a skipped slot of the
// first sheet) or at or past the end of the list means the slot stays empty.
std::int64_t printIndexAt(const SlotQuery& query);

struct PrintIndexQuery {
    std::int64_t productIndex = 0; // 0-based index into the print list
    std::int64_t itemsPerPage = 1;
    int cols = 1;
    double startSlot = 1;
};

struct SlotPosition {
    std::int64_t pageIndex = 0;
    std::int64_t positionOnPage = 0;
    int col = 0;
    int row = 0;

    friend bool operator==(const SlotPosition&, const SlotPosition&) = default;
};

SlotPosition slotOfPrintIndex(const PrintIndexQuery& query);

} // namespace tagsmith
