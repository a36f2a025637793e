#pragma once

#include "catalog/design_file.h"
#include "core/result.h"
#include "data/import_settings.h"
#include "editor/editor_state.h"
#include "layout/print_options_update.h"

#include <optional>

namespace tagsmith {

class EditorDocument;

// Between a design file and the editor's document: what a file opens as, what the document is
// saved as, and the rows a file's data source gives. The window and the command line both go
// through these, so a file prints the same from either.

// The rows of a design file's source: the local file or the web address read as the data
// manager imports it (any format it reads; a Google Sheets address through its CSV export),
// then its column rules applied (expansion by a quantity column). A local path must be
// absolute, as readDesignFile leaves it. Blocking: run it off the window's thread.
Result<ProductList> readSourceRows(const DataSource& source, const ImportSettings& settings = {});

// What opening a file gives the editor: the design, the sheet and print choices, and the rows
// when the file carries them. A file with a sheet setup brings its own sheet whole (on top of
// the design's suggested sheet where the setup leaves something out); a design alone changes
// the current sheet as choosing the design does.
struct OpenedDesign {
    Template design;
    SheetLayout sheet;
    PrintChoices choices;
    std::optional<ProductList> rows;
};
Result<OpenedDesign> openedDesignOf(const DesignFile& file, const EditorState& current,
                                    const PrintChoices& currentChoices);

// The design file the document amounts to: its design, its sheet setup, its data source and,
// with `includeRows`, its rows as the store keeps them. `kept` is the file as last read or
// written: its unknown fields stay, and so do those of its source while it names the same one.
DesignFile designFileOf(const EditorDocument& document, bool includeRows, const DesignFile& kept = {});

// The sheet setup the document's sheet and print choices amount to.
SheetSetup sheetSetupOf(const EditorDocument& document, const SheetSetup& kept = {});

} // namespace tagsmith
