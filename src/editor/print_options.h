#pragma once

#include "editor/editor_state.h"
#include "layout/print_options_update.h"
#include "layout/print_settings.h"

#include <optional>
#include <string>

namespace tagsmith {

struct EditorPrintState {
    EditorState state;
    PrintChoices choices;
};

// Applies a settings change in this order: the resized design (one undo step; none when it
// leaves the design as it is), a non-zero quantity, the cut marks, then the sheet: start slot (1 for 0, not
// clamped here), paper size, shape and fold choice (absent ones removed), all six margins and
// gaps, and a manual grid when rows and columns are both at least 1.
// Switching to `templateId` is the editor's job (it looks the design up and records the
// switch) and must happen before this is called; it is ignored here.
// Sizes that are not finite numbers above 0 and margins or gaps that are not finite numbers
// are left out, so they never reach the layout.
EditorPrintState applyPrintOptions(const EditorState& state, const PrintChoices& choices,
                                   const PrintOptionsUpdate& update);

// A single roll label of w x h mm: the design takes that size (one undo step), the paper and
// grid become singleLabelSheet's (the paper without a shape), the top and left margins and
// both gaps 0 (right and bottom margins stay). Nothing when w or h is not a finite number above 0.
// With `scaleContent` font sizes follow the label (editor/element_edits' withLabelSize).
std::optional<EditorState> applyLabelSize(const EditorState& state, double width, double height,
                                          bool scaleContent = false);

} // namespace tagsmith
