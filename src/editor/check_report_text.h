#pragma once

#include "editor/label_checks.h"
#include "i18n/message_catalog.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tagsmith {

// The findings of one rule on one element with one message, whatever rows they are on: one
// line of the check report ("B3 · barcode 'sku' · rows 4, 17–19 · Expected check digit 1").
struct CheckGroup {
    CheckRule rule = CheckRule::B1;
    int element = -1;
    QString message;
    std::vector<const CheckFinding*> findings; // in report order
    std::vector<std::int64_t> rows;            // distinct, ascending; empty for findings of no row

    CheckSeverity severity() const { return severityOf(rule); }
    // Whether some of its findings carry a fix.
    bool fixable() const;
};

// The report's lines: errors first, then warnings, then what is only told, each kind in the
// order its first finding has in the report. Messages in the language of `translations`.
std::vector<CheckGroup> groupFindings(const CheckReport& report, const Translations& translations);

// "4, 17–19" (ranges of three or more written with an en dash), at most `shown` parts, then
// "…".
QString rowRangesText(const std::vector<std::int64_t>& rows, int shown = 8);

// How a report names an element: its kind and its column or text ("barcode ‘sku’"), or its
// kind alone; "label" for findings of no element.
QString elementDescription(const Template& design, int element, const Translations& translations);

// One group as a line of text: rule, element, rows and message, joined by " · ".
QString groupLine(const CheckGroup& group, const Template& design, const Translations& translations);

// "3 errors, 2 warnings" (or "No problems found"), counted with the language's plurals.
QString summaryText(const CheckSummary& summary, const Translations& translations);

} // namespace tagsmith
