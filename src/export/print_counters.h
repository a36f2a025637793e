#pragma once

#include "core/json.h"
#include "export/sheet_page_painter.h"
#include "fields/design_fields.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// Where a continuing counter (serial(name="box", continue=true)) began and ended in one run.
struct CounterRange {
    std::string name;
    double last = 0;
    std::string firstText; // as printed: "0001"
    std::string lastText;

    friend bool operator==(const CounterRange&, const CounterRange&) = default;
};

// The continuing counters of the run's design, from its first label to its last.
std::vector<CounterRange> continuingCounterRanges(const SheetPageContent& content);

// A continuing counter's last printed value is kept in the local settings under this prefix
// and its name, once a job has finished: the next job goes on from there.
inline constexpr const char* kLabelCounterSettingPrefix = "label_counter_";

// Where the continuing counters of `design` start for the next job: the values the last
// finished jobs stored. Templates over the settings type (LocalSettings, test doubles).
template <typename Settings>
std::map<std::string, double> storedCounterEnds(Settings& settings, const Template& design)
{
    std::map<std::string, double> ends;
    for (const auto& counter : continuingCounters(design)) {
        const auto stored = settings.value(QString::fromLatin1(kLabelCounterSettingPrefix) +
                                           QString::fromStdString(counter.name));
        bool ok = false;
        const double last = stored ? stored->toDouble(&ok) : 0;
        if (ok)
            ends[counter.name] = last;
    }
    return ends;
}

// After a job that finished (the PDF written, the pages printed): the next one goes on from here.
template <typename Settings>
void storeCounterEnds(Settings& settings, const std::vector<CounterRange>& ranges)
{
    for (const auto& range : ranges)
        (void)settings.setValue(QString::fromLatin1(kLabelCounterSettingPrefix) +
                                    QString::fromStdString(range.name),
                                QString::fromStdString(formatNumber(range.last)));
}

// The ranges in an export record's metadata ("counters": [{"name", "first", "last"}]) and the
// history's text for them ("box 0001–0006"), none when the record has none.
Json counterRangesJson(const std::vector<CounterRange>& ranges);
std::optional<QString> formatExportCounters(const Json& metadata);

} // namespace tagsmith
