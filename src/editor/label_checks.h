#pragma once

#include "core/document_model.h"
#include "fields/field_template.h"
#include "i18n/message_text.h"
#include "layout/print_settings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagsmith {

class PictureCache;

// The check of a print run before it is exported or printed: every label of the print list
// (every row times its copies) against the rules below, measured as the label painter draws
// it (its barcodes, its fitted texts, its pictures, the sheet's slots).
//
//   B1-B6  a barcode's value and size (render/barcode_check.h); B7 a value twice in the run
//          for an element marked unique
//   T1     a text that overflows its box; T3 a character the text's font lacks
//   F1     a bound column empty in a row; F2 a bound column the data does not have
//   I1     a picture missing or unreadable; I2 a picture below 150 dpi as placed
//   L1     an element past the label's edge; L2 a slot beyond the paper; L3 no labels, or
//          more asked for than the 5000-label limit lets copies print
//   E1     a field template that cannot be filled for a row (the label shows why in red)
enum class CheckRule : std::uint8_t { B1, B2, B3, B4, B5, B6, B7, T1, T3, F1, F2, I1, I2, L1, L2, L3, E1 };
enum class CheckSeverity : std::uint8_t { Error, Warning, Info };

std::string_view checkRuleId(CheckRule rule); // "B3"
CheckSeverity severityOf(CheckRule rule);
std::string_view severityName(CheckSeverity s); // "error", "warning", "info"

enum class FixKind : std::uint8_t { CheckDigit, Pad, Upper, ShrinkToFit, MapColumn };
std::string_view fixKindName(FixKind kind); // "check-digit", "pad", "upper", "shrink-to-fit", "map-column"

// What a fix does. Value fixes write `value` into the row's `column` (or, where the value is
// the design's own text, into the element's static text); shrinking to fit and mapping a
// column change the design.
struct CheckFix {
    FixKind kind = FixKind::CheckDigit;
    std::string value;  // the corrected value; the column mapped to; the size shrunk to (points)
    std::string column; // where a value fix writes it; empty: the element's static text
};

struct CheckFinding {
    CheckRule rule = CheckRule::B1;
    std::int64_t row = 0;  // the data row from 1, as the grid numbers it; 0: not of one row
    std::int32_t copy = 0; // which of the row's copies, from 1; 0: not of one label
    std::int64_t page = 0; // from 1; 0: not of one label or slot
    std::int64_t slot = 0; // on its page, from 1
    int element = -1;      // index in the design's elements; -1: not of one element
    std::string elementId;
    std::string field; // the bound column, or the one the finding names
    std::string value; // the value checked
    MessageText message;
    std::optional<CheckFix> fix;

    CheckSeverity severity() const { return severityOf(rule); }
};

struct CheckSummary {
    std::int64_t rowsChecked = 0;
    std::int64_t labelsChecked = 0;
    std::int64_t errors = 0;
    std::int64_t warnings = 0;
    std::int64_t infos = 0;
};

struct CheckReport {
    CheckSummary summary;
    // Sorted by row, then element order, then rule (then copy); findings of no row first.
    std::vector<CheckFinding> findings;
    bool cancelled = false;
};

struct CheckRequest {
    Template design;
    std::shared_ptr<const ProductList> rows = std::make_shared<const ProductList>(); // the data rows
    PrintSettings paper; // computed mode, as the export takes it
    int copies = 1;      // of each row, as copiesPerRow gives them
    // The quantity the user asked for, when more than the label limit lets copies print is a
    // finding (L3).
    std::optional<double> requestedQuantity;
    std::shared_ptr<const FieldJob> job; // none: now, in English
    PictureCache* pictures = nullptr;    // none: the process-wide cache
    // Whether pictures from the web that are not loaded yet are downloaded to be checked (the
    // command line, after its preload); the window checks only what it has.
    bool downloadPictures = true;
};

// Checks the whole print run on the calling thread and the global thread pool. `progress` is
// called with 0-100 as rows are done (from the worker threads); `cancelled` is polled between
// rows and ends the run early with `cancelled` set.
CheckReport checkPrintRun(const CheckRequest& request, const std::function<void(int)>& progress = {},
                          const std::function<bool()>& cancelled = {});

// The findings of one label of the report (its data row, copy 1 when the run prints copies
// alike), and those of no row: what the canvas marks on the label it shows.
std::vector<const CheckFinding*> findingsOfRow(const CheckReport& report, std::int64_t row);

} // namespace tagsmith
