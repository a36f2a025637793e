#pragma once

#include "catalog/thumbnail_disk_cache.h"
#include "core/document_model.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>

namespace tagsmith::ui {

// Card pictures for the templates tab. A picture comes from memory at once; otherwise it is
// read from the disk cache or drawn by the label painter on a worker thread, kept in both
// caches, and announced with thumbnailReady. The UI thread never draws a thumbnail.
class ThumbnailLoader : public QObject {
    Q_OBJECT

public:
    // The one loader of the program; its disk cache lives in the user's cache folder.
    static ThumbnailLoader& instance();
    explicit ThumbnailLoader(QString diskFolder, QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    // The cached picture, or a null image after queuing the work (thumbnailReady follows).
    QImage thumbnail(const Template& design, int widthPx, qreal devicePixelRatio);
    void setDiskFolder(const QString& folder);
    // Forgets the pictures in memory (the disk cache stays).
    void clearMemory() { m_memory.clear(); }
    int pendingCount() const { return int(m_pending.size()); }
    // Blocks until queued work is done (tests and benchmarks).
    void waitForIdle() { m_pool.waitForDone(); }
    // Drops the thumbnails not begun and waits for those being drawn (at quit).
    void stopDrawing();

Q_SIGNALS:
    void thumbnailReady(const QString& key, const QImage& image);

private:
    void finished(const QString& key, const QImage& image);

    ThumbnailDiskCache m_disk;
    QCache<QString, QImage> m_memory;
    QSet<QString> m_pending;
    QThreadPool m_pool;
};

} // namespace tagsmith::ui
