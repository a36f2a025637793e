#include "layout/grid.h"

#include "layout/length_guard.h"

#include <cmath>

namespace tagsmith {

namespace {

// Columns fit between side margins of 3.76 mm, the least the print settings call safe: with
// 4.76 mm the Avery 5160 sheet's three columns (207.963 mm of 215.9) came out as two.
constexpr double kFitSideAllowance = 2 * 3.76;
// A label size for a grid keeps the wider 4.76 mm sides.
constexpr double kSideAllowance = 9.52;
constexpr double kTopBottomAllowance = 2 * 12.7;
// Lets a grid that fits exactly count as fitting despite floating-point noise.
constexpr double kFitTolerance = 0.01;
// Size given to a label when the requested grid leaves no room for one.
constexpr double kFallbackTagSize = 10;

int labelsThatFit(double usable, double size, double gap)
{
    const double pitch = size + gap;
    // Without a positive label and pitch there is no meaningful count: report that nothing
    // fits, which callers already handle (they keep the old grid or raise it to 1).
    if (size <= 0 || pitch <= 0)
        return 0;
    const double count = std::floor((usable + gap + kFitTolerance) / pitch);
    if (count <= 0)
        return 0;
    return static_cast<int>(std::min(count, static_cast<double>(kMaxGridCount)));
}

} // namespace

GridForLabelSize gridForLabelSize(const GridForLabelSizeInput& in)
{
    const double paperWidth = sizeLength(in.paperWidth);
    const double paperHeight = sizeLength(in.paperHeight);
    const double tagWidth = sizeLength(in.tagWidth);
    const double tagHeight = sizeLength(in.tagHeight);
    const double gapX = finiteLength(in.gapX);
    const double gapY = finiteLength(in.gapY);

    GridForLabelSize out;
    out.cols = labelsThatFit(paperWidth - kFitSideAllowance, tagWidth, gapX);
    out.rows = labelsThatFit(paperHeight - kTopBottomAllowance, tagHeight, gapY);
    const double gridWidth = out.cols * (tagWidth + gapX) - gapX;
    const double gridHeight = out.rows * (tagHeight + gapY) - gapY;
    out.marginLeft = (paperWidth - gridWidth) / 2;
    out.marginTop = (paperHeight - gridHeight) / 2;
    out.gapX = gapX;
    out.gapY = gapY;
    return out;
}

LabelSizeForGrid labelSizeForGrid(const LabelSizeForGridInput& in)
{
    const double paperWidth = sizeLength(in.paperWidth);
    const double paperHeight = sizeLength(in.paperHeight);
    const int rows = gridCount(in.rows);
    const int cols = gridCount(in.cols);
    const double gapX = finiteLength(in.gapX);
    const double gapY = finiteLength(in.gapY);

    const double gapsX = std::max(0.0, (cols - 1) * gapX);
    const double gapsY = std::max(0.0, (rows - 1) * gapY);
    LabelSizeForGrid out;
    out.tagWidth = std::floor((paperWidth - kSideAllowance - gapsX) / cols * 10) / 10;
    out.tagHeight = std::floor((paperHeight - kTopBottomAllowance - gapsY) / rows * 10) / 10;
    out.marginLeft = (paperWidth - (cols * out.tagWidth + gapsX)) / 2;
    out.marginTop = (paperHeight - (rows * out.tagHeight + gapsY)) / 2;
    // Replaced only after the margins were taken from the unusable size. A zero size is as
    // unusable as a negative one (nothing can be drawn or divided by it), so it is replaced too.
    if (!(out.tagWidth > 0))
        out.tagWidth = kFallbackTagSize;
    if (!(out.tagHeight > 0))
        out.tagHeight = kFallbackTagSize;
    out.gapX = gapX;
    out.gapY = gapY;
    return out;
}

double roundToHundredths(double value)
{
    return std::floor(value * 100 + 0.5) / 100;
}

GridMargins centredGridMargins(const CentredGridInput& in)
{
    const int rows = gridCount(in.rows);
    const int cols = gridCount(in.cols);
    const double gridWidth = cols * sizeLength(in.tagWidth) + std::max(0, cols - 1) * finiteLength(in.gapX);
    const double gridHeight = rows * sizeLength(in.tagHeight) + std::max(0, rows - 1) * finiteLength(in.gapY);
    return GridMargins{roundToHundredths((sizeLength(in.paperWidth) - gridWidth) / 2),
                       roundToHundredths((sizeLength(in.paperHeight) - gridHeight) / 2)};
}

} // namespace tagsmith
