/*
 * Converts between a design file and what the editor works with. Reading a source finds its
 * location, imports the rows and then expands them by the quantity column if there is one. Opening
 * a file returns plain values and leaves it to the caller to put them into a document. Saving
 * gathers the document's state on top of the file as it was last known.
 */
#include "editor/design_file_document.h"

#include "data/batch_import.h"
#include "data/data_manager_state.h"
#include "editor/editor_document.h"
#include "editor/persistence.h"

#include <QDir>

namespace tagsmith {

Result<ProductList> readSourceRows(const DataSource& source, const ImportSettings& settings)
{
    QString location;
    // An address is looked for first, so a source that has one never reaches the test for an
    // absolute path.
    if (const auto url = source.url()) {
        location = *url;
    } else if (const auto path = source.path(); path && QDir::isAbsolutePath(*path)) {
        location = *path;
    } else {
        // "-" would read standard input; a relative path would depend on the working folder.
        return Error{QStringLiteral("the source '%1' is not an absolute path").arg(source.location())};
    }
    auto rows = importRowsForBatch(location, settings);
    if (!rows)
        return rows;
    const auto column = source.quantityColumn();
    if (!column)
        return rows;
    DataManagerState state;
    // expandByQuantity takes a whole DataManagerState, so the rows are wrapped in one whose other
    // fields keep their defaults.
    state.rows = std::move(rows).value();
    auto expanded = expandByQuantity(std::move(state), *column, source.keepInvalidQuantities());
    if (!expanded)
        return ProductList{};
    return std::move(expanded->state.rows);
}

Result<OpenedDesign> openedDesignOf(const DesignFile& file, const EditorState& current,
                                    const PrintChoices& currentChoices)
{
    OpenedDesign opened;
    if (file.sheet) {
        auto resolved = resolveSheetSetup(*file.sheet, file.design, suggestedSheetOf(file.design));
        // A setup that cannot be resolved fails the whole opening instead of falling back to the
        // current sheet.
        if (!resolved)
            return resolved.error();
        opened.design = resolved->design;
        opened.sheet = resolved->sheet;
        opened.choices = resolved->choices;
    } else {
        // As choosing the design: its suggested parts replace the sheet's, the rest stays.
        opened.design = file.design;
        // This builds a new state only to take its sheet layout; `current` is const and keeps its
        // design and history.
        opened.sheet = setTemplate(current, file.design, kFoldIntoLastStep).sheetLayout();
        opened.choices = currentChoices;
    }
    if (file.rows)
        opened.rows = rowsFromJson(*file.rows);
    return opened;
}

SheetSetup sheetSetupOf(const EditorDocument& document, const SheetSetup& kept)
{
    return makeSheetSetup(document.state().design(), document.state().sheetLayout(), document.printChoices(),
                          kept);
}

DesignFile designFileOf(const EditorDocument& document, bool includeRows, const DesignFile& kept)
{
    DesignFile file;
    file.record = kept.record;
    file.design = document.state().design();
    file.sheet = sheetSetupOf(document, kept.sheet.value_or(SheetSetup{}));
    if (const auto& source = document.dataSource()) {
        DataSource written = *source;
        if (kept.source && kept.source->location() == source->location()) {
            // The same source: fields of its record this version does not know stay.
            Json merged = kept.source->json;
            // The loop below only adds and overwrites keys, so column rules the source no longer
            // has would survive from the kept record. Erasing them first lets the document's
            // value, or its absence, stand.
            merged.erase("columns");
            // The document's values win: kept {a: 1, x: 2} with source {a: 3} gives {a: 3, x: 2}.
            for (const auto& [key, value] : source->json.items())
                merged[key] = value;
            written.json = std::move(merged);
        }
        file.source = std::move(written);
    }
    if (includeRows)
        file.rows = rowsForStorage(document.state().products());
    return file;
}

} // namespace tagsmith
