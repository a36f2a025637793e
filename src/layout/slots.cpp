#include "layout/slots.h"

#include "layout/length_guard.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tagsmith {

namespace {

// Sheets never hold more than kMaxGridCount squared slots, and page arithmetic runs in 64
// bits, so no product below can overflow.
constexpr std::int64_t kMaxItemsPerPage = std::int64_t{kMaxGridCount} * kMaxGridCount;

int slotFactor(double value)
{
    // A negative factor is as meaningless as a missing one; counting it as 1 keeps two
    // negative factors from multiplying into a positive slot count.
    if (!std::isfinite(value) || value <= 0)
        return 1;
    return static_cast<int>(std::min(std::floor(value), static_cast<double>(kMaxGridCount)));
}

std::int64_t guardedItemsPerPage(std::int64_t items)
{
    return std::clamp<std::int64_t>(items, 1, kMaxItemsPerPage);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

int slotsPerPage(double rows, double cols)
{
    // A fractional factor below 1 floors to 0, so the product may be 0: the sheet still has one slot.
    return std::max(1, slotFactor(rows) * slotFactor(cols));
}

int clampStartSlot(double value, int slots)
{
    if (!std::isfinite(value))
        return 1;
    const double upper = std::max(1, slots);
    return static_cast<int>(std::min(std::max(1.0, std::floor(value)), upper));
}

int clampStartSlot(std::string_view text, int slots)
{
    // Leading white space, an optional sign, then as many decimal digits as there are.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    bool anyDigit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        anyDigit = true;
        // Saturates far above any sheet instead of overflowing.
        value = std::min(value * 10 + (text[i] - '0'), 1e15);
    }
    if (!anyDigit)
        return 1;
    return clampStartSlot(negative ? -value : value, slots);
}

int clampStartSlot(const Json& value, int slots)
{
    if (value.is_number())
        return clampStartSlot(value.get<double>(), slots);
    if (value.is_string())
        return clampStartSlot(std::string_view(value.get_ref<const std::string&>()), slots);
    return 1;
}

int startSlotOffset(double startSlot, int slots)
{
    return clampStartSlot(startSlot, slots) - 1;
}

std::int64_t pageCountFor(std::int64_t labelCount, double rows, double cols, double startSlot)
{
    const int slots = slotsPerPage(rows, cols);
    const std::int64_t count = std::max<std::int64_t>(0, labelCount);
    const std::int64_t skipped = count > 0 ? startSlotOffset(startSlot, slots) : 0;
    const std::int64_t filled = count + skipped;
    return std::max<std::int64_t>(1, (filled + slots - 1) / slots);
}

std::int64_t printIndexAt(const SlotQuery& query)
{
    const std::int64_t items = guardedItemsPerPage(query.itemsPerPage);
    const int offset = startSlotOffset(query.startSlot, static_cast<int>(items));
    return query.pageIndex * items + query.slotIndex - offset;
}

SlotPosition slotOfPrintIndex(const PrintIndexQuery& query)
{
    const std::int64_t items = guardedItemsPerPage(query.itemsPerPage);
    const int cols = gridCount(query.cols);
    const std::int64_t t = query.productIndex + startSlotOffset(query.startSlot, static_cast<int>(items));
    SlotPosition p;
    p.pageIndex = floorDiv(t, items);
    p.positionOnPage = t - p.pageIndex * items;
    p.col = static_cast<int>(p.positionOnPage % cols);
    p.row = static_cast<int>(p.positionOnPage / cols);
    return p;
}

} // namespace tagsmith
