#pragma once

class QWidget;

namespace tagsmith::ui {

// The widget that takes the standard editing keys when one has focus: a text field, a text
// area, a spin box or an editable list. Canvas commands leave the keys to it.
QWidget* focusedTextInput();

// The focused widget when it uses the keys itself: a text input as above, any list, table or
// select, a slider or a tab bar. The canvas's commands (nudges, Delete, Duplicate, Arrange)
// leave every key to it, so Up and Down step a number field and Delete deletes text or a row.
QWidget* focusedKeyTaker();

// Sends an editing command ("undo", "redo", "cut", "copy", "paste", "selectAll") to the
// focused text input; false when none has focus.
bool forwardToTextInput(const char* command);

} // namespace tagsmith::ui
