/*
 * Bounds text and pictures before they enter a design. Text is cut to a length limit; pictures are
 * held to a pixel limit, and raster ones also to a longest side. File contents go through the
 * overload that takes encoded bytes, which hands some images on to the one for decoded images.
 * Encoded pictures that already fit keep their own bytes, while the rest are encoded again. A
 * refusal comes back as a message in the outcome, with no picture.
 */
#include "editor/pasted_content.h"

#include "core/bounded_read.h"
#include "render/picture_cache.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace tagsmith {

namespace {

constexpr const char* kFamily = "editor.paste_limits.";

// The message id is the family followed by the name, as in
// "editor.paste_limits.picture_unreadable". The English is read as UTF-8 because one text contains
// a multiplication sign.
UiText text(const char* name, const char* english, MessageValues args = {})
{
    return {QString::fromLatin1(kFamily) + QLatin1String(name), QString::fromUtf8(english), std::move(args)};
}

PictureOutcome refused(UiText problem)
{
    return {std::nullopt, std::move(problem)};
}

PictureOutcome tooManyPixels(QSize size)
{
    // Widened before multiplying: 50,000 by 50,000 is 2.5 billion, more than a 32-bit int holds.
    const qint64 pixels = qint64(size.width()) * size.height();
    // Rounded up, so a picture just past the limit never reads as "100 million".
    const qint64 millions = (pixels + 999'999) / 1'000'000;
    return refused(text("picture_too_large",
                        "This picture has {pixels} million pixels: a design takes pictures of at most "
                        "{limit} million pixels.",
                        {{QStringLiteral("pixels"), millions},
                         {QStringLiteral("limit"), qint64(kMaxPlacedPicturePixels / 1'000'000)}}));
}

PictureOutcome unreadable()
{
    return refused(text("picture_unreadable", "This picture could not be read."));
}

QSize keptSize(QSize size)
{
    if (std::max(size.width(), size.height()) <= kMaxKeptPictureSide)
        return size;
    // A strip one pixel high would scale to a height of 0, which is an empty size, so each side is
    // kept at 1 or more.
    return size.scaled(kMaxKeptPictureSide, kMaxKeptPictureSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Gives an empty array when writing fails, which the callers must test for before storing it.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0)
        writer.setQuality(90);
    return writer.write(image) ? bytes : QByteArray();
}

// Qt refuses to decode more than 256 MB of pixels by default; a picture within the pixel
// limit may need up to 400 MB while it is being scaled down. The limit is the process's, so
// it is raised (never lowered) once.
void allowDecodingUpTo(qint64 pixels)
{
    // Comparing and setting must be one step, or a thread with a smaller need could overwrite a
    // larger limit just set by another.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // Four bytes a pixel: 100 million pixels make 381 MB after rounding down, and 397 with the
    // margin of 16.
    const int neededMb = int(pixels * 4 / (1024 * 1024)) + 16;
    if (QImageReader::allocationLimit() < neededMb)
        QImageReader::setAllocationLimit(neededMb);
}

} // namespace

BoundedText boundInsertedText(const QString& offered, qsizetype room)
{
    // A negative room becomes 0 and gives an empty text.
    room = std::clamp(room, qsizetype(0), kMaxPastedTextLength);
    BoundedText bounded{offered, offered.size()};
    if (offered.size() > room) {
        qsizetype end = room;
        // Never cuts between the two halves of a surrogate pair. With room for 5 and a pair at
        // positions 4 and 5, only 4 units are kept.
        if (end > 0 && offered.at(end - 1).isHighSurrogate())
            --end;
        bounded.text = offered.left(end);
    }
    return bounded;
}

BoundedText boundPastedText(const QString& clipboardText)
{
    // Trimmed before measuring, so surrounding white space neither uses up room nor counts in the
    // full length.
    return boundInsertedText(clipboardText.trimmed());
}

UiText shortenedTextNotice(const BoundedText& bounded)
{
    return text("text_shortened", "Only the first {limit} characters were pasted: the text had {count}.",
                {{QStringLiteral("limit"), qint64(bounded.text.size())},
                 {QStringLiteral("count"), qint64(bounded.fullLength)}});
}

PictureOutcome placedPicture(const QByteArray& bytes, const QString& mediaType)
{
    if (bytes.isEmpty())
        return unreadable();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation tag when the image is read, but `size()` still reports the sides as
    // stored, which is why they are compared further down.
    reader.setAutoTransform(true);
    if (!reader.canRead() || reader.format().startsWith("svg")) {
        // An SVG drawing stays as it is, vector (Qt's SVG image plugin would rasterize it).
        const PicturePtr drawing = decodePicture(bytes, mediaType, kMaxPlacedPicturePixels);
        if (!drawing || !drawing->isSvg() || drawing->size.isEmpty())
            return unreadable();
        return {PlacedPicture{bytes, drawing->mediaType, drawing->size, drawing->size}, {}};
    }
    const QByteArray format = reader.format();
    const QSize declared = reader.size();
    // Tested before decoding, so a picture over the limit is refused without its pixels being
    // allocated.
    if (declared.isValid() && qint64(declared.width()) * declared.height() > kMaxPlacedPicturePixels)
        return tooManyPixels(declared);
    const bool scaling = declared.isValid() && keptSize(declared) != declared;
    if (scaling) {
        // Must come before `read()`, which would otherwise fail on a large picture that is
        // allowed.
        allowDecodingUpTo(qint64(declared.width()) * declared.height());
        reader.setScaledSize(keptSize(declared));
    }
    const QImage image = reader.read();
    if (image.isNull())
        return unreadable();
    // Here the limits can only be tested after decoding. An image within both of them goes on and
    // keeps its original bytes.
    if (!declared.isValid() && (qint64(image.width()) * image.height() > kMaxPlacedPicturePixels ||
                                keptSize(image.size()) != image.size()))
        return placedPicture(image); // a format that does not say its size up front
    // Taken from the format the reader detected, not from the caller's `mediaType`.
    const QString type = QStringLiteral("image/") + QString::fromLatin1(format).toLower();
    if (!scaling)
        return {PlacedPicture{bytes, type, image.size(), image.size()}, {}};
    // Turned upright (a photograph's orientation tag), the sides may have swapped.
    const bool turned = (image.width() > image.height()) != (declared.width() > declared.height());
    // JPEG stays JPEG; other formats become PNG, which is lossless and keeps transparency.
    const bool jpeg = format == "jpeg" || format == "jpg";
    const QByteArray stored = encoded(image, jpeg ? "jpeg" : "png");
    if (stored.isEmpty())
        return unreadable();
    // The last size is the original one, turned to match the image: 6000 by 4000 declared, but
    // upright once decoded, is given as 4000 by 6000.
    return {PlacedPicture{stored, jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png"),
                          image.size(), turned ? declared.transposed() : declared},
            {}};
}

PictureOutcome placedPicture(const QImage& image)
{
    if (image.isNull())
        return unreadable();
    if (qint64(image.width()) * image.height() > kMaxPlacedPicturePixels)
        return tooManyPixels(image.size());
    const QSize target = keptSize(image.size());
    // The target already has the right proportions, so the ratio is not worked out a second time.
    const QImage kept = target == image.size()
                            ? image
                            : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray stored = encoded(kept, "png");
    if (stored.isEmpty())
        return unreadable();
    return {PlacedPicture{stored, QStringLiteral("image/png"), kept.size(), image.size()}, {}};
}

PictureOutcome pictureFromFile(const QString& path)
{
    const qint64 maxBytes = PictureLimits{}.maxBytes;
    const FileRead read = readRegularFile(path, maxBytes);
    // Only a file that is too large gets its own message; other read failures are reported as an
    // unreadable picture.
    if (read.problem == FileReadProblem::TooLarge)
        return refused(text("file_too_large", "This picture file is larger than {size}.",
                            {{QStringLiteral("size"), QString::fromStdString(describeBytes(maxBytes))}}));
    if (!read.ok())
        return unreadable();
    // No media type is passed on, so the kind of picture is found from the bytes, not from the
    // file's name.
    return placedPicture(read.bytes, {});
}

UiText scaledPictureNotice(const PlacedPicture& picture)
{
    return text("picture_scaled", "The picture was scaled down to {width} × {height} pixels.",
                // Pixel sizes read as plain digits in every language, never grouped.
                {{QStringLiteral("width"), QString::number(picture.size.width())},
                 {QStringLiteral("height"), QString::number(picture.size.height())}});
}

} // namespace tagsmith
