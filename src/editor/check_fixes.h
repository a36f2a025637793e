#pragma once

#include "editor/label_checks.h"

#include <set>
#include <string>
#include <vector>

namespace tagsmith {

// One cell a fix changes, as the fix list shows it before anything is written.
struct RowFix {
    std::size_t row = 0; // index in the rows
    std::string column;
    std::string before;
    std::string after;
    CheckRule rule = CheckRule::B3;
    FixKind kind = FixKind::CheckDigit;
};

// The value fixes of `findings` (those of `kinds`) that write into rows: one per cell, in row
// order. Copies of a row share its cells; a cell that two findings would set differently is
// left out, as is one whose value has changed since the check.
std::vector<RowFix> rowFixes(const ProductList& rows, const std::vector<const CheckFinding*>& findings,
                             const std::set<FixKind>& kinds);
std::vector<RowFix> rowFixes(const ProductList& rows, const std::vector<CheckFinding>& findings,
                             const std::set<FixKind>& kinds);

// The rows with the fixes written.
ProductList withRowFixes(ProductList rows, const std::vector<RowFix>& fixes);

// Whether a finding's fix changes the design rather than a row: shrinking a text to fit,
// binding an element to another column, a code's own text corrected.
bool isDesignFix(const CheckFinding& finding);

// The design with the fix of `finding` made (unchanged when it has none for the design).
Template withDesignFix(const Template& design, const CheckFinding& finding);

} // namespace tagsmith
