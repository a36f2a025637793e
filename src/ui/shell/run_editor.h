#pragma once

#include <QStringList>

namespace tagsmith::ui {

// Opens the editor window on the files given (design files open, data files import) and runs
// the event loop until the program quits. When Tagsmith already runs for this user and store,
// the files are handed to that window instead, which comes forward, and this returns at once.
int runEditor(int argc, char** argv, const QStringList& files = {});

} // namespace tagsmith::ui
