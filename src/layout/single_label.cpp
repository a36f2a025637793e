/*
 * Builds the sheet for printing one label per page, with page and label the same size. Each margin
 * and gap is written as an explicit 0, so the result does not lean on Spacing's defaults.
 */
#include "layout/single_label.h"

namespace tagsmith {

SheetLayout singleLabelSheet(double width, double height)
{
    SheetLayout sheet;
    sheet.paper =
        Paper{Json{{"size", "Custom"}, {"width", numberJson(width)}, {"height", numberJson(height)}}};
    sheet.layout = LayoutStrategy::manual(1, 1);
    sheet.spacing = Spacing(Json{{"marginTop", 0},
                                 {"marginRight", 0},
                                 {"marginBottom", 0},
                                 {"marginLeft", 0},
                                 {"gapX", 0},
                                 {"gapY", 0}});
    return sheet;
}

} // namespace tagsmith
