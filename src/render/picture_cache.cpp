/*
 * Turns picture addresses into decoded pictures, keeps one result per address, and prepares pixel
 * images of them for PDF pages. An address goes through fetchLocal or startPictureDownload to a
 * Fetched, and Impl::finish decodes that, stores Ready or Failed and then calls the loaded
 * callback. loadImage serves drawing code that can come back later, while preload blocks until a
 * whole list is settled or stopped. The entries, the prepared images and the callback share one
 * mutex, which is not held while fetching, decoding or painting. An entry is set to Pending before
 * its work starts, so a second request does not start it again.
 */
#include "render/picture_cache.h"

#include "core/attached_pictures.h"
#include "core/bounded_read.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSvgRenderer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>

namespace tagsmith {

namespace {
Q_LOGGING_CATEGORY(lcPictures, "tagsmith.render.pictures")

constexpr double kPreparedPixelsPerInch = 144;
constexpr double kMmPerInch = 25.4;
constexpr double kPreparedPixelCap = 3'000'000;
constexpr int kParallelDownloads = 6;

bool isHttp(const QString& address)
{
    return address.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
}

// Judges by the name alone and opens no file. Going through QUrl drops a query, so "a.png?size=2"
// is looked up as "a.png" and gives "image/png". A suffix the database does not know gives an
// empty string, which leaves the decision to the content.
QString mediaTypeForSuffix(const QString& path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QUrl(path).path(), QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
}

// What a fetch brought back. A non-empty `failure` marks it as failed; an empty one means `bytes`
// can go to the decoder, even if they turn out to be no picture.
struct Fetched {
    QByteArray bytes;
    QString mediaType;
    QString failure; // why there are no bytes, in plain words
};

// "data:image/png;base64,...."
std::optional<Fetched> decodeDataAddress(const QString& address)
{
    // The first comma ends the header, as a media type and its parameters come before it and the
    // payload may hold more commas.
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    // Skips the five characters of "data:". In "data:image/png;base64,AAAA" the comma is at 21, so
    // the header is the 16 characters "image/png;base64".
    const QString header = address.mid(5, comma - 5);
    const QByteArray payload = address.mid(comma + 1).toLatin1();
    const QStringList parts = header.split(QLatin1Char(';'));
    Fetched f;
    // An address without a type ("data:,...") leaves this empty, and decodePicture then goes by
    // the content.
    f.mediaType = parts.value(0).trimmed().toLower();
    if (parts.contains(QLatin1String("base64"), Qt::CaseInsensitive)) {
        const auto decoded = QByteArray::fromBase64Encoding(payload);
        if (!decoded)
            return std::nullopt;
        f.bytes = *decoded;
    } else {
        // Without the base64 mark the payload is percent-encoded text, as SVG sources often are.
        f.bytes = QByteArray::fromPercentEncoding(payload);
    }
    return f;
}

// Gives a Fetched in every case: the bytes with a type guessed from the name, or no bytes and a
// reason for the log.
std::optional<Fetched> readLocalFile(const QString& path, qint64 maxBytes)
{
    // A device or a pipe (a picture path pointing at /dev/zero) reports no size and never ends.
    FileRead read = readRegularFile(path, maxBytes);
    switch (read.problem) {
    case FileReadProblem::None:
        return Fetched{std::move(read.bytes), mediaTypeForSuffix(path), {}};
    case FileReadProblem::Missing:
        return Fetched{{}, {}, QStringLiteral("no such file")};
    case FileReadProblem::Folder:
        return Fetched{{}, {}, QStringLiteral("a folder, not a file")};
    case FileReadProblem::NotRegularFile:
        return Fetched{{}, {}, QStringLiteral("a device or a pipe, not a file")};
    case FileReadProblem::TooLarge:
        return Fetched{
            {}, {}, QStringLiteral("larger than %1").arg(QString::fromStdString(describeBytes(maxBytes)))};
    case FileReadProblem::Unreadable:
        break;
    }
    // Only Unreadable gets here, with the system's own words. Should they be empty, finish takes
    // the result for a read one, but the empty bytes decode to nothing and the entry still ends as
    // Failed.
    return Fetched{{}, {}, read.systemMessage};
}

// Program pictures ("/imgs/...") come from the compiled-in resources, files from file: addresses,
// pictures attached to rows from the bytes held for them.
std::optional<Fetched> fetchLocal(const QString& address, qint64 maxBytes)
{
    // The kinds are told apart by how the address starts. One that matches none gives nullopt,
    // which finish logs without a cause.
    if (address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return decodeDataAddress(address);
    if (address.startsWith(QLatin1String(kAttachedScheme))) {
        auto bytes = attachedPictureBytes(address.mid(qsizetype(std::strlen(kAttachedScheme))).toStdString());
        if (!bytes)
            return Fetched{{}, {}, QStringLiteral("the attached file is no longer held")};
        // No media type is given for attached bytes, so decodePicture has to recognise an SVG by
        // its content.
        return Fetched{std::move(*bytes), {}, {}};
    }
    if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return readLocalFile(QUrl(address).toLocalFile(), maxBytes);
    // The leading colon makes it a Qt resource path: "/imgs/a.svg" is read as ":/imgs/a.svg", not
    // from the disk's root folder.
    if (address.startsWith(QLatin1Char('/')))
        return readLocalFile(QLatin1Char(':') + QUrl(address).path(), maxBytes);
    return std::nullopt;
}

// Starts a download within the limits; `done` gets the bytes, or the cause of the failure.
QNetworkReply* startPictureDownload(QNetworkAccessManager& network, const QString& address,
                                    const PictureLimits& limits, QObject* context,
                                    std::function<void(std::optional<Fetched>)> done)
{
    return startDownload(
        network, QUrl(address), limits, context, [address, done = std::move(done)](Download got) {
            if (!got.ok()) {
                done(Fetched{{}, {}, got.detail});
                return;
            }
            // Keeps the type without its parameters: "image/svg+xml; charset=utf-8" becomes
            // "image/svg+xml". A missing or generic type says nothing about the picture, so the
            // name in the address is asked instead.
            QString type = got.contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
            if (type.isEmpty() || type == QLatin1String("application/octet-stream"))
                type = mediaTypeForSuffix(address);
            done(Fetched{std::move(got.body), type, {}});
        });
}

// Decides which decoder gets the bytes. A declared SVG type is enough by itself; otherwise the
// content has to show it, first by Qt's sniffing and then by looking for the tag.
bool looksLikeSvg(const QByteArray& bytes, const QString& mediaType)
{
    if (mediaType.contains(QLatin1String("svg")) ||
        QMimeDatabase().mimeTypeForData(bytes).inherits(QStringLiteral("image/svg+xml")))
        return true;
    // The content sniffing looks at the first 256 bytes only; an XML prolog with a long
    // comment pushes <svg further down.
    const QByteArray head = bytes.left(512).trimmed();
    return head.startsWith("<svg") || (head.startsWith("<?xml") && bytes.left(4096).contains("<svg"));
}

} // namespace

// Decides between PNG-like and JPEG-like storage in preparedForPdf. The format counts as well as
// the alpha channel: an opaque PNG stays lossless, while an "image/jpeg" without alpha does not.
bool Picture::keepsLossless() const
{
    if (isSvg() || image.hasAlphaChannel())
        return true;
    for (const char* kind : {"png", "webp", "gif", "svg"})
        if (mediaType.contains(QLatin1String(kind)))
            return true;
    return false;
}

// Held bytes win over a path when a record has both. The result is in a form that fetchLocal or
// the download understands.
QString attachedImageAddress(const ProductRow& row)
{
    const auto attached = row.get("_imageFile");
    if (!attached)
        return {};
    std::string path;
    if (attached->is_string()) {
        path = attached->get<std::string>();
    } else if (attached->is_object()) {
        // A file the user linked: its bytes are held under the handle.
        if (const std::string handle = textOr(*attached, "handle"); !handle.empty())
            return QString::fromLatin1(kAttachedScheme) + QString::fromStdString(handle);
        path = textOr(*attached, "path");
    }
    if (path.empty())
        return {};
    // A path starting with "/" means a file on disk here, but fetchLocal would read it as a
    // program resource. It therefore falls through and becomes a file: address.
    if (isImageAddress(path) && path.front() != '/')
        return QString::fromStdString(path);
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString();
}

PicturePtr decodePicture(const QByteArray& bytes, const QString& mediaType, qint64 maxPixels)
{
    if (bytes.isEmpty())
        return nullptr;
    auto picture = std::make_shared<Picture>();
    if (looksLikeSvg(bytes, mediaType)) {
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return nullptr;
        // A drawing without a usable default size falls back on its view box. With neither there
        // is no aspect ratio to fit by, so it counts as undecodable.
        QSize size = renderer.defaultSize();
        if (size.isEmpty())
            size = renderer.viewBox().size();
        if (size.isEmpty())
            return nullptr;
        picture->svg = bytes;
        picture->size = size;
        picture->mediaType = QStringLiteral("image/svg+xml");
        return picture;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Turns the picture as its orientation metadata says, so a photo taken sideways is drawn
    // upright.
    reader.setAutoTransform(true);
    // Asked before read(), since the reader may report no format once the image has been consumed.
    const QByteArray format = reader.format();
    const QSize declared = reader.size();
    // Checked on the declared size before read() allocates the pixels. The product is made in 64
    // bits because two int sides can overflow an int. With a limit of 60,000,000, 10000 x 6000
    // still passes and 10000 x 6001 is refused.
    if (declared.isValid() && qint64(declared.width()) * declared.height() > maxPixels)
        return nullptr;
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return nullptr;
    // The type comes from the format the reader found, not from what the sender declared, because
    // keepsLossless relies on it.
    picture->mediaType = QStringLiteral("image/") + QString::fromLatin1(format).toLower();
    // Taken from the image as read: the orientation step can swap the width and height that the
    // reader declared.
    picture->size = image.size();
    picture->image = std::move(image);
    return picture;
}

// Compares the aspect ratios to pick the side that limits the size. A 200 x 100 picture (ratio 2)
// in a 50 x 50 box (ratio 1) is the wider one: "cover" gives 100 x 50, sticking out 25 on the left
// and right, and containing gives 50 x 25 with 12.5 free above and below.
QRectF fittedPictureRect(const QSizeF& pictureSize, const QRectF& box, const std::string& fit)
{
    // An empty picture or box has to leave here, as the ratios below divide by the heights.
    if (fit == "fill" || pictureSize.isEmpty() || box.isEmpty())
        return box;
    const double ia = pictureSize.width() / pictureSize.height();
    const double ba = box.width() / box.height();
    const bool wider = ia > ba;
    QSizeF size;
    if (fit == "cover")
        size = wider ? QSizeF(box.height() * ia, box.height()) : QSizeF(box.width(), box.width() / ia);
    else
        size = wider ? QSizeF(box.width(), box.width() / ia) : QSizeF(box.height() * ia, box.height());
    return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                  size.height());
}

QSize preparedPixelSize(const QSizeF& targetMm)
{
    // 50.8 mm is 2 inches and gives 288 pixels. A zero or negative side counts as 0.1 mm and gives
    // one pixel, so the image is never empty.
    const auto side = [](double mm) {
        return std::max(1, int(std::lround(std::max(0.1, mm) / kMmPerInch * kPreparedPixelsPerInch)));
    };
    int w = side(targetMm.width()), h = side(targetMm.height());
    const double pixels = double(w) * h;
    if (pixels > kPreparedPixelCap) {
        // Both sides shrink by the square root of the excess, which keeps the aspect ratio. A 508
        // x 508 mm target gives 2880 x 2880, or 8,294,400 pixels; the factor is about 0.6014 and
        // the result 1732 x 1732.
        const double f = std::sqrt(kPreparedPixelCap / pixels);
        w = std::max(1, int(std::lround(w * f)));
        h = std::max(1, int(std::lround(h * f)));
    }
    return {w, h};
}

struct PictureCache::Impl {
    // `picture` is set only in the Ready state; it is null in the other three.
    struct Entry {
        PictureState state = PictureState::Unknown;
        PicturePtr picture;
    };
    // Set once in the constructor and only read afterwards, so it is used without the lock.
    PictureLimits limits;
    // Guards `entries`, `prepared` and `onLoaded`. It is not recursive: nothing that takes it
    // again, such as finish or state, may be called while it is held.
    mutable std::mutex mutex;
    QHash<QString, Entry> entries;
    QHash<QString, QImage> prepared;
    std::function<void(const QString&)> onLoaded;
    QPointer<QNetworkAccessManager> network; // for asynchronous loads, on the thread that made it

