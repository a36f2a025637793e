/*
 * Draws card pictures of designs and keeps them in memory. ThumbnailCache::thumbnail looks a
 * picture up by design content, width and pixel ratio, and on a miss calls
 * renderTemplateThumbnail, which picks the data row and the pixel size before handing over to the
 * label painter. The cache takes no lock, so one instance must not be used from several threads at
 * once.
 */
#include "catalog/template_thumbnails.h"

#include "render/label_image.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace tagsmith {

namespace {

constexpr const char* kMockRowId = "template-mock-barcode";

QString cacheKey(const Template& design, int widthPx, qreal devicePixelRatio)
{
    const std::string text = design.fingerprint();
    // fromRawData wraps the characters without copying them, so `text` has to outlive the hash
    // call.
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::fromRawData(text.data(), qsizetype(text.size())), QCryptographicHash::Sha1);
    return QString::fromLatin1(hash.toHex()) + QLatin1Char('@') + QString::number(widthPx) +
           QLatin1Char('x') + QString::number(devicePixelRatio);
}

} // namespace

ProductRow thumbnailRowFor(const Template& design, const ProductRow* row)
{
    if (design.id().rfind("barcode-", 0) == 0) {
        ProductRow mock = sampleProductRow();
        mock.setText("id", kMockRowId);
        return mock;
    }
    return row ? *row : sampleProductRow();
}

QImage renderTemplateThumbnail(const Template& design, int widthPx, qreal devicePixelRatio,
                               const ProductRow* row)
{
    const QSizeF sizeMm = standaloneLabelSize(design);
    const int logicalWidth = std::max(1, widthPx);
    // A 60 x 40 mm label at width 200 gets height 133 (133.3 rounded); at ratio 2 the image is
    // then 400 x 266 pixels.
    const int logicalHeight = std::max(1, int(std::lround(logicalWidth * sizeMm.height() / sizeMm.width())));
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const QSize pixels(int(std::lround(logicalWidth * ratio)), int(std::lround(logicalHeight * ratio)));
    return renderLabelImage(design, thumbnailRowFor(design, row), pixels, ratio, true);
}

ThumbnailCache::ThumbnailCache(qsizetype maxBytes) : m_images(std::max<qsizetype>(1, maxBytes / 1024)) {}

QImage ThumbnailCache::thumbnail(const Template& design, int widthPx, qreal devicePixelRatio)
{
    const QString key = cacheKey(design, widthPx, devicePixelRatio);
    if (const QImage* cached = m_images.object(key))
        return *cached;
    // The local image is returned because QCache owns what is inserted and deletes it at once when
    // its cost exceeds the whole budget.
    const QImage image = renderTemplateThumbnail(design, widthPx, devicePixelRatio);
    // Cost in KiB, so that a large budget fits QCache's int costs.
    m_images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

} // namespace tagsmith
