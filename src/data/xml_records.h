#pragma once

#include "core/result.h"
#include "data/import_record.h"

#include <QByteArray>

namespace tagsmith {

// Records from an XML document: one per `item` element anywhere (news feeds), else per
// `entry` (Atom), else per element child of the root, or of the root's only child when that
// one has children (<products><product/>...). A record holds the item's attributes, the
// trimmed text of each direct child under the child's qualified name, and each child's
// attributes as tag + "_" + attribute; a url/href/src of an enclosure or an image/media
// child fills `image`. Headers are the keys in order of first appearance.
//
// The bytes are given to the XML reader as they are, so the document's own encoding
// declaration counts. Entities declared in a DTD are not expanded and external entities are
// never fetched. Fails with "Invalid XML format" on malformed XML.
Result<ImportRecord> parseXmlRecords(const QByteArray& document, const ImportLimits& limits = {});

} // namespace tagsmith
