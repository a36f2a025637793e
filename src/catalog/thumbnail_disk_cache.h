#pragma once

#include "core/document_model.h"

#include <QImage>
#include <QString>

#include <optional>

namespace tagsmith {

// The name a card picture is kept under: the design's fingerprint (its JSON text, hashed), the
// width in logical pixels and the device pixel ratio. An edited design gets a new name.
QString thumbnailKey(const Template& design, int widthPx, qreal devicePixelRatio);

// Card pictures kept as PNG files in a folder, so a later run shows the catalogue without
// drawing it again. Files are written whole (a temporary file renamed into place), so readers
// on other threads never see half a picture; a file that does not decode counts as missing.
class ThumbnailDiskCache {
public:
    explicit ThumbnailDiskCache(QString folder);

    const QString& folder() const { return m_folder; }
    std::optional<QImage> load(const QString& key, qreal devicePixelRatio = 1) const;
    bool store(const QString& key, const QImage& image) const;

private:
    QString pathFor(const QString& key) const;
    QString m_folder;
};

} // namespace tagsmith
