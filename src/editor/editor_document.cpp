/*
 * Holds the editor's state, print choices and data source, and tells the views what changed. Most
 * setters build a next state with a free function and pass it to replace, which swaps it in and
 * signals only the parts that differ; print choices go through replaceChoices in the same way.
 * updateTemplate and editDesign first refuse an edit that would grow the design past its limit.
 * The print getters compute their results from the current state and choices on each call.
 * EditStretch builds on editDesign to fold a run of edits into one undo step.
 */
#include "editor/editor_document.h"

#include "catalog/sheet_setup.h"
#include "editor/design_bounds.h"

#include "layout/slots.h"

namespace tagsmith {

namespace {

bool sameDesign(const Template& a, const Template& b)
{
    // Compares addresses, not contents: two templates are the same when they share one JSON
    // object. This is cheap however large the design is, but an equal design in a separate object
    // counts as changed.
    return &a.json() == &b.json();
}

bool sameDesigns(const std::vector<HistoryEntry>& a, const std::vector<HistoryEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameDesign(a[i].design, b[i].design) || a[i].step != b[i].step)
            return false;
    return true;
}

} // namespace

EditorDocument::EditorDocument(EditorState initial, QObject* parent)
    : QObject(parent), m_state(std::move(initial))
{
}

void EditorDocument::replace(EditorState next)
{
    // The new state is in place before any signal, so slots read the new values. The old one stays
    // alive in `before`, which the address comparisons below need.
    const EditorState before = std::exchange(m_state, std::move(next));
    const EditorState& now = m_state;

    const bool design = !sameDesign(before.design(), now.design());
    const auto& sb = before.sheetLayout();
    const auto& sn = now.sheetLayout();
    // These parts of the sheet are compared by content, and the computed layout by its revision
    // number.
    const bool sheet = sb.paper.json != sn.paper.json || sb.spacing.json != sn.spacing.json ||
                       sb.layout.json != sn.layout.json || before.layoutRevision() != now.layoutRevision();
    // The row list is compared by address, which avoids going through every row on each change.
    const bool products = &before.products() != &now.products();
    const bool selection = before.ui().selectedProductId != now.ui().selectedProductId ||
                           before.ui().selectedElementIds != now.ui().selectedElementIds;
    const bool view = before.ui().viewMode != now.ui().viewMode;
    const bool history = !sameDesigns(before.history().past, now.history().past) ||
                         !sameDesigns(before.history().future, now.history().future);

    // All flags are worked out before the first signal because a slot may change the document
    // again, and `now` refers to the live state.
    if (design)
        Q_EMIT templateChanged();
    if (sheet)
        Q_EMIT sheetChanged();
    if (products)
        Q_EMIT productsChanged();
    if (selection)
        Q_EMIT selectionChanged();
    if (view)
        Q_EMIT viewModeChanged();
    if (history)
        Q_EMIT historyChanged();
}

void EditorDocument::replaceChoices(const PrintChoices& next)
{
    // Equal choices send no signal, so a control that writes back the value it was just given
    // starts no loop.
    if (next == m_choices)
        return;
    m_choices = next;
    Q_EMIT printChoicesChanged();
}

void EditorDocument::updateTemplate(const Json& changes, Recording recording)
{
    // Every edit that adds elements comes through here or editDesign: none may grow a design
    // past what a design holds.
    if (const auto elements = changes.find("elements");
        elements != changes.end() && elements->is_array() &&
        growsPastTheLimit(m_state.design().elements().size(), elements->size())) {
        // This signal takes the place of the change: the state stays as it was. Changes without an
        // "elements" array skip the test.
        Q_EMIT designFull();
        return;
    }
    replace(tagsmith::updateTemplate(m_state, changes, recording));
}

void EditorDocument::setTemplate(const Template& design, Recording recording)
{
    replace(tagsmith::setTemplate(m_state, design, recording));
}

void EditorDocument::editDesign(const Template& next, Recording recording)
{
    if (growsPastTheLimit(m_state.design().elements().size(), next.elements().size())) {
        Q_EMIT designFull();
        return;
    }
    replace(tagsmith::editDesign(m_state, next, recording));
}

void EditorDocument::undo()
{
    // Undo goes through replace like an edit, so views learn what it brought back from the same
    // signals.
    replace(tagsmith::undo(m_state));
}

void EditorDocument::redo()
{
    replace(tagsmith::redo(m_state));
}

void EditorDocument::updatePaper(const Json& changes)
{
    replace(tagsmith::updatePaper(m_state, changes));
}

void EditorDocument::updateSpacing(const Json& changes)
{
    replace(tagsmith::updateSpacing(m_state, changes));
}

void EditorDocument::setLayoutStrategy(const LayoutStrategy& strategy)
{
    replace(tagsmith::setLayoutStrategy(m_state, strategy));
}

void EditorDocument::setProducts(ProductList rows)
{
    replace(tagsmith::setProducts(m_state, std::move(rows)));
}

void EditorDocument::editRows(ProductList rows, EditStep step)
{
    replace(tagsmith::editRows(m_state, std::move(rows), step));
}

void EditorDocument::setViewMode(ViewMode mode)
{
    replace(tagsmith::setViewMode(m_state, mode));
}

void EditorDocument::setSelectedProductId(std::optional<std::string> id)
{
    replace(tagsmith::setSelectedProductId(m_state, std::move(id)));
}

