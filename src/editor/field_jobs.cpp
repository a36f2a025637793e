/*
 * Builds the shared, read-only job that fills a design's field templates. Stored counter ends are
 * looked up when there is a settings store and the design holds templates.
 */
#include "editor/field_jobs.h"

#include "core/key_value_store.h"
#include "export/print_counters.h"

namespace tagsmith {

std::shared_ptr<const FieldJob> windowFieldJob(const Template& design, const QString& locale,
                                               LocalSettings* settings, const QDateTime& now)
{
    FieldJob job = makeFieldJob(now, locale);
    if (settings && designHoldsFieldTemplates(design))
        job.counterLast = storedCounterEnds(*settings, design);
    return std::make_shared<const FieldJob>(std::move(job));
}

} // namespace tagsmith
