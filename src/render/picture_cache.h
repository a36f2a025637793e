#pragma once

#include "core/document_model.h"
#include "core/download.h"
#include "core/picture_address.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace tagsmith {

// A decoded picture: a raster, or an SVG drawing kept as its source so it stays vector.
struct Picture {
    QImage image;
    QByteArray svg;
    QSize size;        // natural size in pixels
    QString mediaType; // "image/png", "image/svg+xml", ...
    bool isSvg() const { return !svg.isEmpty(); }
    // Sources that must stay lossless in a PDF (and keep their transparency).
    bool keepsLossless() const;
};
using PicturePtr = std::shared_ptr<const Picture>;

// The address of a row's attached picture file (`_imageFile`: a record with the `handle` of its
// held bytes, as linking attaches it; or a path, or a record with `path`), empty when the row
// has none.
QString attachedImageAddress(const ProductRow& row);

// Pictures download within the bounds of every download (a picture's size cap is smaller:
// 25 MB, as for a picture file pasted into a design), and decoding is bounded by the pixels.
struct PictureLimits : DownloadLimits {
    PictureLimits() { maxBytes = qint64(25) << 20; }
    qint64 maxPixels = 60'000'000; // decoded size, against decompression bombs
};

enum class PictureState { Unknown, Pending, Ready, Failed };

struct PreloadOptions {
    // The whole preload ends after this long (0: no overall bound, only each picture's own
    // limits); pictures still on their way are then left out.
    int budgetMs = 0;
    // Polled while downloads run; true stops them all at once (the window's Cancel).
    std::function<bool()> isCancelled;
};

struct PreloadOutcome {
    int leftOut = 0;        // once stopped by the budget or the cancel: the pictures not loaded
    bool cancelled = false; // stopped because isCancelled said so
};

// Pictures loaded once per address for a run, failures included. Safe to use from several
// threads; downloads started by `loadImage` run on the calling thread's event loop.
class PictureCache {
public:
    explicit PictureCache(PictureLimits limits = {});
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture at `address`. data:, file: and program ("/...") addresses load at once; an
    // http(s) address starts a download (or loads blocking on a thread without an event loop)
    // and gives nothing until it has arrived. A failed load stays failed.
    PicturePtr loadImage(const QString& address);
    PictureState state(const QString& address) const;

    // Loads every address that is not loaded yet, downloading up to six at a time, and waits
    // for all of them, or until the options' budget or cancel stops the rest (which then stay
    // failed: labels draw without them). For batch drawing: call before the first label.
    PreloadOutcome preload(const QStringList& addresses, const PreloadOptions& options = {});

    // Called on the loading thread when an asynchronous download has finished.
    void setLoadedCallback(std::function<void(const QString& address)> callback);

    // A picture prepared for a PDF: rasterised at 144 pixels per inch for a target of
    // `targetMm` (at most 3,000,000 pixels), fitted by `fit` ("contain", "cover" or "fill"),
    // corners rounded by `radiusMm`. Opaque sources come back opaque (the PDF stores them as
    // JPEG); lossless sources and rounded ones keep an alpha channel (stored losslessly).
    // The same QImage comes back for the same key, so the PDF embeds it once.
    QImage preparedForPdf(const QString& address, const Picture& picture, const QSizeF& targetMm,
                          const std::string& fit, double radiusMm);

    // The process-wide cache used when a caller brings none.
    static PictureCache& shared();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Decodes picture bytes (PNG, JPEG, WebP, GIF, SVG and the other formats Qt reads); nothing
// when they are not a picture or exceed the pixel limit.
PicturePtr decodePicture(const QByteArray& bytes, const QString& mediaType, qint64 maxPixels);

// Where a picture of `pictureSize` lands in `box`: "cover" fills the box (overflowing it),
// "fill" stretches, anything else is contained and centred.
QRectF fittedPictureRect(const QSizeF& pictureSize, const QRectF& box, const std::string& fit);

// Pixel size of a prepared picture for a target in millimetres: 144 per inch, capped at
// 3,000,000 pixels.
QSize preparedPixelSize(const QSizeF& targetMm);

} // namespace tagsmith
