/*
 * Turns the template, data and row options into one label. The design is loaded first and sized by
 * its sheet, then the rows are looked for in order of precedence, and last the wanted row is
 * picked. Each step that fails returns at once with its exit code and message.
 */
#include "app/label_choice.h"

#include "catalog/design_file.h"
#include "catalog/sheet_setup.h"
#include "core/download.h"
#include "data/batch_import.h"
#include "editor/design_file_document.h"
#include "render/label_painter.h"

namespace tagsmith::app {

std::variant<LabelChoice, LabelChoiceError> chooseLabel(const QString& templateRef, const QString& data,
                                                        std::optional<int> row)
{
    const auto file = loadDesign(templateRef);
    if (!file.ok())
        return LabelChoiceError{1, file.error().message};
    // A sheet preset in the file sizes the label as it does on the sheet.
    Template design = file->design;
    if (file->sheet) {
        const auto sheet = resolveSheetSetup(*file->sheet, design, suggestedSheetOf(design));
        if (!sheet)
            return LabelChoiceError{1, QString("%1: %2").arg(templateRef, sheet.error().message)};
        design = sheet->design;
    }

    std::optional<ProductList> rows;
    // Kept only for the messages below; the import itself gets `data` unchanged.
    QString from = redactedAddress(data);
    if (!data.isEmpty()) {
        auto imported = importRowsForBatch(data);
        if (!imported.ok())
            return LabelChoiceError{
                1, QString("cannot read the data %1: %2").arg(from, imported.error().message)};
        rows = std::move(imported).value();
    } else if (file->rows) {
        // Rows saved in the file win over its data source, which is then not read at all.
        rows = rowsFromJson(*file->rows);
        from = templateRef;
    } else if (file->source) {
        auto read = readSourceRows(*file->source);
        if (!read.ok())
            return LabelChoiceError{
                1, QString("the data source '%1' of %2 cannot be read: %3")
                       .arg(redactedAddress(file->source->location()), templateRef, read.error().message)};
        rows = std::move(read).value();
        from = redactedAddress(file->source->location());
    } else if (row) {
        // Exit code 2, as the options do not fit together; without a row number the same case
        // falls through to the sample row.
        return LabelChoiceError{2, QString("--row needs --data or a design file with rows")};
    }
    LabelChoice choice{std::move(design), sampleProductRow()};
    if (rows) {
        const int wanted = row.value_or(1);
        if (rows->empty())
            return LabelChoiceError{1, QString("%1 holds no rows").arg(from)};
        // Checked before the index is taken: with 3 rows, row 3 reads index 2 and row 4 is
        // refused.
        if (size_t(wanted) > rows->size())
            return LabelChoiceError{
                1, QString("row %1 asked for, but %2 holds %3 rows").arg(wanted).arg(from).arg(rows->size())};
        choice.row = (*rows)[size_t(wanted - 1)];
    }
    return choice;
}

} // namespace tagsmith::app
