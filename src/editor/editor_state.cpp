/*
 * Applies edits to a copy of the editor state and hands the copy back. A design edit follows a
 * fixed order: `record` saves the outgoing design, the new one is put in place, then
 * `refreshLayout` compares the result with the untouched argument and recomputes the grid if an
 * input changed. `undo` and `redo` move entries between the two history lists, swapping the
 * current design with the stored one. Edits of the sheet, the selection and the view mode bypass
 * the history, so they leave both lists as they were.
 */
#include "editor/editor_state.h"

#include <algorithm>
#include <utility>

namespace tagsmith {

namespace {

std::optional<std::string> firstRowId(const ProductList& rows)
{
    if (rows.empty())
        return std::nullopt;
    return rows.front().value("id");
}

// The inputs that decide whether the grid is stale. Elements, background and rows are not
// compared, so editing them keeps the computed grid; a new input of `computeSheetLayout` would
// have to be added here too.
bool sameLayoutInputs(const EditorState& a, const EditorState& b)
{
    const auto& sa = a.sheetLayout();
    const auto& sb = b.sheetLayout();
    return a.design().width() == b.design().width() && a.design().height() == b.design().height() &&
           sa.paper.json == sb.paper.json && sa.spacing.json == sb.spacing.json &&
           sa.layout.json == sb.layout.json;
}

} // namespace

std::optional<EditStep> EditorState::undoStep() const
{
    if (m_history.past.empty())
        return std::nullopt;
    return m_history.past.back().step;
}

std::optional<EditStep> EditorState::redoStep() const
{
    if (m_history.future.empty())
        return std::nullopt;
    return m_history.future.front().step;
}

// Must run before `m_design` is replaced, because it stores the design as it stands. The entry
// starts with null rows; `editRows` fills them in afterwards.
void EditorState::record(EditStep step)
{
    m_history.past.push_back(HistoryEntry{m_design, step, nullptr});
    // Drops the oldest entries at the front: with 51 stored and a limit of 50, one is erased.
    if (m_history.past.size() > HISTORY_LIMIT)
        m_history.past.erase(m_history.past.begin(),
                             m_history.past.begin() +
                                 static_cast<std::ptrdiff_t>(m_history.past.size() - HISTORY_LIMIT));
    // A new edit starts another line of changes, so the undone steps no longer follow from the
    // current design.
    m_history.future.clear();
}

void EditorState::computeLayout()
{
    m_layout = computeSheetLayout(m_design, m_sheet);
    ++m_layoutRevision;
}

// Call it after all changes to design and sheet are in place, with the state they started from.
void EditorState::refreshLayout(const EditorState& before)
{
    if (!sameLayoutInputs(*this, before))
        computeLayout();
}

EditorState makeEditorState(const Template& design, ProductList rows, std::optional<SheetLayout> sheet)
{
    EditorState s;
    s.m_design = design;
    if (sheet) {
        s.m_sheet = std::move(*sheet);
    } else if (const auto suggested = design.suggestedLayout()) {
        if (suggested->paper)
            s.m_sheet.paper = *suggested->paper;
        if (suggested->layout)
            s.m_sheet.layout = *suggested->layout;
        if (suggested->spacing)
            s.m_sheet.spacing = *suggested->spacing;
    }
    // The id has to be read before the next line moves the rows away.
    s.m_ui.selectedProductId = firstRowId(rows);
    s.m_products = std::make_shared<const ProductList>(std::move(rows));
    // There is no earlier state to compare with, so the grid is computed unconditionally and the
    // revision starts at 1.
    s.computeLayout();
    return s;
}

EditorState updateTemplate(const EditorState& state, const Json& changes, Recording recording)
{
    EditorState next = state;
    if (recording)
        next.record(*recording);
    next.m_design = state.m_design.merged(changes);
    next.refreshLayout(state);
    return next;
}

EditorState editDesign(const EditorState& state, const Template& design, Recording recording)
{
    // Leaves before `record`, so an edit without effect also keeps the steps waiting to be redone.
    if (design.sameValueAs(state.m_design))
        return state;
    EditorState next = state;
    if (recording)
        next.record(*recording);
    next.m_design = design;
    next.refreshLayout(state);
    return next;
}

EditorState setTemplate(const EditorState& state, const Template& design, Recording recording)
{
    EditorState next = state;
    if (recording)
        next.record(*recording);
    next.m_design = design;
    if (const auto suggested = design.suggestedLayout()) {
        if (suggested->paper)
            next.m_sheet.paper = *suggested->paper;
        if (suggested->layout)
            next.m_sheet.layout = *suggested->layout;
        if (suggested->spacing)
            next.m_sheet.spacing = *suggested->spacing;
    }
    next.refreshLayout(state);
    return next;
}

// The current design goes to the front of `future` under the same step name, and the last of
// `past` takes its place. With past A, B and current C, the result is past A, current B, future C.
EditorState undo(const EditorState& state)
{
    if (state.m_history.past.empty())
        return state;
    EditorState next = state;
    auto& h = next.m_history;
    HistoryEntry entry = h.past.back();
    h.past.pop_back();
    // The current rows are kept only when the entry carries rows, so that redoing a data edit can
    // restore them; for other steps the null pointer tells `redo` to leave the rows alone.
    h.future.insert(h.future.begin(),
                    HistoryEntry{next.m_design, entry.step, entry.rows ? next.m_products : nullptr});
    next.m_design = entry.design;
    if (entry.rows)
        next.swapRows(entry.rows);
    // The sheet is not part of an entry, so the restored design is laid out on the sheet as it is
    // now.
    next.refreshLayout(state);
    return next;
}

EditorState redo(const EditorState& state)
{
    if (state.m_history.future.empty())
        return state;
    EditorState next = state;
    auto& h = next.m_history;
    HistoryEntry entry = h.future.front();
    h.future.erase(h.future.begin());
    h.past.push_back(HistoryEntry{next.m_design, entry.step, entry.rows ? next.m_products : nullptr});
    next.m_design = entry.design;
    if (entry.rows)
        next.swapRows(entry.rows);
    // Cannot exceed the bound: every entry of `future` came out of `past`.
    next.refreshLayout(state);
    return next;
}

EditorState updatePaper(const EditorState& state, const Json& changes)
{
    EditorState next = state;
    next.m_sheet.paper.json = mergeShallow(state.m_sheet.paper.json, changes);
    next.refreshLayout(state);
    return next;
}

EditorState updateSpacing(const EditorState& state, const Json& changes)
{
    EditorState next = state;
    next.m_sheet.spacing.json = mergeShallow(state.m_sheet.spacing.json, changes);
    next.refreshLayout(state);
    return next;
}

EditorState setLayoutStrategy(const EditorState& state, const LayoutStrategy& strategy)
{
    EditorState next = state;
    next.m_sheet.layout = strategy;
    next.refreshLayout(state);
    return next;
}

EditorState setSheetLayout(const EditorState& state, SheetLayout sheet)
{
    EditorState next = state;
    next.m_sheet = std::move(sheet);
    next.refreshLayout(state);
    return next;
}

EditorState setProducts(const EditorState& state, ProductList rows)
{
    EditorState next = state;
    next.m_ui.selectedProductId = firstRowId(rows);
    next.m_products = std::make_shared<const ProductList>(std::move(rows));
    return next;
}

// Expects a non-null list, since it is dereferenced at once. A missing selection counts as a lost
// one, so it also moves to the first row.
void EditorState::swapRows(std::shared_ptr<const ProductList> rows)
{
    m_products = std::move(rows);
    const auto& selected = m_ui.selectedProductId;
    const bool stillThere =
        selected && std::any_of(m_products->begin(), m_products->end(),
                                [&](const ProductRow& row) { return row.id() == *selected; });
    if (!stillThere)
        m_ui.selectedProductId = firstRowId(*m_products);
}

EditorState editRows(const EditorState& state, ProductList rows, EditStep step)
{
    EditorState next = state;
    next.record(step);
    // Marks the entry just recorded as a data edit by sharing the old list, without copying the
    // rows. No layout refresh follows, as rows are not a layout input.
    next.m_history.past.back().rows = state.m_products;
    next.swapRows(std::make_shared<const ProductList>(std::move(rows)));
    return next;
}

EditorState setViewMode(const EditorState& state, ViewMode mode)
{
    EditorState next = state;
    next.m_ui.viewMode = mode;
    return next;
}

EditorState setSelectedProductId(const EditorState& state, std::optional<std::string> id)
{
    EditorState next = state;
    next.m_ui.selectedProductId = std::move(id);
    return next;
}

EditorState setSelectedElementId(const EditorState& state, std::optional<std::string> id)
{
    std::vector<std::string> ids;
    if (id)
        ids.push_back(std::move(*id));
    return setSelectedElementIds(state, std::move(ids));
}

// A repeated id keeps its first place: a, b, a becomes a, b, and b is then the single selected
// element.
EditorState setSelectedElementIds(const EditorState& state, std::vector<std::string> ids)
{
    EditorState next = state;
    std::vector<std::string> unique;
    for (std::string& id : ids)
        if (std::find(unique.begin(), unique.end(), id) == unique.end())
            unique.push_back(std::move(id));
    // Taken before `unique` is moved from in the next statement.
    next.m_ui.selectedElementId = unique.empty() ? std::nullopt : std::optional(unique.back());
    next.m_ui.selectedElementIds = std::move(unique);
    return next;
}

// Walks the design rather than the selection, which gives design order and skips selected ids that
// no element has. An id shared by several elements is listed once.
std::vector<std::string> selectedElementsIn(const EditorState& state)
{
    std::vector<std::string> out;
    const auto& chosen = state.ui().selectedElementIds;
    if (chosen.empty())
        return out;
    for (const TemplateElement& element : state.design().elements()) {
        std::string id = element.id();
        if (std::find(chosen.begin(), chosen.end(), id) != chosen.end() &&
            std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(std::move(id));
    }
    return out;
}

std::string viewModeName(ViewMode mode)
{
    return mode == ViewMode::Sheet ? "sheet" : "single";
}

} // namespace tagsmith
