/*
 * Turns the fixes that check findings carry into changed rows or a changed design. writesRow
 * separates the two paths, so no finding is on both: value fixes for a cell go through rowFixes,
 * whose list can be shown before withRowFixes writes it, and other fixes on an element go through
 * withDesignFix. A RowFix names its row by index, so withRowFixes needs the rows in the same order
 * as rowFixes saw them. Results are returned as new values.
 */
#include "editor/check_fixes.h"

#include "core/text_trim.h"

#include <algorithm>
#include <map>

namespace tagsmith {

namespace {

// A finding counts rows from 1, so 0 or less means there is no row to write to.
bool writesRow(const CheckFinding& finding)
{
    return finding.fix && finding.row > 0 && !finding.fix->column.empty() &&
           (finding.fix->kind == FixKind::CheckDigit || finding.fix->kind == FixKind::Pad ||
            finding.fix->kind == FixKind::Upper);
}

// The element at `index` with its JSON changed by `change`.
template <typename Change> Template withElementChanged(const Template& design, int index, Change change)
{
    if (index < 0 || std::size_t(index) >= design.elements().size())
        return design;
    // The copy keeps the design's order, so `index` still names the same element, and merged
    // receives the complete list.
    Json elements = Json::array();
    for (const TemplateElement& element : design.elements())
        elements.push_back(element.json);
    change(elements[std::size_t(index)]);
    return design.merged(Json{{"elements", std::move(elements)}});
}

} // namespace

std::vector<RowFix> rowFixes(const ProductList& rows, const std::vector<const CheckFinding*>& findings,
                             const std::set<FixKind>& kinds)
{
    // The key sorts the result by row, then by column name. An empty optional marks a cell whose
    // fixes disagree.
    std::map<std::pair<std::size_t, std::string>, std::optional<RowFix>> cells;
    for (const CheckFinding* finding : findings) {
        if (!writesRow(*finding) || !kinds.count(finding->fix->kind))
            continue;
        const auto row = std::size_t(finding->row - 1);
        if (row >= rows.size())
            continue;
        const std::string& column = finding->fix->column;
        const auto before = rows[row].value(column);
        // The check saw the value trimmed; a row changed since then is not touched.
        if (!before || std::string(trimSpace(*before)) != finding->value)
            continue;
        RowFix fix{row, column, *before, finding->fix->value, finding->rule, finding->fix->kind};
        // The emptied entry stays in the map on purpose: after fixes to A and B, a third fix to A
        // finds the cell taken and is not added. Erasing it would let that third one through.
        auto [cell, added] = cells.try_emplace({row, column}, fix);
        if (!added && cell->second && cell->second->after != fix.after)
            cell->second.reset(); // two fixes disagree: the user decides
    }
    std::vector<RowFix> fixes;
    // `before` is the untrimmed text, so a fix that merely removes surrounding spaces still counts
    // as a change.
    for (auto& [cell, fix] : cells)
        if (fix && fix->after != fix->before)
            fixes.push_back(std::move(*fix));
    return fixes;
}

std::vector<RowFix> rowFixes(const ProductList& rows, const std::vector<CheckFinding>& findings,
                             const std::set<FixKind>& kinds)
{
    // The pointers need to last only for this call, since each RowFix holds its own copies of the
    // texts.
    std::vector<const CheckFinding*> all;
    all.reserve(findings.size());
    for (const CheckFinding& finding : findings)
        all.push_back(&finding);
    return rowFixes(rows, all, kinds);
}

ProductList withRowFixes(ProductList rows, const std::vector<RowFix>& fixes)
{
    for (const RowFix& fix : fixes)
        if (fix.row < rows.size())
            rows[fix.row].setText(fix.column, fix.after);
    return rows;
}

bool isDesignFix(const CheckFinding& finding)
{
    return finding.fix && finding.element >= 0 && !writesRow(finding);
}

Template withDesignFix(const Template& design, const CheckFinding& finding)
{
    if (!isDesignFix(finding))
        return design;
    const CheckFix& fix = *finding.fix;
    return withElementChanged(design, finding.element, [&](Json& element) {
        switch (fix.kind) {
        case FixKind::ShrinkToFit:
            element["style"]["fit"] = "shrink";
            break;
        case FixKind::MapColumn:
            element["field"] = fix.value;
            break;
        // A value fix arrives here only when writesRow refused it for want of a row or column, so
        // the value belongs to the element's own text.
        case FixKind::CheckDigit:
        case FixKind::Pad:
        case FixKind::Upper:
            element["staticText"] = fix.value;
            break;
        }
    });
}

} // namespace tagsmith
