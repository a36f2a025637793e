/*
 * Places a grid of equal labels on a sheet. computeSheetLayout turns a design and its sheet
 * settings into a request and lets LayoutCalculator either find the counts that fit or take the
 * manual ones, then centre the grid between the margins. calculateTagPosition starts from the
 * resulting offsets, so it has to be given the same label size and gaps. Incoming lengths and
 * manual counts pass through the guard functions before they are used in arithmetic.
 */
#include "layout/layout_engine.h"

#include "layout/length_guard.h"

#include <array>
#include <cmath>

namespace tagsmith {

namespace {

// Custom is listed with zero measures, so finding it by name does not yield a sheet size.
constexpr std::array<PaperSize, 4> kPaperSizes{{
    {"Letter", 215.9, 279.4},
    {"A4", 210, 297},
    {"Legal", 215.9, 355.6},
    {"Custom", 0, 0},
}};

// guardedSheet fills these fields by position, and as they share one type a changed order would
// still compile.
struct Sheet {
    double labelWidth, labelHeight;
    double paperWidth, paperHeight;
    double marginTop, marginRight, marginBottom, marginLeft;
    double gapX, gapY;

    double usableWidth() const { return paperWidth - marginLeft - marginRight; }
    double usableHeight() const { return paperHeight - marginTop - marginBottom; }
};

Sheet guardedSheet(const LayoutRequest& r)
{
    return Sheet{sizeLength(r.templateDimensions.width),
                 sizeLength(r.templateDimensions.height),
                 sizeLength(r.paper.width),
                 sizeLength(r.paper.height),
                 finiteLength(r.spacing.marginTop()),
                 finiteLength(r.spacing.marginRight()),
                 finiteLength(r.spacing.marginBottom()),
                 finiteLength(r.spacing.marginLeft()),
                 finiteLength(r.spacing.gapX()),
                 finiteLength(r.spacing.gapY())};
}

// Labels of `size` with `gap` between them that fit along `usable`, at least one. A label
// without size, or a gap that swallows the whole label, has no meaningful count: one slot.
int fittingCount(double usable, double size, double gap)
{
    const double pitch = size + gap;
    if (size <= 0 || pitch <= 0)
        return 1;
    // n labels need n * size + (n - 1) * gap, which fits when n <= (usable + gap) / pitch. With
    // 190 usable, labels of 60 and gaps of 5, 195 / 65 gives 3.
    return gridCount(std::floor((usable + gap) / pitch));
}

double gridExtent(int count, double size, double gap)
{
    return count * size + (count - 1) * gap;
}

ComputedLayout finish(int rows, int cols, double width, double height, double x, double y)
{
    return ComputedLayout{rows, cols, rows * cols, width, height, x, y};
}

} // namespace

std::span<const PaperSize> paperSizes()
{
    return kPaperSizes;
}

std::optional<PaperSize> paperSizeNamed(std::string_view size)
{
    for (const auto& p : kPaperSizes)
        if (p.size == size)
            return p;
    return std::nullopt;
}

// For 190 usable after a left margin of 10, labels of 50 and gaps of 5 give 3 columns and a width
// of 160, so the grid starts at 10 + 30 / 2 = 25.
ComputedLayout LayoutCalculator::calculateOptimalLayout(const LayoutRequest& request)
{
    const Sheet s = guardedSheet(request);
    const double usableWidth = s.usableWidth();
    const double usableHeight = s.usableHeight();
    const int cols = fittingCount(usableWidth, s.labelWidth, s.gapX);
    const int rows = fittingCount(usableHeight, s.labelHeight, s.gapY);
    const double width = gridExtent(cols, s.labelWidth, s.gapX);
    const double height = gridExtent(rows, s.labelHeight, s.gapY);
    // No floor here: a forced single slot larger than the area overhangs both sides.
    return finish(rows, cols, width, height, s.marginLeft + (usableWidth - width) / 2,
                  s.marginTop + (usableHeight - height) / 2);
}

ComputedLayout LayoutCalculator::calculateManualLayout(const LayoutRequest& request, double rows, double cols)
{
    const Sheet s = guardedSheet(request);
    const int r = gridCount(rows);
    const int c = gridCount(cols);
    const double width = gridExtent(c, s.labelWidth, s.gapX);
    const double height = gridExtent(r, s.labelHeight, s.gapY);
    // A grid larger than the usable area starts at the margin and overhangs only to the right and
    // bottom; a manual count is not checked for fit.
    return finish(r, c, width, height, s.marginLeft + std::max(0.0, (s.usableWidth() - width) / 2),
                  s.marginTop + std::max(0.0, (s.usableHeight() - height) / 2));
}

QPointF LayoutCalculator::calculateTagPosition(int slotIndex, const ComputedLayout& layout, double tagWidth,
                                               double tagHeight, const Spacing& spacing)
{
    const int cols = gridCount(layout.cols);
    // Floored division keeps the rule consistent for an index before slot 0.
    int row = slotIndex / cols;
    int col = slotIndex % cols;
    // C++ division truncates towards zero: slot -1 with 3 columns gives row 0 and column -1,
    // corrected here to row -1 and column 2.
    if (col < 0) {
        col += cols;
        --row;
    }
    const double x =
        finiteLength(layout.offsetX) + col * (sizeLength(tagWidth) + finiteLength(spacing.gapX()));
    const double y =
        finiteLength(layout.offsetY) + row * (sizeLength(tagHeight) + finiteLength(spacing.gapY()));
    return {x, y};
}

LayoutRequest layoutRequestFor(const Template& design, const SheetLayout& sheet)
{
    return LayoutRequest{
        {design.width(), design.height()}, {sheet.paper.width(), sheet.paper.height()}, sheet.spacing};
}

ComputedLayout computeSheetLayout(const Template& design, const SheetLayout& sheet)
{
    const LayoutRequest request = layoutRequestFor(design, sheet);
    if (sheet.layout.isManual())
        return LayoutCalculator::calculateManualLayout(request, sheet.layout.rows(), sheet.layout.cols());
    return LayoutCalculator::calculateOptimalLayout(request);
}

} // namespace tagsmith