    // The one place where an entry becomes Ready or Failed, for local addresses and downloads
    // alike. nullopt stands for no result without a stated cause, as for a download dropped from
    // the queue. Decoding happens before the lock is taken, so other threads can go on asking
    // meanwhile.
    void finish(const QString& address, std::optional<Fetched> fetched)
    {
        const bool read = fetched && fetched->failure.isEmpty();
        PicturePtr picture =
            read ? decodePicture(fetched->bytes, fetched->mediaType, limits.maxPixels) : nullptr;
        // Data addresses can run to many kilobytes, so the log shows only the start.
        const QString shown = redactedAddress(address).left(120);
        if (!picture && fetched && !read)
            qCWarning(lcPictures).noquote()
                << "picture could not be loaded:" << shown << "-" << fetched->failure;
        else if (!picture)
            qCWarning(lcPictures).noquote() << "picture could not be loaded:" << shown;
        std::function<void(const QString&)> callback;
        {
            std::lock_guard lock(mutex);
            entries[address] = Entry{picture ? PictureState::Ready : PictureState::Failed, picture};
            // Copied under the lock and called after it is released, so the callback may itself
            // call state or loadImage without a deadlock. It runs for failures too.
            callback = onLoaded;
        }
        if (callback)
            callback(address);
    }
};

PictureCache::PictureCache(PictureLimits limits) : d(std::make_unique<Impl>())
{
    d->limits = limits;
}

PictureCache::~PictureCache()
{
    if (d->network) {
        // A QObject has to be deleted on the thread it lives on; from another thread the deletion
        // is handed to that thread's event loop.
        if (d->network->thread() == QThread::currentThread())
            delete d->network.data();
        else
            d->network->deleteLater();
    }
}

PictureCache& PictureCache::shared()
{
    // Never destroyed: labels may still be drawn while static objects go away at exit.
    static auto* cache = new PictureCache();
    return *cache;
}

void PictureCache::setLoadedCallback(std::function<void(const QString&)> callback)
{
    std::lock_guard lock(d->mutex);
    d->onLoaded = std::move(callback);
}

PictureState PictureCache::state(const QString& address) const
{
    std::lock_guard lock(d->mutex);
    const auto it = d->entries.constFind(address);
    return it == d->entries.cend() ? PictureState::Unknown : it->state;
}

// Returns at once with the picture, or with null while it is pending or after it failed. A thread
// that cannot receive the download later goes through preload and blocks instead.
PicturePtr PictureCache::loadImage(const QString& address)
{
    if (address.isEmpty())
        return nullptr;
    {
        std::lock_guard lock(d->mutex);
        const auto it = d->entries.constFind(address);
        // A known entry is final for this call, so a Failed address is not fetched again.
        if (it != d->entries.cend())
            return it->picture;
        // Only local addresses are marked here. An http address has to stay Unknown for now,
        // because preload below skips the download of any entry that already has a state.
        if (!isHttp(address))
            d->entries[address].state = PictureState::Pending;
    }
    if (!isHttp(address)) {
        d->finish(address, fetchLocal(address, d->limits.maxBytes));
        std::lock_guard lock(d->mutex);
        return d->entries.value(address).picture;
    }
    QThread* here = QThread::currentThread();
    // An asynchronous download needs an event loop to report back to, and the network object may
    // only be used on the thread it lives on.
    const bool canWait = here->eventDispatcher() != nullptr && (!d->network || d->network->thread() == here);
    if (!canWait) {
        preload({address});
        std::lock_guard lock(d->mutex);
        return d->entries.value(address).picture;
    }
    {
        std::lock_guard lock(d->mutex);
        d->entries[address].state = PictureState::Pending;
    }
    if (!d->network)
        d->network = new QNetworkAccessManager();
    Impl* impl = d.get();
    startPictureDownload(
        *d->network, address, d->limits, d->network,
        [impl, address](std::optional<Fetched> fetched) { impl->finish(address, std::move(fetched)); });
    // Nothing to show yet. The loaded callback tells when to ask again, and the next call then
    // finds the stored entry.
    return nullptr;
}

// Works in three steps: local addresses are loaded on the spot, new downloads run in a nested
// event loop, and then it waits for entries that someone else had already started.
PreloadOutcome PictureCache::preload(const QStringList& addresses, const PreloadOptions& options)
{
    std::deque<QString> downloads;
    QStringList waitFor;
    for (const QString& address : addresses) {
        if (address.isEmpty() || waitFor.contains(address))
            continue;
        waitFor.append(address);
        {
            std::lock_guard lock(d->mutex);
            auto& entry = d->entries[address];
            // Already loaded, failed or under way elsewhere. It stays in `waitFor`, so a pending
            // one is still waited for at the end.
            if (entry.state != PictureState::Unknown)
                continue;
            entry.state = PictureState::Pending;
        }
        if (isHttp(address))
            downloads.push_back(address);
        else
            d->finish(address, fetchLocal(address, d->limits.maxBytes));
    }
    QElapsedTimer clock;
    // The budget counts from here, after the local addresses have been read.
    clock.start();
    PreloadOutcome outcome;
    const auto cancelRequested = [&] { return options.isCancelled && options.isCancelled(); };
    const auto timeLeft = [&] {
        return options.budgetMs > 0 ? std::max<qint64>(0, options.budgetMs - clock.elapsed())
                                    : std::numeric_limits<qint64>::max();
    };

    QEventLoop loop;
    // A network object of its own, living on the calling thread, lets preload run on any thread
    // whatever thread `d->network` belongs to.
    QNetworkAccessManager network;
    int running = 0;
    bool stopping = false;
    QHash<QString, QPointer<QNetworkReply>> inFlight;
    // Fills the free download slots. It is a std::function because each finished download calls it
    // again: of eight addresses six start at once, and the seventh starts when the first of them
    // is done.
    std::function<void()> startNext = [&] {
        while (!stopping && running < kParallelDownloads && !downloads.empty()) {
            const QString address = downloads.front();
            downloads.pop_front();
            ++running;
            inFlight.insert(address,
                            startPictureDownload(network, address, d->limits, &loop,
                                                 [&, address](std::optional<Fetched> fetched) {
                                                     inFlight.remove(address);
                                                     d->finish(address, std::move(fetched));
                                                     // The slot has to be given back before startNext, or
                                                     // the next download would not find it free.
                                                     --running;
                                                     startNext();
                                                     if (running == 0 && (downloads.empty() || stopping))
                                                         loop.quit();
                                                 }));
        }
    };
    // Past the budget, or on the user's word, the pictures still on their way are left out.
    const auto stopAll = [&] {
        if (stopping)
            return;
        // Set before anything is aborted: each abort runs a download's callback, which calls
        // startNext, and that must not start more.
        stopping = true;
        outcome.cancelled = cancelRequested();
        // Queued downloads have no reply to abort. Without this their entries would stay Pending
        // and no later call would fetch them or see them fail.
        for (const QString& address : downloads)
            d->finish(address, std::nullopt);
        downloads.clear();
        // Aborting finishes a reply at once, which runs its callback above.
        for (const auto& reply : QList<QPointer<QNetworkReply>>(inFlight.values()))
            if (reply)
                reply->abort();
    };
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, stopAll);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancelRequested())
            stopAll();
    });
    startNext();
    // With nothing running no callback would ever quit the loop, so it must not be entered.
    if (running > 0) {
        if (options.budgetMs > 0)
            deadline.start(int(std::min<qint64>(timeLeft(), std::numeric_limits<int>::max())));
        if (options.isCancelled)
            poll.start(50);
        loop.exec();
    }
    deadline.stop();
    poll.stop();
    // Downloads that an earlier asynchronous load started on this thread finish here too.
    const auto pending = [&] {
        std::lock_guard lock(d->mutex);
        return int(std::count_if(waitFor.begin(), waitFor.end(), [&](const QString& a) {
            return d->entries.value(a).state == PictureState::Pending;
        }));
    };
    QElapsedTimer waited;
    waited.start();
    // Waits for entries that other calls are loading. Events are processed meanwhile, since
    // downloads on this thread cannot finish without them. The wait is bounded by the download
    // timeout, and ending it early does not abort those loads.
    while (!stopping && pending() > 0 && waited.elapsed() < d->limits.timeoutMs) {
        if (timeLeft() == 0 || cancelRequested()) {
            stopping = true;
            outcome.cancelled = cancelRequested();
            break;
        }
        loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // Counted only after a stop, and then by state: pictures that failed for reasons of their own
    // are included. Without a stop `leftOut` stays 0 even if some failed.
    if (stopping) {
        // Everything of this preload that is not here when time ran out, whichever limit hit it
        // first (a picture's own timeout, or the overall budget).
        std::lock_guard lock(d->mutex);
        outcome.leftOut = int(std::count_if(waitFor.begin(), waitFor.end(), [&](const QString& a) {
            return d->entries.value(a).state != PictureState::Ready;
        }));
    }
    return outcome;
}

