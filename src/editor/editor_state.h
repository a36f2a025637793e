#pragma once

#include "core/document_model.h"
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
    std::optional<std::string> selectedElementId;

    friend bool operator==(const EditorUi&, const EditorUi&) = default;
};

// Whole designs, not differences; a Template copy shares its record, so an entry costs a
// reference count.
struct EditorHistory {
    std::vector<Template> past;   // oldest first
    std::vector<Template> future; // the next one to redo first
};

// The document being edited. A value: every operation below returns a new state and leaves
// its argument as it was. Only the design is covered by undo.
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

    // The sheet grid, recomputed only when the design's width or height, the paper, the
    // spacing or the strategy change.
    const ComputedLayout& computedLayout() const { return m_layout; }
    // Counts the computations of `computedLayout` along this state's line of edits, so that a
    // caller (or a test) can tell whether an operation recomputed the grid.
    std::uint64_t layoutRevision() const { return m_layoutRevision; }

  private:
    EditorState() = default;

    friend EditorState makeEditorState(const Template&, ProductList, std::optional<SheetLayout>);
    friend EditorState updateTemplate(const EditorState&, const Json&, bool);
    friend EditorState setTemplate(const EditorState&, const Template&, bool);
    friend EditorState undo(const EditorState&);
    friend EditorState redo(const EditorState&);
    friend EditorState updatePaper(const EditorState&, const Json&);
    friend EditorState updateSpacing(const EditorState&, const Json&);
    friend EditorState setLayoutStrategy(const EditorState&, const LayoutStrategy&);
    friend EditorState setSheetLayout(const EditorState&, SheetLayout);
    friend EditorState setProducts(const EditorState&, ProductList);
    friend EditorState setViewMode(const EditorState&, ViewMode);
    friend EditorState setSelectedProductId(const EditorState&, std::optional<std::string>);
    friend EditorState setSelectedElementId(const EditorState&, std::optional<std::string>);

    void record();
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
// `background` replaces the old one whole). With `record` false the history is left alone,
// which lets a drag record once at its first movement and then follow the pointer.
EditorState updateTemplate(const EditorState& state, const Json& changes, bool record = true);
// Another design; its suggested paper, strategy and spacing, those it has, replace the sheet's.
EditorState setTemplate(const EditorState& state, const Template& design, bool record = true);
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
EditorState setViewMode(const EditorState& state, ViewMode mode);
// Not checked against the rows or the elements.
EditorState setSelectedProductId(const EditorState& state, std::optional<std::string> id);
EditorState setSelectedElementId(const EditorState& state, std::optional<std::string> id);

std::string viewModeName(ViewMode mode);

} // namespace tagsmith
