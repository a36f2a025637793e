#pragma once

#include "core/document_model.h"
#include "fields/field_template.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace tagsmith {

class LocalSettings;

// The job the window fills a design's field templates for (the canvas, the preview, an export
// or a print run): frozen at `now` (the current moment when not valid), in the interface
// language, with the continuing counters going on from where the last finished job left them.
std::shared_ptr<const FieldJob> windowFieldJob(const Template& design, const QString& locale,
                                               LocalSettings* settings, const QDateTime& now = {});

} // namespace tagsmith
