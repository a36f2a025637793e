/*
 * Builds the print settings from a design, its sheet and the computed grid, and expands product
 * rows into the list of labels to print. copiesPerRow settles how many copies each row gets,
 * buildPrintList writes them out with numbered ids, and printCopies later reads those ids back to
 * find which labels belong together. The id ending is therefore a contract between the last two.
 * Both counting steps use copiesBound to hold the list near MAX_PRINTED_LABELS.
 */
#include "layout/print_settings.h"

#include "layout/length_guard.h"
#include "layout/slots.h"

#include <algorithm>
#include <cmath>

namespace tagsmith {

namespace {

// Integer division rounds down, so copies times rows stays within the limit. When there are more
// rows than the limit, each still gets one copy.
int copiesBound(std::int64_t rowCount)
{
    return static_cast<int>(
        std::max<std::int64_t>(1, MAX_PRINTED_LABELS / std::max<std::int64_t>(1, rowCount)));
}

// The 0-based index stands in for a missing or empty id, so such rows still get distinct copy ids.
std::string rowIdOrIndex(const ProductRow& row, std::size_t index)
{
    if (auto id = row.value("id"); id && !id->empty())
        return *id;
    return "product-" + std::to_string(index);
}

} // namespace

PrintSettings buildPrintSettings(const Template& design, const SheetLayout& sheet,
                                 const ComputedLayout& layout, int startSlot, MarginMode mode)
{
    const Paper& paper = sheet.paper;
    const Spacing& spacing = sheet.spacing;
    PrintSettings s;
    s.size = paper.size();
    s.width = finiteLength(paper.width());
    s.height = finiteLength(paper.height());
    s.shape = optText(paper.json, "shape");
    s.cornerRadius = optNumber(paper.json, "cornerRadius");
    s.foldable = optBool(paper.json, "foldable");
    s.tagWidth = design.width();
    s.tagHeight = design.height();
    s.rows = layout.rows;
    s.cols = layout.cols;
    // Computed mode replaces just the top and left margins with the grid's real position; right
    // and bottom come from the spacing in both modes.
    const bool computed = mode == MarginMode::Computed;
    s.marginTop = finiteLength(computed ? layout.offsetY : spacing.marginTop());
    s.marginRight = finiteLength(spacing.marginRight());
    s.marginBottom = finiteLength(spacing.marginBottom());
    s.marginLeft = finiteLength(computed ? layout.offsetX : spacing.marginLeft());
    s.gapX = finiteLength(spacing.gapX());
    s.gapY = finiteLength(spacing.gapY());
    s.startSlot = startSlot;
    return s;
}

// Without a usable quantity, each row is printed once, or one page is filled when there are no
// rows. A quantity of 2.7 gives 2 and 0.5 gives 1. Bounding comes before the cast, so infinity
// never reaches it.
int copiesPerRow(std::int64_t rowCount, std::optional<double> printQuantity, double rows, double cols)
{
    const int bound = copiesBound(rowCount);
    double requested;
    if (printQuantity && !std::isnan(*printQuantity))
        requested = std::floor(*printQuantity); // +/- infinity are bounded below
    else
        requested = rowCount > 0 ? 1 : slotsPerPage(rows, cols);
    return static_cast<int>(std::max(1.0, std::min<double>(bound, requested)));
}

// Copies of a row stand next to each other: row "p1" with two copies becomes "p1-print-copy-0" and
// "p1-print-copy-1". printCopies depends on this order. Without rows, the entries hold nothing but
// an id.
ProductList buildPrintList(const ProductList& rows, int copies)
{
    const int n = std::clamp(copies, 1, copiesBound(static_cast<std::int64_t>(rows.size())));
    ProductList list;
    if (rows.empty()) {
        list.reserve(n);
        for (int i = 0; i < n; ++i)
            list.push_back(ProductRow{Json{{"id", "template-print-copy-" + std::to_string(i)}}});
        return list;
    }
    list.reserve(rows.size() * n);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const std::string base = rowIdOrIndex(rows[index], index) + "-print-copy-";
        for (int i = 0; i < n; ++i) {
            ProductRow entry = rows[index];
            entry.setText("id", base + std::to_string(i));
            list.push_back(std::move(entry));
        }
    }
    return list;
}

namespace {

struct CopyMarks {
    std::int64_t printCopy = -1; // the n of "-print-copy-<n>", none when the id has no such end
    std::int64_t labelNo = 1;    // k of "_label_no" "k/n"
    std::int64_t labelOf = 1;    // n of it
};

// Returns -1 for anything but one to nine digits; the length limit rules out overflow.
std::int64_t digitsValue(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return -1;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

CopyMarks copyMarksOf(const ProductRow& entry)
{
    CopyMarks marks;
    const std::string id = entry.id();
    constexpr std::string_view kPrintCopy = "-print-copy-";
    // Searches from the end, because a row's own id may already contain the same marker.
    if (const auto at = id.rfind(kPrintCopy); at != std::string::npos)
        marks.printCopy = digitsValue(std::string_view(id).substr(at + kPrintCopy.size()));
    if (const auto labelNo = entry.value("_label_no")) {
        const auto slash = labelNo->find('/');
        const std::int64_t k =
            slash == std::string::npos ? -1 : digitsValue(std::string_view(*labelNo).substr(0, slash));
        const std::int64_t n =
            slash == std::string::npos ? -1 : digitsValue(std::string_view(*labelNo).substr(slash + 1));
        // A malformed or impossible "k/n", such as "3/2", leaves the default of 1 of 1.
        if (k >= 1 && n >= k) {
            marks.labelNo = k;
            marks.labelOf = n;
        }
    }
    return marks;
}

// Whether `next` follows `previous` as a further copy of the same row.
bool continuesCopies(const CopyMarks& previous, const CopyMarks& next)
{
    // A copy number above 0 must follow the one before it within the same label number.
    if (next.printCopy > 0)
        return previous.printCopy == next.printCopy - 1 && previous.labelNo == next.labelNo &&
               previous.labelOf == next.labelOf;
    // Here the copy number is 0 or absent, so only the next label number of the same total
    // continues the group. Labels 1/2 and 2/2 with two copies each thus form one group of four.
    return next.labelNo > 1 && previous.labelNo == next.labelNo - 1 && previous.labelOf == next.labelOf;
}

} // namespace

std::vector<PrintCopy> printCopies(const ProductList& printList)
{
    std::vector<PrintCopy> copies(printList.size());
    std::int64_t row = 0;
    std::size_t groupStart = 0;
    CopyMarks previous;
    // The group's size is known only at its end, so its entries are filled in then. Copy numbers
    // 0, 1, 0 give row 1 as 1 of 2 and 2 of 2, then row 2 as 1 of 1.
    const auto closeGroup = [&](std::size_t end) {
        const auto count = std::int32_t(end - groupStart);
        for (std::size_t i = groupStart; i < end; ++i)
            copies[i] = PrintCopy{row, std::int32_t(i - groupStart + 1), count};
    };
    for (std::size_t i = 0; i < printList.size(); ++i) {
        const CopyMarks marks = copyMarksOf(printList[i]);
        if (i == 0 || !continuesCopies(previous, marks)) {
            if (i > 0)
                closeGroup(i);
            groupStart = i;
            ++row;
        }
        previous = marks;
    }
    // No further entry closes the last group, so it is closed here.
    if (!printList.empty())
        closeGroup(printList.size());
    return copies;
}

} // namespace tagsmith
