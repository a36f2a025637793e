/*
 * Checks how pasted text, clipboard images and picture files are brought within the limits of a
 * design. Text goes through `boundPastedText` or `boundInsertedText`, which return the kept part
 * with the full length, and the notice is built from that pair. Pictures go through
 * `placedPicture` as bytes or as a `QImage`, or through `pictureFromFile`, and come back as an
 * outcome holding either a picture or a problem. Messages are compared in English, so a changed
 * wording fails here too.
 */
#include "editor/pasted_content.h"

#include "picture_files.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// Reads the dimensions through the image reader without decoding the pixels. The reader only
// borrows the buffer, so the buffer has to live until `size()` has returned.
QSize sizeOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

QString englishOf(const UiText& text)
{
    return text.englishText();
}

} // namespace

TEST(PastedContent, TextIsTrimmedAndCutAtTheLimit)
{
    const QString limitText(kMaxPastedTextLength, QLatin1Char('a'));
    // A character outside the Basic Multilingual Plane takes two UTF-16 units: a cut never
    // falls between them.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8D\x8E");
    // With a limit of 10000 the emoji takes units 9999 and 10000, counted from zero, so a plain
    // cut would keep half of it. The expected text is therefore 9999 long, one below the limit,
    // out of a full length of 10005.
    const QString straddling =
        QString(kMaxPastedTextLength - 1, QLatin1Char('b')) + emoji + QStringLiteral("tail");
    struct Case {
        const char* name;
        QString pasted;
        QString kept;
        // Counted after trimming: the first case pastes nine characters, four of them blank, and
        // expects 5.
        qsizetype fullLength;
    } cases[] = {
        {"short", QStringLiteral("  Fresh \n"), QStringLiteral("Fresh"), 5},
        {"exactly the limit", limitText, limitText, kMaxPastedTextLength},
        {"one past the limit", limitText + QLatin1Char('z'), limitText, kMaxPastedTextLength + 1},
        {"pair across the limit", straddling, straddling.left(kMaxPastedTextLength - 1), straddling.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundedText bounded = boundPastedText(c.pasted);
        EXPECT_EQ(bounded.text, c.kept);
        EXPECT_EQ(bounded.fullLength, c.fullLength);
        EXPECT_EQ(bounded.shortened(), c.kept.size() < c.fullLength);
    }
}

// Text inserted into a field of the design keeps its spaces and fits in what the field has
// room for (a field holds at most the paste limit), and the notice names what was kept.
TEST(PastedContent, TextInsertedIntoAFieldKeepsItsSpacesAndFitsTheRoomLeft)
{
    EXPECT_EQ(boundInsertedText(QStringLiteral(" a b "), 10).text, " a b ");
    const BoundedText cut = boundInsertedText(QStringLiteral("abcdef"), 4);
    EXPECT_EQ(cut.text, "abcd");
    EXPECT_EQ(englishOf(shortenedTextNotice(cut)),
              "Only the first 4 characters were pasted: the text had 6.");
    EXPECT_EQ(boundInsertedText(QStringLiteral("abc"), 0).text, "");
    // The smaller of the two bounds wins: 10005 characters with room for 20000 still end at 10000.
    EXPECT_EQ(boundInsertedText(QString(kMaxPastedTextLength + 5, QLatin1Char('x')), kMaxPastedTextLength * 2)
                  .text.size(),
              kMaxPastedTextLength);
}

TEST(PastedContent, TenMegabytesOfTextKeepTheFirstTenThousandCharactersAndSaySo)
{
    const QString huge(10 * 1024 * 1024, QLatin1Char('x'));
    const BoundedText bounded = boundPastedText(huge);
    EXPECT_EQ(bounded.text.size(), kMaxPastedTextLength);
    EXPECT_EQ(englishOf(shortenedTextNotice(bounded)),
              "Only the first 10000 characters were pasted: the text had 10485760.");
}

// A picture too big to place is refused by the size its file declares, before any memory is
// spent on its pixels, and the refusal names both numbers.
TEST(PastedContent, PictureOverTheLimitIsRefusedWithTheLimitInTheMessage)
{
    const QByteArray huge = test::monochromePng(20000, 20000);
    // Started after the test picture is built, so only `placedPicture` is timed.
    QElapsedTimer clock;
    clock.start();
    const PictureOutcome outcome = placedPicture(huge, QStringLiteral("image/png"));
    EXPECT_LT(clock.elapsed(), 2000) << "the pixels must not be decoded";
    EXPECT_FALSE(outcome.picture);
    EXPECT_EQ(outcome.problem.key, "editor.paste_limits.picture_too_large");
    EXPECT_EQ(englishOf(outcome.problem),
              "This picture has 400 million pixels: a design takes pictures of at most 100 million pixels.");
    // Just past the limit reads as more than the limit.
    const PictureOutcome barely = placedPicture(test::monochromePng(10001, 10000), {});
    // 10001 × 10000 is 100,010,000 pixels. Rounded to the nearest million the message would say
    // 100, which is the permitted size, so the count is rounded up to 101.
    EXPECT_FALSE(barely.picture);
    EXPECT_TRUE(englishOf(barely.problem).startsWith("This picture has 101 million pixels"));
}

TEST(PastedContent, BigPicturesAreScaledDownSmallOnesKeptByteForByte)
{
    QImage photo(5000, 2000, QImage::Format_RGB32);
    photo.fill(QColor(200, 40, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPEG"));
    const QByteArray small = test::monochromePng(300, 100);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString mediaType;
        // The longer side becomes 4096 and the other follows in proportion with the fraction
        // dropped: 500 × 4096 / 9000 is 227.6 and gives 227, 2000 × 4096 / 5000 is 1638.4 and
        // gives 1638.
        QSize kept;
        QSize original;
    } cases[] = {
        {"small png", small, "image/png", {300, 100}, {300, 100}},
        {"long png", test::monochromePng(9000, 500), "image/png", {4096, 227}, {9000, 500}},
        {"tall png", test::monochromePng(100, 8192), "image/png", {50, 4096}, {100, 8192}},
        {"jpeg photo", jpeg, "image/jpeg", {4096, 1638}, {5000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No media type is passed, so the expected one has to come from the bytes themselves.
        const PictureOutcome outcome = placedPicture(c.bytes, {});
        ASSERT_TRUE(outcome.picture) << qPrintable(englishOf(outcome.problem));
        const PlacedPicture& picture = *outcome.picture;
        EXPECT_EQ(picture.mediaType, c.mediaType);
        EXPECT_EQ(picture.size, c.kept);
        EXPECT_EQ(picture.originalSize, c.original);
        // Reads the size back from the encoded bytes, so the reported size and the actual picture
        // cannot drift apart.
        EXPECT_EQ(sizeOf(picture.bytes), c.kept);
        EXPECT_EQ(picture.scaled(), c.kept != c.original);
        if (!picture.scaled()) {
            EXPECT_TRUE(picture.bytes == c.bytes);
        }
    }
    const PictureOutcome scaled = placedPicture(test::monochromePng(9000, 500), {});
    EXPECT_EQ(englishOf(scaledPictureNotice(*scaled.picture)),
              "The picture was scaled down to 4096 × 227 pixels.");
}

TEST(PastedContent, ClipboardImagesAndDrawings)
{
    QImage wide(6000, 30, QImage::Format_ARGB32);
    wide.fill(Qt::transparent);
    const PictureOutcome fromImage = placedPicture(wide);
    ASSERT_TRUE(fromImage.picture);
    EXPECT_EQ(fromImage.picture->size, QSize(4096, 20));
    EXPECT_EQ(fromImage.picture->mediaType, "image/png");
    // Transparency has to survive both the scaling and the encoding.
    EXPECT_TRUE(QImage::fromData(fromImage.picture->bytes).hasAlphaChannel());

    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20"/></svg>)";
    // A drawing within the limits stays SVG, byte for byte, instead of being turned into pixels;
    // its size comes from the width and height it declares.
    const PictureOutcome drawing = placedPicture(svg, {});
    ASSERT_TRUE(drawing.picture);
    EXPECT_EQ(drawing.picture->mediaType, "image/svg+xml");
    EXPECT_EQ(drawing.picture->size, QSize(40, 20));
    EXPECT_TRUE(drawing.picture->bytes == svg);

    // The declared type does not help when the content is empty or no picture: both give the same
    // message.
    for (const QByteArray& junk : {QByteArray(), QByteArray("not a picture at all")}) {
        const PictureOutcome outcome = placedPicture(junk, QStringLiteral("image/png"));
        EXPECT_FALSE(outcome.picture);
        EXPECT_EQ(englishOf(outcome.problem), "This picture could not be read.");
    }
    EXPECT_FALSE(placedPicture(QImage()).picture);
}

TEST(PastedContent, PictureFilesAreReadWithinTheDownloadLimit)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("tag.png");
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::monochromePng(30, 10));
    // Closing writes out what `QFile` still buffers; `pictureFromFile` opens the file by its path
    // and would otherwise miss bytes.
    file.close();
    ASSERT_TRUE(pictureFromFile(good).picture);

    const QString big = dir.filePath("big.png");
    QFile bigFile(big);
    ASSERT_TRUE(bigFile.open(QIODevice::WriteOnly));
    // Growing the file by `resize` gives it 26 MB without writing any content, enough to pass the
    // 25 MB limit.
    ASSERT_TRUE(bigFile.resize(26 * 1024 * 1024));
    bigFile.close();
    const PictureOutcome tooBig = pictureFromFile(big);
    EXPECT_FALSE(tooBig.picture);
    EXPECT_EQ(englishOf(tooBig.problem), "This picture file is larger than 25 MB.");

    EXPECT_EQ(englishOf(pictureFromFile(dir.filePath("missing.png")).problem),
              "This picture could not be read.");
    // A device that delivers bytes without end and has no meaningful size, so a check of the file
    // size alone would not stop the read.
    EXPECT_EQ(englishOf(pictureFromFile(QStringLiteral("/dev/zero")).problem),
              "This picture could not be read.");
}
