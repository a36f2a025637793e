/*
 * Gives an undo step its catalog key and English text from a constant table that is indexed by the
 * number of the EditStep. The returned views point at string literals, so they stay valid while
 * the program runs and need no owner.
 */
#include "editor/edit_steps.h"

#include <array>
#include <cstddef>

namespace tagsmith {

namespace {

// In the order of EditStep. A step named like the command that makes it shares its text.
constexpr std::array<EditStepText, 37> kTexts = {{
    {"editor.steps.change", u"Change"},
    {"editor.steps.add", u"Add Element"},
    {"editor.canvas.paste", u"Paste"},
    {"editor.canvas.duplicate", u"Duplicate"},
    {"editor.canvas.cut", u"Cut"},
    {"editor.sidebar.design.delete", u"Delete"},
    {"editor.steps.move", u"Move"},
    {"editor.steps.resize", u"Resize"},
    {"editor.steps.rotate", u"Rotate"},
    {"editor.arrange.flip_horizontal", u"Flip Horizontally"},
    {"editor.arrange.flip_vertical", u"Flip Vertically"},
    {"editor.arrange.align_left", u"Align Left"},
    {"editor.arrange.align_center", u"Align Center"},
    {"editor.arrange.align_right", u"Align Right"},
    {"editor.arrange.align_top", u"Align Top"},
    {"editor.arrange.align_middle", u"Align Middle"},
    {"editor.arrange.align_bottom", u"Align Bottom"},
    {"editor.arrange.distribute_horizontally", u"Distribute Horizontally"},
    {"editor.arrange.distribute_vertically", u"Distribute Vertically"},
    {"editor.arrange.center_on_label", u"Center on Label"},
    {"editor.arrange.bring_to_front", u"Bring to Front"},
    {"editor.arrange.bring_forward", u"Bring Forward"},
    {"editor.arrange.send_backward", u"Send Backward"},
    {"editor.arrange.send_to_back", u"Send to Back"},
    {"editor.arrange.lock", u"Lock"},
    {"editor.arrange.unlock", u"Unlock"},
    {"editor.steps.edit_content", u"Edit Content"},
    {"editor.steps.change_column", u"Change Column"},
    {"editor.steps.change_type", u"Change Type"},
    {"editor.steps.change_style", u"Change Style"},
    {"editor.steps.change_format", u"Change Format"},
    {"editor.steps.change_shape", u"Change Shape"},
    {"editor.steps.line_direction", u"Line Direction"},
    {"editor.steps.label_size", u"Label Size"},
    {"editor.steps.background", u"Label Background"},
    {"editor.steps.switch_design", u"Switch Design"},
    {"editor.steps.fix_data", u"Fix Data"},
}};

// FixData is the last step with the value 36, so 37 entries are needed. This compares the declared
// size only: entries in the wrong order, or fewer texts than the size, still compile. A new step
// therefore needs its text at the same position as its enumerator, a larger array size and, if it
// goes last, its own name here.
static_assert(kTexts.size() == std::size_t(EditStep::FixData) + 1, "one text per step");

} // namespace

EditStepText editStepText(EditStep step)
{
    // The position is the only link between step and text: Move is 6, and entry 6, counted from 0,
    // is the one for "Move".
    const auto index = std::size_t(step);
    // A number beyond the table gets the text of Change instead of reading past the end.
    return index < kTexts.size() ? kTexts[index] : kTexts[0];
}

} // namespace tagsmith
