#pragma once

#include "core/document_model.h"

#include <QCache>
#include <QImage>
#include <QString>

namespace tagsmith {

// The row a design's card shows: the built-in barcode samples ("barcode-..." ids) show their
// own static sample values, every other design the sample row (or the given row).
ProductRow thumbnailRowFor(const Template& design, const ProductRow* row = nullptr);

// A card picture drawn by the label painter: `widthPx` logical pixels wide, as tall as the
// label's proportions ask, at `devicePixelRatio`; transparent around the label. A design
// suggesting round labels is drawn round.
QImage renderTemplateThumbnail(const Template& design, int widthPx, qreal devicePixelRatio = 1,
                               const ProductRow* row = nullptr);

// Thumbnails kept by design content and size, so the catalogue is drawn once and an edited
// user design is drawn again. Bounded by memory; the oldest unused pictures go first.
class ThumbnailCache {
  public:
    explicit ThumbnailCache(qsizetype maxBytes = 64 * 1024 * 1024);

    QImage thumbnail(const Template& design, int widthPx, qreal devicePixelRatio = 1);
    // Pictures that arrived later (downloads) make cached thumbnails stale.
    void clear() { m_images.clear(); }
    qsizetype count() const { return m_images.count(); }

  private:
    QCache<QString, QImage> m_images;
};

} // namespace tagsmith
