/*
 * Works out where a run's continuing counters begin and end by evaluating each at the first and
 * the last label, then turns the result into JSON for an export record and reads that back as text
 * for the history. The JSON carries the printed texts; the number in `last` is what
 * storeCounterEnds keeps for the next job.
 */
#include "export/print_counters.h"

#include <QStringList>

namespace tagsmith {

std::vector<CounterRange> continuingCounterRanges(const SheetPageContent& content)
{
    std::vector<CounterRange> ranges;
    const auto& fields = content.labelOptions.fields;
    // Without labels the last index below would be -1.
    if (!fields || content.labels.empty())
        return ranges;
    const LabelPosition first = labelPositionAt(content, 0);
    const LabelPosition last = labelPositionAt(content, std::int64_t(content.labels.size()) - 1);
    const FieldJob* job = content.labelOptions.job.get();
    for (const auto& counter : continuingCounters(*fields)) {
        const FieldValue from = counterValue(counter, first, job);
        const FieldValue to = counterValue(counter, last, job);
        ranges.push_back(CounterRange{counter.name, to.number, fieldText(from), fieldText(to)});
    }
    return ranges;
}

Json counterRangesJson(const std::vector<CounterRange>& ranges)
{
    Json list = Json::array();
    for (const auto& range : ranges)
        list.push_back(Json{{"name", range.name}, {"first", range.firstText}, {"last", range.lastText}});
    return list;
}

std::optional<QString> formatExportCounters(const Json& metadata)
{
    const auto it = metadata.find("counters");
    if (it == metadata.end() || !it->is_array() || it->empty())
        return std::nullopt;
    QStringList parts;
    for (const auto& range : *it) {
        // Entries that are not objects are skipped; a list of nothing else ends as none below, not
        // as an empty text.
        if (!range.is_object())
            continue;
        // One arg() call fills all three markers in a single pass, so a counter named "%2" is not
        // itself replaced.
        parts << QStringLiteral("%1 %2–%3")
                     .arg(QString::fromStdString(textOr(range, "name")),
                          QString::fromStdString(textOr(range, "first")),
                          QString::fromStdString(textOr(range, "last")));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(", "));
}

} // namespace tagsmith
