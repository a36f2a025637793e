#pragma once

#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "i18n/locale_choice.h"

namespace tagsmith {
class KeyValueStore;
class LocalSettings;
class Persistence;
class PrintCheckMonitor;
} // namespace tagsmith

namespace tagsmith::ui {

// What every screen piece receives from the shell: the document it views and edits, the
// shell's session (design choice, tabs, steps, export state), the interface language, and the
// device stores, and the check of the print run. The stores and the check may be null in tests of a single
// widget. All outlive the widgets.
struct EditorServices {
    EditorDocument& document;
    EditorSession& session;
    LocaleController& locale;
    KeyValueStore* store = nullptr;
    LocalSettings* settings = nullptr;
    Persistence* persistence = nullptr;
    // The check of the print run (the export step's badge, the canvas's marks, the report
    // before an export or a print); none in tests of pieces that do not show it.
    PrintCheckMonitor* checks = nullptr;
};

} // namespace tagsmith::ui
