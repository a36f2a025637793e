/*
 * Keeps rendered card pictures on disk under names made from the design's content and the
 * picture's size. load and store build the file path from the same key, so a caller that gets
 * nothing from load can draw the picture and store it under that key. An empty folder name turns
 * both off.
 */
#include "catalog/thumbnail_disk_cache.h"

#include "core/file_replace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QSaveFile>

namespace tagsmith {

QString thumbnailKey(const Template& design, int widthPx, qreal devicePixelRatio)
{
    const std::string text = design.fingerprint();
    // fromRawData does not copy, so `text` must outlive the hashing. A width of 160 at ratio 2
    // ends the key in "-160x2".
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::fromRawData(text.data(), qsizetype(text.size())), QCryptographicHash::Sha1);
    return QString::fromLatin1(hash.toHex()) + QLatin1Char('-') + QString::number(widthPx) +
           QLatin1Char('x') + QString::number(devicePixelRatio);
}

ThumbnailDiskCache::ThumbnailDiskCache(QString folder) : m_folder(std::move(folder)) {}

QString ThumbnailDiskCache::pathFor(const QString& key) const
{
    return QDir(m_folder).filePath(key + QStringLiteral(".png"));
}

std::optional<QImage> ThumbnailDiskCache::load(const QString& key, qreal devicePixelRatio) const
{
    if (m_folder.isEmpty())
        return std::nullopt;
    QImageReader reader(pathFor(key), "png");
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // The ratio is set again on the decoded image; 0 or a negative value counts as 1.
    image.setDevicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1);
    return image;
}

bool ThumbnailDiskCache::store(const QString& key, const QImage& image) const
{
    if (m_folder.isEmpty() || image.isNull() || !QDir().mkpath(m_folder))
        return false;
    QSaveFile file(pathFor(key));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "png")) {
        file.cancelWriting();
        return false;
    }
    return commitSaveFile(file);
}

} // namespace tagsmith
