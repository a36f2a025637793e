#pragma once

class QWidget;

namespace tagsmith::ui {

// The widget that takes the standard editing keys when one has focus: a text field, a text
// area, a spin box or an editable list. Canvas commands leave the keys to it.
QWidget* focusedTextInput();

// Sends an editing command ("undo", "redo", "cut", "copy", "paste", "selectAll") to the
// focused text input; false when none has focus.
bool forwardToTextInput(const char* command);

} // namespace tagsmith::ui
