#pragma once

#include "data/import_messages.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace tagsmith {

// What a paste or an upload may bring into a design. A label holds a few words and a few
// pictures: ten megabytes of pasted text once froze the window for over a minute, and a
// picture of 400 million pixels needs more memory than most machines have.
inline constexpr qsizetype kMaxPastedTextLength = 10'000; // characters
inline constexpr qint64 kMaxPlacedPicturePixels = 100'000'000;
// Pictures live inside the design. A longer side than this is scaled down: 4096 pixels still
// print at over 1000 dpi across a 100 mm label.
inline constexpr int kMaxKeptPictureSide = 4096;

struct BoundedText {
    QString text;             // at most kMaxPastedTextLength characters
    qsizetype fullLength = 0; // of the text offered
    bool shortened() const { return text.size() < fullLength; }
};

// Text offered to a design (pasted, dropped) where `room` characters are left: cut after
// `room` characters, never inside a character that takes two UTF-16 units.
BoundedText boundInsertedText(const QString& offered, qsizetype room = kMaxPastedTextLength);
// The clipboard text as it goes on the label as a new element: trimmed and bounded.
BoundedText boundPastedText(const QString& clipboardText);
// "Only the first {limit} characters were pasted: the text had {count}." (what was kept and
// what was offered)
UiText shortenedTextNotice(const BoundedText& text);

struct PlacedPicture {
    QByteArray bytes;
    QString mediaType;
    QSize size; // as kept in the design
    QSize originalSize;
    bool scaled() const { return size != originalSize; }
};

// A picture ready for the design, or why it cannot be placed (in words that name the limit).
struct PictureOutcome {
    std::optional<PlacedPicture> picture;
    UiText problem;
};

// Prepares a picture for placing on a design, from its file bytes: refused past
// kMaxPlacedPicturePixels (judged by the size the file declares, before memory is spent on
// it) or when it cannot be read; a side longer than kMaxKeptPictureSide is scaled down and
// the picture stored again (JPEG stays JPEG, anything else becomes PNG); otherwise the bytes
// are kept as they came. SVG drawings are kept as they are. Decoding a big picture takes a
// while: call this off the UI thread.
PictureOutcome placedPicture(const QByteArray& bytes, const QString& mediaType);
// The same for a picture that arrives decoded (a platform clipboard's image object).
PictureOutcome placedPicture(const QImage& image);
// The same for a picture file the user chose: refused past the size a picture download may
// have, or when it cannot be read.
PictureOutcome pictureFromFile(const QString& path);
// "The picture was scaled down to {width} × {height} pixels."
UiText scaledPictureNotice(const PlacedPicture& picture);

} // namespace tagsmith
