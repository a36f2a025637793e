/*
 * Builds label designs for layout tests: three Avery sheets with a fixed grid, and one plain
 * address label that suggests no layout. Each call returns a new Template made from JSON, so tests
 * share no state. All lengths are in millimetres.
 */
#pragma once

#include "core/document_model.h"

#include <string>

namespace tagsmith::test {

// Avery sheet designs as the catalogue describes them: label size, paper, grid, margins
// (top, right, bottom, left) and gaps.
inline Template averySheet(const std::string& id, double w, double h, const Json& paper, int rows, int cols,
                           const double (&margins)[4], double gapX, double gapY)
{
    // The id doubles as the name. margins is a reference to an array of four, so a longer list
    // does not compile, but a shorter one does and fills the rest with 0.
    return Template(Json{{"id", id},
                         {"name", id},
                         {"category", "avery"},
                         {"width", w},
                         {"height", h},
                         {"elements", Json::array()},
                         {"suggestedLayout",
                          {{"paper", paper},
                           {"layout", {{"type", "manual"}, {"rows", rows}, {"cols", cols}}},
                           {"spacing",
                            {{"marginTop", margins[0]},
                             {"marginRight", margins[1]},
                             {"marginBottom", margins[2]},
                             {"marginLeft", margins[3]},
                             {"gapX", gapX},
                             {"gapY", gapY}}}}}});
}

inline Json letterPaperJson()
{
    return Json{{"size", "Letter"}, {"width", 215.9}, {"height", 279.4}};
}

inline Template avery5160()
{
    // The numbers fill the Letter sheet exactly: 3.969 + 3 × 66.675 + 2 × 3.969 + 3.968 = 215.9
    // across and 12.7 + 10 × 25.4 + 12.7 = 279.4 down.
    return averySheet("avery-5160-compatible", 66.675, 25.4, letterPaperJson(), 10, 3,
                      {12.7, 3.968, 12.7, 3.969}, 3.969, 0);
}

inline Template avery5193()
{
    Json paper = letterPaperJson();
    // Added to this function's own copy, so the other Letter designs carry no shape.
    paper["shape"] = "round";
    return averySheet("avery-5193-compatible", 41.276, 41.276, paper, 6, 4, {13.945, 10.561, 13.944, 10.559},
                      9.892, 0.771);
}

inline Template avery7160()
{
    // Across, 7.479 + 3 × 63.994 + 2 × 2.046 + 6.447 = 210, the full A4 width.
    return averySheet("avery-7160-compatible", 63.994, 38.1,
                      Json{{"size", "A4"}, {"width", 210}, {"height", 297}}, 7, 3,
                      {15.487, 6.447, 14.813, 7.479}, 2.046, 0);
}

// The first built-in design: the standard address label on the default Letter sheet.
inline Template addressDesign()
{
    // Same label size as avery5160, but without suggestedLayout or category.
    return Template(Json{{"id", "address-standard"},
                         {"name", "Standard Address Label"},
                         {"width", 66.675},
                         {"height", 25.4},
                         {"elements", Json::array()}});
}

} // namespace tagsmith::test
