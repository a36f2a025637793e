#pragma once

#include "ui/common/editor_services.h"
#include "ui/common/store_toast.h"

class QWidget;

namespace tagsmith::ui {

// What the window says of what the library refused or could not do: a toast when an autosave
// first fails ("Changes not saved" with the cause), at start when the saved work could not be
// read or cannot be written, and when an edit would grow the design past what it holds.
// Shown in `window`.
void showWindowNotices(QWidget* window, const EditorServices& services);

// Before the window closes: writes what is waiting, and when something still cannot be
// stored asks whether to quit without it (Cancel, Quit Without Saving, Try Again).
enum class UnstoredChanges {
    None,  // everything is stored: the window goes on to its own questions
    LetGo, // the user quits without what could not be stored
    Stay,  // the user keeps the window open
};
UnstoredChanges settleUnstoredChanges(QWidget* window, const EditorServices& services);

} // namespace tagsmith::ui
