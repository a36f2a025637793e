#pragma once

#include "core/document_model.h"
#include "editor/edit_steps.h"
#include "layout/layout_engine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// Undo keeps at most this many earlier designs.
inline constexpr std::size_t HISTORY_LIMIT = 50;

enum class ViewMode { Single, Sheet };

struct EditorUi {
    ViewMode viewMode = ViewMode::Single;
    std::optional<std::string> selectedProductId;
    // Every selected element, in the order they were chosen; the last one is the
    // `selectedElementId`, the one a single-element command (quick edit) acts on.
    std::vector<std::string> selectedElementIds;
    std::optional<std::string> selectedElementId;

    friend bool operator==(const EditorUi&, const EditorUi&) = default;
};

// One undo step: the design before the change, and what the change was. A data edit (the
// check's fixes) holds the rows before it too; every other step leaves the rows alone.
struct HistoryEntry {
    Template design;
    EditStep step = EditStep::Change;
    std::shared_ptr<const ProductList> rows;
};

// Whole designs, not differences; a Template copy shares its record, so an entry costs a
// reference count.
struct EditorHistory {
    std::vector<HistoryEntry> past;   // oldest first
    std::vector<HistoryEntry> future; // the next one to redo first
};

// How a change of the design meets the history: as one named undo step, or, for a
// gesture's later moves, folded into the step its first move recorded.
using Recording = std::optional<EditStep>;
inline constexpr std::nullopt_t kFoldIntoLastStep = std::nullopt;

// The document being edited. A value: every operation below returns a new state and leaves
// its argument as it was. Undo covers the design, and of the rows only the data edits made
// through editRows.
class EditorState {
public:
    const Template& design() const { return m_design; }
    const SheetLayout& sheetLayout() const { return m_sheet; }
    const ProductList& products() const { return *m_products; }
    // The same immutable list, kept alive for work on another thread.
    std::shared_ptr<const ProductList> sharedProducts() const { return m_products; }
    const EditorUi& ui() const { return m_ui; }
    const EditorHistory& history() const { return m_history; }

    bool canUndo() const { return !m_history.past.empty(); }
    bool canRedo() const { return !m_history.future.empty(); }
    // What Undo and Redo would take back or do again.
    std::optional<EditStep> undoStep() const;
    std::optional<EditStep> redoStep() const;

    // The sheet grid, recomputed only when the design's width or height, the paper, the
    // spacing or the strategy change.
    const ComputedLayout& computedLayout() const { return m_layout; }
    // Counts the computations of `computedLayout` along this state's line of edits, so that a
    // caller (or a test) can tell whether an operation recomputed the grid.
    std::uint64_t layoutRevision() const { return m_layoutRevision; }

private:
    EditorState() = default;

    friend EditorState makeEditorState(const Template&, ProductList, std::optional<SheetLayout>);
    friend EditorState updateTemplate(const EditorState&, const Json&, Recording);
    friend EditorState setTemplate(const EditorState&, const Template&, Recording);
    friend EditorState editDesign(const EditorState&, const Template&, Recording);
    friend EditorState undo(const EditorState&);
    friend EditorState redo(const EditorState&);
    friend EditorState updatePaper(const EditorState&, const Json&);
    friend EditorState updateSpacing(const EditorState&, const Json&);
    friend EditorState setLayoutStrategy(const EditorState&, const LayoutStrategy&);
    friend EditorState setSheetLayout(const EditorState&, SheetLayout);
    friend EditorState setProducts(const EditorState&, ProductList);
    friend EditorState editRows(const EditorState&, ProductList, EditStep);
    friend EditorState setViewMode(const EditorState&, ViewMode);
    friend EditorState setSelectedProductId(const EditorState&, std::optional<std::string>);
    friend EditorState setSelectedElementId(const EditorState&, std::optional<std::string>);
    friend EditorState setSelectedElementIds(const EditorState&, std::vector<std::string>);

    void record(EditStep step);
    // The rows replaced; the selection moves to the first row when its row is gone.
    void swapRows(std::shared_ptr<const ProductList> rows);
    // Recomputes the grid when one of its inputs differs from `before`'s.
    void refreshLayout(const EditorState& before);
    void computeLayout();

    Template m_design;
    SheetLayout m_sheet;
    std::shared_ptr<const ProductList> m_products = std::make_shared<const ProductList>();
    EditorUi m_ui;
    EditorHistory m_history;
    ComputedLayout m_layout;
    std::uint64_t m_layoutRevision = 0;
};

// A new editor state: the sheet is `sheet` when given, else the design's suggested paper,
// strategy and spacing, each taken whole, each defaulting to Letter, "auto" and the default
// spacing. The first row is selected; nothing to undo.
EditorState makeEditorState(const Template& design, ProductList rows = {},
                            std::optional<SheetLayout> sheet = std::nullopt);

// The design with the given fields replaced (a shallow merge: a given `elements` list or
// `background` replaces the old one whole), recorded as the named undo step. With
// kFoldIntoLastStep the history is left alone, which lets a drag record once at its first
// movement and then follow the pointer.
EditorState updateTemplate(const EditorState& state, const Json& changes, Recording recording);
// Another design; its suggested paper, strategy and spacing, those it has, replace the sheet's.
EditorState setTemplate(const EditorState& state, const Template& design, Recording recording);
// The design edited into `next` (the sheet stays as it is). A named step is recorded only
// when `next` differs from the design: an edit that changes nothing leaves no undo step.
EditorState editDesign(const EditorState& state, const Template& next, Recording recording);
EditorState undo(const EditorState& state);
EditorState redo(const EditorState& state);
// Paper fields replaced; a field given as null is removed (dropping `shape`).
EditorState updatePaper(const EditorState& state, const Json& changes);
EditorState updateSpacing(const EditorState& state, const Json& changes);
EditorState setLayoutStrategy(const EditorState& state, const LayoutStrategy& strategy);
// Paper, strategy and spacing replaced whole (a sheet read from a design file).
EditorState setSheetLayout(const EditorState& state, SheetLayout sheet);
// Replaces the rows and selects the first one (none for an empty list).
EditorState setProducts(const EditorState& state, ProductList rows);
// The rows replaced as one named undo step (a data edit): Undo brings back the rows as they
// were. The selected row stays selected where the new rows still hold it.
EditorState editRows(const EditorState& state, ProductList rows, EditStep step);
EditorState setViewMode(const EditorState& state, ViewMode mode);
// Not checked against the rows or the elements.
EditorState setSelectedProductId(const EditorState& state, std::optional<std::string> id);
// One element selected, or none.
EditorState setSelectedElementId(const EditorState& state, std::optional<std::string> id);
// These elements selected (repeats dropped), the last one as `selectedElementId`.
EditorState setSelectedElementIds(const EditorState& state, std::vector<std::string> ids);

// The selected elements that the design has, in the design's order (bottom first).
std::vector<std::string> selectedElementsIn(const EditorState& state);

std::string viewModeName(ViewMode mode);

} // namespace tagsmith
