/*
 * Checks that a thumbnail stored on disk comes back with the same size, pixel ratio and centre
 * pixel, and that a miss, an unreadable file or a cache without a folder is reported by the return
 * value. The key from thumbnailKey links the two steps: store and load must be given the same one.
 */
#include "catalog/template_catalog.h"
#include "catalog/template_thumbnails.h"
#include "catalog/thumbnail_disk_cache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;

TEST(ThumbnailDiskCache, KeepsPicturesByContentAndSize)
{
    QTemporaryDir dir;
    // Nothing has created this subfolder yet, so the store below can succeed only if the cache
    // creates it.
    const ThumbnailDiskCache cache(dir.filePath("thumbs"));
    const Template design = systemTemplates().front();
    const QString key = thumbnailKey(design, 120, 2);
    EXPECT_EQ(cache.load(key), std::nullopt);

    const QImage image = renderTemplateThumbnail(design, 120, 2);
    ASSERT_TRUE(cache.store(key, image));
    // The pixel ratio is passed in again because a PNG file does not carry it.
    const auto loaded = cache.load(key, 2);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), image.size());
    EXPECT_EQ(loaded->devicePixelRatio(), 2);
    // Opaque pixels come back exactly (edges lose a little in PNG's unpremultiplied form).
    const QPoint centre(image.width() / 2, image.height() / 2);
    EXPECT_EQ(loaded->pixel(centre), image.pixel(centre));

    // An edit, another width or another pixel ratio is another picture.
    const Template edited = design.merged(Json{{"name", "Changed"}});
    EXPECT_NE(thumbnailKey(edited, 120, 2), key);
    EXPECT_NE(thumbnailKey(design, 200, 2), key);
    EXPECT_NE(thumbnailKey(design, 120, 1), key);
}

TEST(ThumbnailDiskCache, ABrokenFileCountsAsMissing)
{
    QTemporaryDir dir;
    const ThumbnailDiskCache cache(dir.path());
    QFile file(QDir(dir.path()).filePath("broken.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a png");
    file.close();
    EXPECT_EQ(cache.load("broken"), std::nullopt);
    EXPECT_FALSE(ThumbnailDiskCache(QString()).store("x", QImage(2, 2, QImage::Format_ARGB32)));
}
