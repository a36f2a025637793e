/*
 * Checks how attached pictures are matched to product rows by file name, read from disk, and kept
 * in memory while rows refer to them. Linking goes from a state and a list of files to a new state
 * with a toast, and the tests read the outcome back through attachedImageOf. A row holds only the
 * JSON from attachmentJson; the bytes are held apart, in a store the whole process shares. That is
 * why the test of freeing empties the store before it counts anything.
 */
#include "data/image_linking.h"

#include "data_test_support.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// The bytes contain the file name, so a test can tell whose bytes a row ended up with.
AttachedImage file(const char* name)
{
    AttachedImage image;
    image.name = QString::fromUtf8(name);
    image.bytes = QByteArray("bytes of ") + name;
    image.size = image.bytes.size();
    return image;
}

DataManagerState rowsOf(std::initializer_list<const char*> jsonRows)
{
    DataManagerState state;
    for (const char* r : jsonRows)
        state.rows.push_back(ProductRow{Json::parse(r)});
    return state;
}

// Gives one entry per row, in row order, with "-" for a row that has no picture, so a missing link
// does not shift the others.
std::vector<std::string> linkedNames(const ProductList& rows)
{
    std::vector<std::string> names;
    for (const auto& row : rows) {
        const auto image = attachedImageOf(row);
        names.push_back(image ? image->name.toStdString() : "-");
    }
    return names;
}

using Names = std::vector<std::string>;

} // namespace

TEST(ImageLinking, MatchesWholeValuesAgainstFileNames)
{
    const auto state = rowsOf({
        R"({"id":"1","code":"a"})",                // the first claimant of "a": a.jpg
        R"({"id":"2","code":"a.png"})",            // the whole name
        R"({"id":"3","name":"Apple","sku":"A1"})", // the first column in key order decides
        R"({"id":"4","sku":"A1","name":"Apple"})",
        R"({"id":"5","code":" SKU-1001 "})",           // trimmed and lower-cased
        R"({"id":"6","code":"photos/sku-1001.jpg"})",  // file names carry no folder
        R"({"id":"7","num":1001})",                    // numbers match by their text
        R"({"id":"apple","_label_no":"a","code":""})", // id, hidden keys and empty values never match
    });
    // The order matters: a.jpg stands before a.png and so claims the bare name "a", while a.png
    // can still be reached by its whole name.
    const std::vector<AttachedImage> files = {file("a.jpg"),  file("a.png"),        file("apple.jpg"),
                                              file("A1.JPG"), file("sku-1001.JPG"), file("1001.png")};
    const auto result = linkImagesByFileName(state, files);
    ASSERT_TRUE(result && result->ok());
    // Rows 3 and 4 hold the same two values in opposite key order and so get different pictures,
    // apple.jpg and A1.JPG. Row 6 fails on its folder part, and row 8 has nothing that may match.
    EXPECT_EQ(linkedNames((*result)->state.rows),
              (Names{"a.jpg", "a.png", "apple.jpg", "A1.JPG", "sku-1001.JPG", "-", "1001.png", "-"}));
    // The toast counts linked rows: 6 of the 8.
    EXPECT_EQ((*result)->toast->message.englishText(), QStringLiteral("Successfully linked 6 images"));
    EXPECT_EQ((*result)->toast->message.key, QStringLiteral("editor.product_list.toast_link_success"));
    const auto picture = attachedImageOf((*result)->state.rows[0]);
    EXPECT_EQ(picture->bytes, "bytes of a.jpg");
}

TEST(ImageLinking, LinkingAgainReplacesOnlyWhatMatches)
{
    const auto state = rowsOf({R"({"id":"1","sku":"x"})", R"({"id":"2","sku":"y"})"});
    const auto first = linkImagesByFileName(state, {file("x.png"), file("y.png")});
    // Starts from the result of the first linking. Only row 1 matches x.gif, so row 2 must keep
    // y.png.
    const auto second = linkImagesByFileName((*first)->state, {file("x.gif")});
    ASSERT_TRUE(second && second->ok());
    EXPECT_EQ(linkedNames((*second)->state.rows), (Names{"x.gif", "y.png"}));

    const auto none = linkImagesByFileName(state, {file("z.png")});
    // Files that match nothing give a result that holds an error, which the user can be told.
    ASSERT_TRUE(none && !none->ok());
    EXPECT_EQ(none->error().message, QStringLiteral("No matching images found"));
    EXPECT_EQ(none->error().key, QStringLiteral("editor.product_list.toast_link_none"));
    // With no files at all there is no result, not even an error, so callers must test the
    // optional before ok().
    EXPECT_FALSE(linkImagesByFileName(state, {}));
}

