/*
 * Turns print settings into changes of the editor's state, on copies that the caller takes over.
 * applyPrintOptions carries over the parts that an update contains, in a fixed order, each step
 * building on the state the one before returned. applyLabelSize sets design, paper, grid and
 * spacing together for a single label. Both filter sizes before they reach the layout, where a
 * zero or a non-finite number could end up in a division.
 */
#include "editor/print_options.h"

#include "editor/element_edits.h"
#include "layout/length_guard.h"
#include "layout/single_label.h"

#include <cmath>

namespace tagsmith {

namespace {

// The design fields of a resized design, without sizes that would reach a division.
Json guardedDesignChanges(const Template& design)
{
    // Works on a copy of the design's fields. A side that is not a positive number is taken out of
    // the patch, not replaced: a width of 0 disappears while a valid height beside it is still
    // applied.
    Json changes = design.json();
    for (const char* key : {"width", "height"}) {
        const auto it = changes.find(key);
        if (it != changes.end() && !(it->is_number() && isPositiveSize(it->get<double>())))
            changes.erase(key);
    }
    return changes;
}

// Leaves the key out for NaN or infinity, so the patch says nothing about that field.
void putFinite(Json& record, const char* key, double value)
{
    if (std::isfinite(value))
        record[key] = numberJson(value);
}

} // namespace

EditorPrintState applyPrintOptions(const EditorState& state, const PrintChoices& choices,
                                   const PrintOptionsUpdate& update)
{
    EditorPrintState out{state, choices};

    if (update.customTemplate) {
        EditorState resized =
            updateTemplate(out.state, guardedDesignChanges(*update.customTemplate), EditStep::LabelSize);
        // Recording an unchanged design would leave an undo step that does nothing.
        if (!resized.design().sameValueAs(out.state.design()))
            out.state = std::move(resized);
    }

    // 0 and NaN count as no quantity, and the earlier choice stays. NaN needs its own test because
    // it compares unequal to 0.
    if (update.printQuantity && *update.printQuantity != 0 && !std::isnan(*update.printQuantity))
        out.choices.printQuantity = update.printQuantity;
    if (update.cutMarks)
        out.choices.cutMarks = update.cutMarks;

    if (const auto& p = update.paper) {
        // Only 0 is replaced; other values pass as they are, since the number of slots may still
        // change below.
        out.choices.startSlot = p->startSlot == 0 ? 1 : p->startSlot;

        Json paper{{"size", p->size}};
        if (isPositiveSize(p->width))
            paper["width"] = numberJson(p->width);
        if (isPositiveSize(p->height))
            paper["height"] = numberJson(p->height);
        // An absent value is written as null and not left out, because null removes the field from
        // the paper while a missing key would keep the old one.
        paper["shape"] = p->shape ? Json(*p->shape) : Json(nullptr);
        paper["cornerRadius"] = p->cornerRadius ? numberJson(*p->cornerRadius) : Json(nullptr);
        paper["foldable"] = p->foldable ? Json(*p->foldable) : Json(nullptr);
        out.state = updatePaper(out.state, paper);

        Json spacing = Json::object();
        putFinite(spacing, "marginTop", p->marginTop);
        putFinite(spacing, "marginRight", p->marginRight);
        putFinite(spacing, "marginBottom", p->marginBottom);
        putFinite(spacing, "marginLeft", p->marginLeft);
        putFinite(spacing, "gapX", p->gapX);
        putFinite(spacing, "gapY", p->gapY);
        out.state = updateSpacing(out.state, spacing);

        // A re-grid that fits nothing reports 0 rows or columns: the grid then stays.
        if (p->rows >= 1 && p->cols >= 1)
            out.state =
                setLayoutStrategy(out.state, LayoutStrategy::manual(gridCount(p->rows), gridCount(p->cols)));
    }
    return out;
}

// Checks both sides before anything is built, so a bad size yields no state at all, not a
// half-changed one.
std::optional<EditorState> applyLabelSize(const EditorState& state, double width, double height,
                                          bool scaleContent)
{
    if (!isPositiveSize(width) || !isPositiveSize(height))
        return std::nullopt;
    Json changes{{"width", numberJson(width)}, {"height", numberJson(height)}};
    // Only the elements are taken from the scaled design. They go into the same patch as the size,
    // so one undo step takes back both.
    if (scaleContent)
        if (const Template scaled = withLabelSize(state.design(), width, height, true);
            scaled.json().contains("elements"))
            changes["elements"] = scaled.json().at("elements");
    EditorState next = updateTemplate(state, changes, EditStep::LabelSize);
    // The sheet is the label itself; paper, grid and spacing below all come from this one layout,
    // which keeps them consistent with each other.
    const SheetLayout single = singleLabelSheet(width, height);
    Json paper = single.paper.json;
    paper["shape"] = nullptr; // a null in the patch removes the round shape
    paper["cornerRadius"] = nullptr;
    next = updatePaper(next, paper);
    next = setLayoutStrategy(next, single.layout);
    // The editor's label size leaves the right and bottom margins as the user set them.
    next = updateSpacing(next, Json{{"marginTop", single.spacing.marginTop()},
                                    {"marginLeft", single.spacing.marginLeft()},
                                    {"gapX", single.spacing.gapX()},
                                    {"gapY", single.spacing.gapY()}});
    return next;
}

} // namespace tagsmith
