#pragma once

#include <cstdint>
#include <string_view>

namespace tagsmith {

// What one undo step did, so that Edit ▸ Undo can say "Undo Move". Every recorded change of
// the design names its step; a gesture's later moves are folded into the step its first move
// recorded.
enum class EditStep : std::uint8_t {
    Change, // a change without a better name
    Add,
    Paste,
    Duplicate,
    Cut,
    Delete,
    Move,
    Resize,
    Rotate,
    FlipHorizontal,
    FlipVertical,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignTop,
    AlignMiddle,
    AlignBottom,
    DistributeHorizontally,
    DistributeVertically,
    CentreOnLabel,
    BringToFront,
    BringForward,
    SendBackward,
    SendToBack,
    Lock,
    Unlock,
    EditContent,
    ChangeColumn,
    ChangeType,
    ChangeStyle,
    ChangeFormat,
    ChangeShape,
    LineDirection,
    LabelSize,
    Background,
    SwitchDesign,
    FixData, // the check's fixes written into the rows: a data edit, undone as one
};

// The message catalog key of the step's name and its English text.
struct EditStepText {
    std::string_view key;
    std::u16string_view english;
};
EditStepText editStepText(EditStep step);

// "Undo {step}" and "Redo {step}": the catalog keys and English texts of the menu entries.
inline constexpr std::string_view kUndoStepKey = "editor.steps.undo";
inline constexpr std::u16string_view kUndoStepEnglish = u"Undo {step}";
inline constexpr std::string_view kRedoStepKey = "editor.steps.redo";
inline constexpr std::u16string_view kRedoStepEnglish = u"Redo {step}";

} // namespace tagsmith