TEST(ImageLinking, FileLookupKeepsTheFirstClaimant)
{
    // The lookup maps a lower-cased name to the file's index in this list. A file enters under its
    // whole name and, if it has an extension, also without it.
    const auto lookup = buildFileLookup({file("a.jpg"), file("a.png"), file("README"), file("x.tar.gz")});
    EXPECT_EQ(lookup.value(QStringLiteral("a")), 0u);
    EXPECT_EQ(lookup.value(QStringLiteral("a.png")), 1u);
    EXPECT_EQ(lookup.value(QStringLiteral("readme")), 2u);
    EXPECT_EQ(lookup.value(QStringLiteral("x.tar")), 3u);
    // a.jpg adds two keys, a.png one because "a" is taken, README one and x.tar.gz two: 2 + 1 + 1
    // + 2 = 6. Only the last extension is cut, which leaves "x.tar".
    EXPECT_EQ(lookup.size(), 6);
}

TEST(ImageLinking, ReadsTheChosenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SKU-1.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before it is saved.
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    const auto read = readAttachedImage(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->name, QStringLiteral("SKU-1.png"));
    EXPECT_EQ(read->mediaType, QStringLiteral("image/png"));
    EXPECT_EQ(read->size, QFileInfo(path).size());
    EXPECT_TRUE(read->lastModified.isValid());
    const Json attached = attachmentJson(*read);
    EXPECT_EQ(attached["name"], "SKU-1.png");
    EXPECT_EQ(attached["type"], "image/png");
    EXPECT_FALSE(readAttachedImage(dir.filePath(QStringLiteral("missing.png"))).ok());
}

TEST(ImageLinking, ImageColumnsComeFromTheDesignOrTheColumnNames)
{
    // Of these columns only "Image URL" is recognised by its name; "photo" counts only when the
    // design binds an image element to it.
    const auto state = rowsOf({R"({"id":"1","Image URL":"x","photo":"y","name":"n"})"});
    const Template plain(Json{{"elements", Json::array({Json{{"type", "text"}, {"field", "name"}}})}});
    EXPECT_EQ(imageColumns(state.rows, plain), (Names{"Image URL"}));
    // Two image elements bound to the same field must give that column once, and a bound column
    // replaces the guess from the names.
    const Template bound(Json{{"elements", Json::array({Json{{"type", "image"}, {"field", "photo"}},
                                                        Json{{"type", "image"}, {"field", "photo"}}})}});
    EXPECT_EQ(imageColumns(state.rows, bound), (Names{"photo"}));
    EXPECT_TRUE(imageColumns(rowsOf({R"({"id":"1","name":"n"})"}).rows, plain).empty());
}

// Pictures live while a row refers to them: copies share one set of bytes, and the bytes go
// once no kept row list refers to them any more.
TEST(ImageLinking, PicturesAreFreedWhenNoRowRefersToThem)
{
    auto image = [](const char* name, char fill) {
        AttachedImage file;
        file.name = QString::fromLatin1(name);
        file.mediaType = QStringLiteral("image/png");
        file.bytes = QByteArray(100'000, fill);
        file.size = file.bytes.size();
        return file;
    };
    // Places the attachment under the row key where attachedImageOf finds it, without going
    // through the linking.
    auto rowWith = [](const char* id, const Json& attachment) {
        return ProductRow{Json{{"id", id}, {"_imageFile", attachment}}};
    };
    // Tests run earlier in the same process may have left pictures behind. With no row lists
    // given, nothing is in use and the store is emptied.
    releaseUnusedAttachedImages({});
    ASSERT_EQ(attachedImagesHeld().first, 0u);
    const Json apple = attachmentJson(image("apple.png", 'a'));
    const Json pear = attachmentJson(image("pear.png", 'p'));
    const ProductList current = {rowWith("1", apple), rowWith("2", apple), rowWith("3", pear)};
    const ProductList earlier = {rowWith("1", apple)};
    // Four rows refer to the pictures, but each picture counts once: 2 pictures, 2 × 100,000
    // bytes.
    EXPECT_EQ(attachedImagesHeld(), (std::pair<std::size_t, qint64>{2, 200'000}));

    // The lists passed in are what keeps a picture alive, and the return value is the number of
    // pictures freed. A list left out here would lose its pictures.
    EXPECT_EQ(releaseUnusedAttachedImages({&current, &earlier}), 0u);
    const ProductList withoutPear = {current[0], current[1]};
    EXPECT_EQ(releaseUnusedAttachedImages({&withoutPear, &earlier}), 1u);
    EXPECT_EQ(attachedImagesHeld(), (std::pair<std::size_t, qint64>{1, 100'000}));
    // The row still carries its attachment JSON, but the bytes behind it are gone, so the lookup
    // must come back empty.
    EXPECT_FALSE(attachedImageOf(current[2]));
    // The apple is still referred to by both lists that were passed, and its bytes are unchanged.
    ASSERT_TRUE(attachedImageOf(earlier[0]));
    EXPECT_EQ(attachedImageOf(earlier[0])->bytes, QByteArray(100'000, 'a'));

    EXPECT_EQ(releaseUnusedAttachedImages({}), 1u);
    EXPECT_EQ(attachedImagesHeld().first, 0u);
}
