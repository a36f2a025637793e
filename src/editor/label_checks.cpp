/*
 * Checks a whole print run: the rows are expanded into a print list, cut into chunks that are
 * checked in parallel, and the results merged into one sorted and counted report. Each worker
 * writes only to its own chunk and scratch, and shares three atomics with the others, so findings
 * need no lock. Equal values can lie in different chunks, so duplicates are looked for only after
 * every worker has finished. A fixed table ties each rule to its id and severity, from which the
 * counts are made.
 */
#include "editor/label_checks.h"

#include "editor/label_check_rules.h"
#include "export/sheet_page_painter.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <map>
#include <tuple>
#include <unordered_map>

namespace tagsmith {

namespace {

struct RuleInfo {
    CheckRule rule;
    std::string_view id;
    CheckSeverity severity;
};

// Looked up by position, not by searching the `rule` field, so the entries must stand in the order
// of the CheckRule enumerators. T3, for example, has the value 8 and is entry 8, counting from 0.
constexpr RuleInfo kRules[] = {
    {CheckRule::B1, "B1", CheckSeverity::Error},   {CheckRule::B2, "B2", CheckSeverity::Error},
    {CheckRule::B3, "B3", CheckSeverity::Error},   {CheckRule::B4, "B4", CheckSeverity::Info},
    {CheckRule::B5, "B5", CheckSeverity::Error},   {CheckRule::B6, "B6", CheckSeverity::Warning},
    {CheckRule::B7, "B7", CheckSeverity::Warning}, {CheckRule::T1, "T1", CheckSeverity::Error},
    {CheckRule::T3, "T3", CheckSeverity::Warning}, {CheckRule::F1, "F1", CheckSeverity::Warning},
    {CheckRule::F2, "F2", CheckSeverity::Error},   {CheckRule::I1, "I1", CheckSeverity::Error},
    {CheckRule::I2, "I2", CheckSeverity::Warning}, {CheckRule::L1, "L1", CheckSeverity::Warning},
    {CheckRule::L2, "L2", CheckSeverity::Error},   {CheckRule::L3, "L3", CheckSeverity::Error},
    {CheckRule::E1, "E1", CheckSeverity::Error},
};

const RuleInfo& infoOf(CheckRule rule)
{
    return kRules[std::size_t(rule)];
}

// A stretch of labels one worker checks, and what it found.
struct Chunk {
    std::int64_t first = 0; // label index
    std::int64_t end = 0;
    std::vector<CheckFinding> findings;
    std::vector<UniqueValue> uniques;
};

constexpr std::int64_t kLabelsPerChunk = 48;

// Row 0 and element -1 sort first, which puts findings of no row at the top. Copy comes after
// rule, so the same rule on one element stays together across a row's copies.
bool findingOrder(const CheckFinding& a, const CheckFinding& b)
{
    return std::tie(a.row, a.element, a.rule, a.copy, a.page, a.slot) <
           std::tie(b.row, b.element, b.rule, b.copy, b.page, b.slot);
}

// B7: each value of an element marked unique seen again names the label it was first on.
void addDuplicates(std::vector<UniqueValue>& uniques, std::vector<CheckFinding>& findings,
                   const LabelChecker& checker)
{
    // Brings equal values of one element together with the lowest label first. If labels 3, 7 and
    // 9 share a value, 7 and 9 each give a finding that names 3.
    std::sort(uniques.begin(), uniques.end(), [](const UniqueValue& a, const UniqueValue& b) {
        return std::tie(a.element, a.value, a.label) < std::tie(b.element, b.value, b.label);
    });
    for (std::size_t start = 0; start < uniques.size();) {
        std::size_t next = start + 1;
        for (; next < uniques.size() && uniques[next].element == uniques[start].element &&
               uniques[next].value == uniques[start].value;
             ++next)
            findings.push_back(checker.duplicate(uniques[next], uniques[start]));
        start = next;
    }
}

} // namespace

std::string_view checkRuleId(CheckRule rule)
{
    return infoOf(rule).id;
}

CheckSeverity severityOf(CheckRule rule)
{
    return infoOf(rule).severity;
}

std::string_view severityName(CheckSeverity severity)
{
    switch (severity) {
    case CheckSeverity::Error:
        return "error";
    case CheckSeverity::Warning:
        return "warning";
    case CheckSeverity::Info:
        break;
    }
    return "info";
}

std::string_view fixKindName(FixKind kind)
{
    switch (kind) {
    case FixKind::CheckDigit:
        return "check-digit";
    case FixKind::Pad:
        return "pad";
    case FixKind::Upper:
        return "upper";
    case FixKind::ShrinkToFit:
        return "shrink-to-fit";
    case FixKind::MapColumn:
        break;
    }
    return "map-column";
}

CheckReport checkPrintRun(const CheckRequest& request, const std::function<void(int)>& progress,
                          const std::function<bool()>& cancelled)
{
    CheckReport report;
    const ProductList& rows = *request.rows;
    // The print list and the checker must work with the same count, so a number below 1 is raised
    // once, here.
    const int copies = std::max(1, request.copies);
    const ProductList labels = buildPrintList(rows, copies);
    const LabelChecker checker(request, labels, copies);

    std::vector<CheckFinding> findings = checker.runFindings();
    const auto labelCount = std::int64_t(labels.size());
    std::vector<Chunk> chunks;
    for (std::int64_t first = 0; first < labelCount; first += kLabelsPerChunk)
        chunks.push_back(Chunk{first, std::min(labelCount, first + kLabelsPerChunk), {}, {}});

    std::atomic<std::int64_t> done{0};
    std::atomic<int> shownPercent{-1};
    std::atomic<bool> stopped{false};
    // Returns only when all chunks are done, so the lambda may hold references to locals.
    // `progress` and `cancelled` can be called from several threads at once.
    QtConcurrent::blockingMap(chunks, [&](Chunk& chunk) {
        LabelChecker::Scratch scratch;
        for (std::int64_t i = chunk.first; i < chunk.end; ++i) {
            // Once one worker has seen the cancel, the others stop at their next label without
            // asking `cancelled` again.
            if (stopped.load(std::memory_order_relaxed) || (cancelled && cancelled())) {
                stopped = true;
                return;
            }
            checker.checkLabel(i, scratch, chunk.findings, chunk.uniques);
        }
        // The atomic addition returns the new total, so each worker gets its own count. With 100
        // labels the chunks hold 48, 48 and 4, giving 48, 96 and 100 percent if they finish in
        // that order.
        const std::int64_t now = done += chunk.end - chunk.first;
        const int percent = int(now * 100 / std::max<std::int64_t>(1, labelCount));
        // Skips the call when the percentage is the one last shown, as happens when a chunk is
        // less than one percent of the run.
        if (progress && shownPercent.exchange(percent) != percent)
            progress(percent);
    });
    // Partial results are dropped: a cancelled report has no findings and a summary of zeros.
    if (stopped) {
        report.cancelled = true;
        return report;
    }
    std::vector<UniqueValue> uniques;
    for (Chunk& chunk : chunks) {
        findings.insert(findings.end(), std::make_move_iterator(chunk.findings.begin()),
                        std::make_move_iterator(chunk.findings.end()));
        uniques.insert(uniques.end(), chunk.uniques.begin(), chunk.uniques.end());
    }
    // Has to come before the sort and the counting, so that B7 findings take their place by row
    // and are counted as warnings.
    addDuplicates(uniques, findings, checker);
    std::stable_sort(findings.begin(), findings.end(), findingOrder);

    report.summary.rowsChecked = std::int64_t(rows.size());
    report.summary.labelsChecked = labelCount;
    for (const CheckFinding& finding : findings) {
        switch (finding.severity()) {
        case CheckSeverity::Error:
            ++report.summary.errors;
            break;
        case CheckSeverity::Warning:
            ++report.summary.warnings;
            break;
        case CheckSeverity::Info:
            ++report.summary.infos;
            break;
        }
    }
    report.findings = std::move(findings);
    // An empty print list has no chunks and leaves the value at -1, yet the caller still gets its
    // 100.
    if (progress && shownPercent.load() != 100)
        progress(100);
    return report;
}

std::vector<const CheckFinding*> findingsOfRow(const CheckReport& report, std::int64_t row)
{
    std::vector<const CheckFinding*> found;
    // Takes copy 0 or 1 of the row and leaves out later copies. The pointers lead into
    // `report.findings`, so the report must outlive them unchanged.
    for (const CheckFinding& finding : report.findings)
        if ((finding.row == row && finding.copy <= 1) || (finding.row == 0 && finding.copy == 0))
            found.push_back(&finding);
    return found;
}

} // namespace tagsmith
