#pragma once

#include "core/document_model.h"
#include "layout/layout_engine.h"

#include <optional>
#include <string>

namespace tagsmith {

// At most this many labels are printed by one export through copies. A data list longer than
// this is still printed once per row.
inline constexpr int MAX_PRINTED_LABELS = 5000;

// One sheet, flattened for the settings panel, the preview and the export.
struct PrintSettings {
    std::string size;
    double width = 0;
    double height = 0;
    std::optional<std::string> shape; // "round": every slot is an ellipse
    // A rectangular label's corners, as a described sheet (layout/label_sheet.h) gives them.
    std::optional<double> cornerRadius;
    // Labels are folded tent cards (true) or flat (false), as the sheet or the user chose;
    // absent: as the design says (foldsAsTentCard).
    std::optional<bool> foldable;
    double tagWidth = 0;
    double tagHeight = 0;
    int rows = 1;
    int cols = 1;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    double marginLeft = 0;
    double gapX = 0;
    double gapY = 0;
    // Kept as the user chose it, so it may lie past a grid that later shrank: every use
    // clamps it with clampStartSlot.
    int startSlot = 1;

    bool isRound() const { return shape == "round"; }

    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

// Spacing mode gives the sheet's own margins (what the settings panel edits); computed mode
// gives the position of slot 1 as the top and left margins (what the preview and export draw).
enum class MarginMode { Spacing, Computed };

PrintSettings buildPrintSettings(const Template& design, const SheetLayout& sheet,
                                 const ComputedLayout& layout, int startSlot,
                                 MarginMode mode = MarginMode::Spacing);

// Copies of each data row in one export: the chosen quantity (absent until the user picks
// one), bounded so that copies never take the print list past MAX_PRINTED_LABELS; without a
// choice one copy per row, or one full sheet when there are no rows. Always at least 1.
int copiesPerRow(std::int64_t rowCount, std::optional<double> printQuantity, double rows, double cols);

// The labels of one export in order: each row `copies` times side by side, each entry a copy
// of its row with the id "<row id>-print-copy-<n>"; without rows, `copies` empty labels
// "template-print-copy-<n>". `copies` is held within 1 and the copies bound of copiesPerRow.
ProductList buildPrintList(const ProductList& rows, int copies);

// Which data row, and which of its copies, a label of a print list is. The copies that
// buildPrintList puts side by side and the copies a quantity expansion made ("_label_no"
// "k/n") are copies of one row: a row expanded to 2 and printed 3 times is copies 1 to 6.
struct PrintCopy {
    std::int64_t row = 1; // from 1
    std::int32_t copy = 1;
    std::int32_t copies = 1;
};
std::vector<PrintCopy> printCopies(const ProductList& printList);

} // namespace tagsmith
