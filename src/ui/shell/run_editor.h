#pragma once

namespace tagsmith::ui {

// Opens the editor window and runs the event loop until the program quits.
int runEditor(int argc, char** argv);

} // namespace tagsmith::ui
