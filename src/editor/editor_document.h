#pragma once

#include "catalog/design_file.h"
#include "export/cut_lines.h"
#include "editor/editor_state.h"
#include "editor/print_options.h"
#include "layout/print_settings.h"

#include <QObject>
#include <QString>

namespace tagsmith {

// The one notifier of the editor: holds the current EditorState and the print choices (start
// slot, chosen quantity), runs every operation against the latest state and tells the views
// what changed. Each operation emits only the signals of the parts it changed.
class EditorDocument : public QObject {
    Q_OBJECT

public:
    explicit EditorDocument(EditorState initial, QObject* parent = nullptr);

    const EditorState& state() const { return m_state; }
    const PrintChoices& printChoices() const { return m_choices; }
    int startSlot() const { return m_choices.startSlot; }
    std::optional<double> printQuantity() const { return m_choices.printQuantity; }

    void updateTemplate(const Json& changes, Recording recording);
    void setTemplate(const Template& design, Recording recording);
    // The design edited into `next`, as one named undo step (none when nothing changed), or
    // folded into the last step while a gesture follows the pointer.
    void editDesign(const Template& next, Recording recording);
    void undo();
    void redo();
    void updatePaper(const Json& changes);
    void updateSpacing(const Json& changes);
    void setLayoutStrategy(const LayoutStrategy& strategy);
    void setProducts(ProductList rows);
    // The rows replaced as one undo step (the check's fixes).
    void editRows(ProductList rows, EditStep step);
    void setViewMode(ViewMode mode);
    void setSelectedProductId(std::optional<std::string> id);
    void setSelectedElementId(std::optional<std::string> id);
    void setSelectedElementIds(std::vector<std::string> ids);
    void setStartSlot(int slot);
    void setPrintQuantity(std::optional<double> quantity);
    // "corner", "full" or "none"; none: the sheet's default.
    void setCutMarks(std::optional<std::string> style);
    // A design opened from a file: the design (the "Switch Design" undo step, or none when
    // restored at start) with its whole sheet and print choices.
    void setDesignAndSheet(const Template& design, const SheetLayout& sheet, const PrintChoices& choices,
                           Recording recording = EditStep::SwitchDesign);

    // Where the rows were imported from (a file or a web address, with its column rules), for
    // a design file to name; none for rows typed, pasted or generated.
    const std::optional<DataSource>& dataSource() const { return m_dataSource; }
    void setDataSource(std::optional<DataSource> source);

    // A change from the print-layout settings. Another design id is first handed to
    // designRequested (the editor looks it up and calls setTemplate); the rest then applies
    // to the state as it is after that.
    void applyPrintOptions(const PrintOptionsUpdate& update);
    // A roll label size from the canvas; emits labelSizeApplied(name) for the success notice.
    void applyLabelSize(const QString& name, double width, double height, bool scaleContent = false);

    // Derived print values.
    PrintSettings printSettings(MarginMode mode = MarginMode::Spacing) const;
    // The cut marks the preview, the export and the printer draw: the choice, else the sheet's.
    CutLineStyle cutLineStyle() const;
    // The labels are folded tent cards (the sheet's or the user's fold, else the design's).
    bool foldsAsTentCards() const;
    int copiesPerRow() const;
    ProductList printList() const;
    std::int64_t pageCount() const;

Q_SIGNALS:
    void templateChanged();
    // Paper, strategy, spacing or the computed grid.
    void sheetChanged();
    void productsChanged();
    void selectionChanged();
    void viewModeChanged();
    void historyChanged();
    void printChoicesChanged();
    void dataSourceChanged();
    void designRequested(const QString& templateId);
    void labelSizeApplied(const QString& name);
    // An edit was refused: it would have grown the design past kMaxDesignElements.
    void designFull();

private:
    void replace(EditorState next);
    void replaceChoices(const PrintChoices& next);

    EditorState m_state;
    PrintChoices m_choices;
    std::optional<DataSource> m_dataSource;
};

// One stretch of edits as one undo step: typing in a field, a drag on the canvas. The first
// change that changes something records the step; the later ones fold into it while it is
// still the last step on the history (another edit in between starts a new one).
class EditStretch {
public:
    // The next change starts a new step.
    void restart() { m_top = nullptr; }
    void apply(EditorDocument& document, const Template& next, EditStep step);

private:
    const Json* m_top = nullptr; // the design this stretch put on top of the history
    std::size_t m_depth = 0;
};

} // namespace tagsmith
