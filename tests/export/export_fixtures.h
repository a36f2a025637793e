#pragma once

// Designs, rows and sheets shared by the export tests.

#include "core/document_model.h"
#include "layout/print_settings.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace tagsmith::test {

// A design showing the row's `name` in the middle of the label, on a white background
// (which must not hide the cut marks on the slot's edges).
Template nameDesign(double width, double height, const Json& extraElements = Json::array());

// Rows with name "L1" ... "L<count>" (or another prefix) and sku 9780000000001 + i.
ProductList namedRows(int count, const std::string& prefix = "L");

// The sheet of `design` on `paper` (size, width, height[, shape, foldable]) with a manual
// grid and `spacing` (default: the default spacing), in computed mode.
PrintSettings sheetFor(const Template& design, const Json& paper, int rows, int cols, int startSlot = 1,
                       const Json& spacing = {});

// The design exported as one roll label of its own size without cut marks, for a row with
// nothing but an id; the written file's path, or empty when the export failed.
QString exportRollLabel(const Template& design);

// A small opaque PNG as a data address.
std::string pngDataAddress(int width, int height);

} // namespace tagsmith::test