void EditorDocument::setSelectedElementId(std::optional<std::string> id)
{
    replace(tagsmith::setSelectedElementId(m_state, std::move(id)));
}

void EditorDocument::setSelectedElementIds(std::vector<std::string> ids)
{
    replace(tagsmith::setSelectedElementIds(m_state, std::move(ids)));
}

void EditorDocument::setStartSlot(int slot)
{
    // Changing a copy leaves the current choices for replaceChoices to compare with.
    PrintChoices next = m_choices;
    next.startSlot = slot;
    replaceChoices(next);
}

void EditorDocument::setPrintQuantity(std::optional<double> quantity)
{
    PrintChoices next = m_choices;
    next.printQuantity = quantity;
    replaceChoices(next);
}

void EditorDocument::setCutMarks(std::optional<std::string> style)
{
    PrintChoices next = m_choices;
    next.cutMarks = std::move(style);
    replaceChoices(next);
}

void EditorDocument::setDesignAndSheet(const Template& design, const SheetLayout& sheet,
                                       const PrintChoices& choices, Recording recording)
{
    // Design and sheet go in as one state, so no slot sees the new design on the old sheet. The
    // choices follow, so slots called by replace still find the old ones.
    replace(tagsmith::setSheetLayout(tagsmith::setTemplate(m_state, design, recording), sheet));
    replaceChoices(choices);
}

void EditorDocument::setDataSource(std::optional<DataSource> source)
{
    // The order keeps this from reading an empty optional: the JSON is compared only when both
    // sides hold a source, and two empty ones count as the same.
    const bool same =
        source.has_value() == m_dataSource.has_value() && (!source || source->json == m_dataSource->json);
    if (same)
        return;
    m_dataSource = std::move(source);
    Q_EMIT dataSourceChanged();
}

void EditorDocument::applyPrintOptions(const PrintOptionsUpdate& update)
{
    // Sent before the options are applied: a directly connected slot that switches the design has
    // finished by the next line, which then works on the state it left.
    if (update.templateId && *update.templateId != m_state.design().id())
        Q_EMIT designRequested(QString::fromStdString(*update.templateId));
    auto applied = tagsmith::applyPrintOptions(m_state, m_choices, update);
    replace(std::move(applied.state));
    replaceChoices(applied.choices);
}

void EditorDocument::applyLabelSize(const QString& name, double width, double height, bool scaleContent)
{
    auto next = tagsmith::applyLabelSize(m_state, width, height, scaleContent);
    // With no result the state stays and labelSizeApplied is not sent.
    if (!next)
        return;
    replace(std::move(*next));
    Q_EMIT labelSizeApplied(name);
}

PrintSettings EditorDocument::printSettings(MarginMode mode) const
{
    return buildPrintSettings(m_state.design(), m_state.sheetLayout(), m_state.computedLayout(),
                              m_choices.startSlot, mode);
}

CutLineStyle EditorDocument::cutLineStyle() const
{
    // A text that names no known style falls back to corner marks.
    return cutLineStyleFromText(cutMarksFor(m_choices, printSettings())).value_or(CutLineStyle::Corner);
}

bool EditorDocument::foldsAsTentCards() const
{
    return foldsAsTentCard(m_state.design(), m_state.sheetLayout().paper);
}

int EditorDocument::copiesPerRow() const
{
    const auto& layout = m_state.computedLayout();
    return tagsmith::copiesPerRow(static_cast<std::int64_t>(m_state.products().size()),
                                  m_choices.printQuantity, layout.rows, layout.cols);
}

ProductList EditorDocument::printList() const
{
    return buildPrintList(m_state.products(), copiesPerRow());
}

std::int64_t EditorDocument::pageCount() const
{
    const auto& layout = m_state.computedLayout();
    const std::int64_t rows = static_cast<std::int64_t>(m_state.products().size());
    // An empty list counts as one row, so the design alone still has labels to count: at 5 copies,
    // 0 rows give 5 labels and 3 rows give 15. The product is computed in 64 bits.
    const std::int64_t labels = (rows > 0 ? rows : 1) * copiesPerRow();
    return pageCountFor(labels, layout.rows, layout.cols, m_choices.startSlot);
}

void EditStretch::apply(EditorDocument& document, const Template& next, EditStep step)
{
    const auto& past = document.state().history().past;
    // The stretch is still open only while the entry it recorded is on top of the history. An undo
    // changes the depth, and an undo followed by another edit can restore the depth but puts a
    // different entry on top. m_top is only compared, never read through.
    const bool open = m_top && !past.empty() && past.size() == m_depth && &past.back().design.json() == m_top;
    if (open) {
        document.editDesign(next, kFoldIntoLastStep);
        return;
    }
    // Size and top are noted before the edit because `past` refers into the document's state,
    // which editDesign replaces.
    const std::size_t before = past.size();
    const Json* topBefore = past.empty() ? nullptr : &past.back().design.json();
    document.editDesign(next, step);
    const auto& now = document.state().history().past;
    // An edit that recorded nothing must not open a stretch, or the next one would fold into an
    // older, unrelated step. The top is compared as well as the size, since a history that drops
    // its oldest entry can gain one without growing. From depth 4, a recorded step gives m_depth
    // 5, and the next call folds into it.
    if (!now.empty() && (now.size() != before || &now.back().design.json() != topBefore)) {
        m_top = &now.back().design.json();
        m_depth = now.size();
    }
}

} // namespace tagsmith
