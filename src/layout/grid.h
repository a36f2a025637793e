#pragma once

namespace tagsmith {

// Grid helpers of the print-layout settings and the sidebar's template picker. They re-grid
// a sheet when the label size, the grid or the gaps change. Unlike the layout engine they
// work with fixed allowances instead of the sheet's own margins (labels fit between 3.76 mm
// at the sides and 12.7 mm at top and bottom; a label size for a grid leaves 4.76 mm at the
// sides), and centre the grid on the whole paper.

struct GridForLabelSizeInput {
    double paperWidth = 0;
    double paperHeight = 0;
    double tagWidth = 0;
    double tagHeight = 0;
    double gapX = 0;
    double gapY = 0;
};

struct GridForLabelSize {
    // May be 0 when not even one label fits; callers raise it to 1 where they need a grid.
    int rows = 0;
    int cols = 0;
    double marginTop = 0;
    double marginLeft = 0;
    double gapX = 0;
    double gapY = 0;
};

GridForLabelSize gridForLabelSize(const GridForLabelSizeInput& input);

struct LabelSizeForGridInput {
    double paperWidth = 0;
    double paperHeight = 0;
    double rows = 1;
    double cols = 1;
    double gapX = 0;
    double gapY = 0;
};

struct LabelSizeForGrid {
    double tagWidth = 0;
    double tagHeight = 0;
    double marginLeft = 0;
    double marginTop = 0;
    double gapX = 0;
    double gapY = 0;
};

// The largest label (in 0.1 mm steps) that gives the requested grid.
LabelSizeForGrid labelSizeForGrid(const LabelSizeForGridInput& input);

struct CentredGridInput {
    double paperWidth = 0;
    double paperHeight = 0;
    double tagWidth = 0;
    double tagHeight = 0;
    double rows = 1;
    double cols = 1;
    double gapX = 0;
    double gapY = 0;
};

struct GridMargins {
    double marginLeft = 0;
    double marginTop = 0;
};

// Margins that centre the grid on the paper, to 0.01 mm (halves towards positive infinity);
// negative when the grid is larger than the paper.
GridMargins centredGridMargins(const CentredGridInput& input);

// Nearest 0.01 with halves rounded towards positive infinity (4.125 -> 4.13, -4.125 -> -4.12).
double roundToHundredths(double value);

} // namespace tagsmith
