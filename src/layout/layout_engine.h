#pragma once

#include "core/document_model.h"

#include <QPointF>

#include <span>
#include <string_view>

namespace tagsmith {

struct SizeMm {
    double width = 0;
    double height = 0;

    friend bool operator==(const SizeMm&, const SizeMm&) = default;
};

// The slot grid of one sheet.
struct ComputedLayout {
    int rows = 1;
    int cols = 1;
    int totalSlots = 1;
    // Extent of the slot grid, gaps included.
    double actualWidth = 0;
    double actualHeight = 0;
    // From the paper's top-left corner to the top-left corner of slot 1.
    double offsetX = 0;
    double offsetY = 0;

    friend bool operator==(const ComputedLayout&, const ComputedLayout&) = default;
};

// One row of the paper-size table (PAPER_SIZES).
struct PaperSize {
    std::string_view size;
    double width;
    double height;
};

// Letter, A4, Legal and Custom (0 x 0 until the user enters a size).
std::span<const PaperSize> paperSizes();
std::optional<PaperSize> paperSizeNamed(std::string_view size);

struct LayoutRequest {
    SizeMm templateDimensions;
    SizeMm paper;
    Spacing spacing;
};

struct LayoutCalculator {
    // As many labels as the area inside the margins holds (at least one), centred in that
    // area; a single label larger than the area overhangs both sides equally.
    static ComputedLayout calculateOptimalLayout(const LayoutRequest& request);
    // A fixed grid, centred when it is smaller than the area inside the margins, else
    // starting at the top-left margins. Rows and columns are not fitted to the paper.
    static ComputedLayout calculateManualLayout(const LayoutRequest& request, double rows, double cols);
    // Top-left corner in mm of the 0-based slot `slotIndex`.
    static QPointF calculateTagPosition(int slotIndex, const ComputedLayout& layout, double tagWidth,
                                        double tagHeight, const Spacing& spacing);
};

// The grid of a design on a sheet: manual strategies keep their rows and columns, anything
// else is laid out automatically.
LayoutRequest layoutRequestFor(const Template& design, const SheetLayout& sheet);
ComputedLayout computeSheetLayout(const Template& design, const SheetLayout& sheet);

} // namespace tagsmith
