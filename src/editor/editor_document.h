#pragma once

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

    void updateTemplate(const Json& changes, bool record = true);
    void setTemplate(const Template& design, bool record = true);
    void undo();
    void redo();
    void updatePaper(const Json& changes);
    void updateSpacing(const Json& changes);
    void setLayoutStrategy(const LayoutStrategy& strategy);
    void setProducts(ProductList rows);
    void setViewMode(ViewMode mode);
    void setSelectedProductId(std::optional<std::string> id);
    void setSelectedElementId(std::optional<std::string> id);
    void setStartSlot(int slot);
    void setPrintQuantity(std::optional<double> quantity);

    // A change from the print-layout settings. Another design id is first handed to
    // designRequested (the editor looks it up and calls setTemplate); the rest then applies
    // to the state as it is after that.
    void applyPrintOptions(const PrintOptionsUpdate& update);
    // A roll label size from the canvas; emits labelSizeApplied(name) for the success notice.
    void applyLabelSize(const QString& name, double width, double height);

    // Derived print values.
    PrintSettings printSettings(MarginMode mode = MarginMode::Spacing) const;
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
    void designRequested(const QString& templateId);
    void labelSizeApplied(const QString& name);

  private:
    void replace(EditorState next);
    void replaceChoices(const PrintChoices& next);

    EditorState m_state;
    PrintChoices m_choices;
};

} // namespace tagsmith