QImage PictureCache::preparedForPdf(const QString& address, const Picture& picture, const QSizeF& targetMm,
                                    const std::string& fit, double radiusMm)
{
    const QSize px = preparedPixelSize(targetMm);
    // Rounded corners need transparency outside the curve, so even an opaque JPEG goes the
    // lossless way when a radius is given.
    const bool lossless = picture.keepsLossless() || radiusMm > 0;
    // Keyed by the loaded picture itself (every caller passes a picture this cache loaded and
    // keeps for its lifetime) rather than by the address: a data address can be many
    // kilobytes, and formatting it into a key for every label cost more than the label.
    Q_UNUSED(address);
    // Built from the pixel size rather than millimetres, so targets that round to the same pixels
    // share an image. The radius counts in hundredths of a millimetre: 1.5 mm is 150.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(reinterpret_cast<quintptr>(&picture), 0, 16)
                            .arg(px.width())
                            .arg(px.height())
                            .arg(QString::fromStdString(fit))
                            .arg(std::lround(radiusMm * 100))
                            .arg(lossless ? QLatin1String("png") : QLatin1String("jpeg"));
    {
        std::lock_guard lock(d->mutex);
        if (const auto it = d->prepared.constFind(key); it != d->prepared.cend())
            return *it;
    }
    QImage out(px, lossless ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A new QImage holds undefined pixels. The fill is also what shows beside a contained picture:
    // white for opaque output, nothing for lossless.
    out.fill(lossless ? Qt::transparent : Qt::white);
    {
        // The painter lives in its own block so that painting has ended before `out` is stored and
        // shared.
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (radiusMm > 0) {
            const double shorter = std::min(px.width(), px.height());
            // Converts the radius by the share it has of the shorter side: 2.54 mm on a 25.4 x
            // 50.8 mm target (144 x 288 pixels) is a tenth, so 14.4 pixels. Half the shorter side
            // is the most a corner can take, and a side under 1 mm counts as 1 mm, which also
            // rules out dividing by zero.
            const double r =
                std::min(shorter / 2,
                         radiusMm / std::max(std::min(targetMm.width(), targetMm.height()), 1.0) * shorter);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(px)), r, r);
            p.setClipPath(clip);
        }
        const QRectF target = fittedPictureRect(QSizeF(picture.size), QRectF(QPointF(0, 0), QSizeF(px)), fit);
        // The drawing is rendered from its source straight at the target size, so it stays sharp
        // where a raster would be scaled.
        if (picture.isSvg()) {
            QSvgRenderer renderer(picture.svg);
            renderer.render(&p, target);
        } else {
            p.drawImage(target, picture.image);
        }
    }
    std::lock_guard lock(d->mutex);
    // Another thread may have prepared the same picture meanwhile: keep the first one, so
    // every label refers to one image object.
    return *d->prepared.insert(key, d->prepared.value(key, out));
}

} // namespace tagsmith
