#include "ui/sidebar/thumbnail_loader.h"

#include "catalog/template_thumbnails.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace tagsmith::ui {

namespace {

// About 30 MB of pictures: the whole catalogue at card size several times over.
constexpr int kMemoryBudgetKiB = 32 * 1024;

} // namespace

ThumbnailLoader& ThumbnailLoader::instance()
{
    static ThumbnailLoader* loader = [] {
        auto* made = new ThumbnailLoader(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                             .filePath(QStringLiteral("thumbnails")));
        // The loader lives on past the application, but its threads must not: one still reading
        // a picture while the application takes the picture formats down crashed at quit.
        qAddPostRoutine([] { instance().stopDrawing(); });
        return made;
    }();
    return *loader;
}

void ThumbnailLoader::stopDrawing()
{
    m_pool.clear();
    m_pool.waitForDone();
}

ThumbnailLoader::ThumbnailLoader(QString diskFolder, QObject* parent)
    : QObject(parent), m_disk(std::move(diskFolder)), m_memory(kMemoryBudgetKiB)
{
    // One core stays with the window on small machines.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

ThumbnailLoader::~ThumbnailLoader()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void ThumbnailLoader::setDiskFolder(const QString& folder)
{
    m_disk = ThumbnailDiskCache(folder);
}

QImage ThumbnailLoader::thumbnail(const Template& design, int widthPx, qreal devicePixelRatio)
{
    const QString key = thumbnailKey(design, widthPx, devicePixelRatio);
    if (const QImage* cached = m_memory.object(key))
        return *cached;
    if (m_pending.contains(key))
        return {};
    m_pending.insert(key);
    const ThumbnailDiskCache disk = m_disk;
    // The destructor waits for the pool, so `this` outlives every task; a result queued to a
    // loader deleted meanwhile is dropped by Qt.
    m_pool.start([this, disk, design, widthPx, devicePixelRatio, key] {
        QImage image;
        if (auto stored = disk.load(key, devicePixelRatio))
            image = *stored;
        else {
            image = renderTemplateThumbnail(design, widthPx, devicePixelRatio);
            disk.store(key, image);
        }
        QMetaObject::invokeMethod(
            this, [this, key, image] { finished(key, image); }, Qt::QueuedConnection);
    });
    return {};
}

void ThumbnailLoader::finished(const QString& key, const QImage& image)
{
    m_pending.remove(key);
    m_memory.insert(key, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
    Q_EMIT thumbnailReady(key, image);
}

} // namespace tagsmith::ui
