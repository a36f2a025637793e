#include "editor/editor_state.h"

#include <utility>

namespace tagsmith {

namespace {

std::optional<std::string> firstRowId(const ProductList& rows)
{
    if (rows.empty())
        return std::nullopt;
    return rows.front().value("id");
}

bool sameLayoutInputs(const EditorState& a, const EditorState& b)
{
    const auto& sa = a.sheetLayout();
    const auto& sb = b.sheetLayout();
    return a.design().width() == b.design().width() && a.design().height() == b.design().height() &&
           sa.paper.json == sb.paper.json && sa.spacing.json == sb.spacing.json &&
           sa.layout.json == sb.layout.json;
}

} // namespace

void EditorState::record()
{
    m_history.past.push_back(m_design);
    if (m_history.past.size() > HISTORY_LIMIT)
        m_history.past.erase(m_history.past.begin(),
                             m_history.past.begin() +
                                 static_cast<std::ptrdiff_t>(m_history.past.size() - HISTORY_LIMIT));
    m_history.future.clear();
}

void EditorState::computeLayout()
{
    m_layout = computeSheetLayout(m_design, m_sheet);
    ++m_layoutRevision;
}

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
    s.m_ui.selectedProductId = firstRowId(rows);
    s.m_products = std::make_shared<const ProductList>(std::move(rows));
    s.computeLayout();
    return s;
}

EditorState updateTemplate(const EditorState& state, const Json& changes, bool record)
{
    EditorState next = state;
    if (record)
        next.record();
    next.m_design = state.m_design.merged(changes);
    next.refreshLayout(state);
    return next;
}

EditorState setTemplate(const EditorState& state, const Template& design, bool record)
{
    EditorState next = state;
    if (record)
        next.record();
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

EditorState undo(const EditorState& state)
{
    if (state.m_history.past.empty())
        return state;
    EditorState next = state;
    auto& h = next.m_history;
    h.future.insert(h.future.begin(), next.m_design);
    next.m_design = h.past.back();
    h.past.pop_back();
    next.refreshLayout(state);
    return next;
}

EditorState redo(const EditorState& state)
{
    if (state.m_history.future.empty())
        return state;
    EditorState next = state;
    auto& h = next.m_history;
    h.past.push_back(next.m_design);
    next.m_design = h.future.front();
    h.future.erase(h.future.begin());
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
    EditorState next = state;
    next.m_ui.selectedElementId = std::move(id);
    return next;
}

std::string viewModeName(ViewMode mode)
{
    return mode == ViewMode::Sheet ? "sheet" : "single";
}

} // namespace tagsmith
