#pragma once

#include "core/document_model.h"

namespace tagsmith {

// One label per page, the page the label's size (roll and thermal printers): "Custom" paper of
// w x h mm without a shape, a 1 x 1 grid, no margins and no gaps. The export command, the
// print panel's label size and the thermal sizes all print single labels this way.
SheetLayout singleLabelSheet(double width, double height);

} // namespace tagsmith
