/*
 * Runs the `render` command as a child process and examines the image it writes. Pixel dimensions
 * show which label size was used, and reading the barcode back shows which data row was drawn.
 * Input comes from fixtures, from design files assembled in a temporary directory, and from a
 * built-in design. Failing calls are checked by exit code and message, and must leave no image
 * behind.
 */
#include "test_support.h"

#include "../render/barcode_decode.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

using namespace tagsmith;

namespace {

// Only the error text is kept, since the result of a successful run is the image file.
struct RenderRun {
    int exitCode = -1;
    QByteArray err;
};

RenderRun runRender(const QStringList& args)
{
    QProcess p;
    p.start(test::tagsmithBinary(), QStringList{"render"} + args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardError()};
}

} // namespace

TEST(CommandRender, DrawsADesignFileFilledFromADataRow)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("label.png");
    // 254 dots per inch are exactly 10 per millimetre, which makes the expected sizes whole
    // numbers.
    const auto ok =
        runRender({"--template", test::fixturePath("render/price_tag.json"), "--data",
                   test::fixturePath("render/products.csv"), "--row", "2", "--dpi", "254", "-o", out});
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    const QImage image(out);
    EXPECT_EQ(image.size(), QSize(600, 400)); // 60 x 40 mm at 10 pixels per millimetre
    // A decoded code proves more than a non-empty image: it must be readable and must carry the
    // SKU of row 2.
    const auto decoded = test::decodeBarcode(image, ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, "SKU-2002");
}

// A design file brings its own rows (or its source) and sizes the label by its sheet preset.
TEST(CommandRender, ADesignFileDrawsFromItsOwnRowsAtItsPresetSize)
{
    QTemporaryDir dir;
    QFile fixture(test::fixturePath("render/price_tag.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray design = fixture.readAll();
    const QString path = dir.filePath("tag.tagsmith");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The fixture's JSON is inserted unchanged as the value of "design". The SKUs start with 7
    // here and with 2 in the CSV fixture, so a decoded code tells which source was used.
    file.write(R"({"format": "tagsmith-design", "version": 1, "design": )" + design +
               R"(, "sheet": {"preset": "4x4"}, "rows": [{"id": "a", "name": "Tea", "sku": "SKU-7001"},
                                                      {"id": "b", "name": "Rice", "sku": "SKU-7002"}]})");
    // Closed explicitly, because the program reads the file while this object still exists.
    file.close();
    const QString out = dir.filePath("label.png");
    const auto ok = runRender({"--template", path, "--row", "2", "--dpi", "254", "-o", out});
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    const QImage image(out);
    // 4 inches × 254 = 1016 pixels a side. The design's own 60 × 40 mm would give 600 × 400, so
    // the preset has taken precedence.
    EXPECT_EQ(image.size(), QSize(1016, 1016)); // the 4 x 4 in roll label at 10 pixels per millimetre
    const auto decoded = test::decodeBarcode(image, ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, "SKU-7002");
    // --data wins over the file's rows.
    const auto data = runRender({"--template", path, "--data", test::fixturePath("render/products.csv"),
                                 "--row", "1", "--dpi", "100", "-o", out});
    ASSERT_EQ(data.exitCode, 0) << data.err.toStdString();
    // The second run wrote to the same path, so the image is loaded again. Row 1 of the file's own
    // rows would read SKU-7001.
    const auto first = test::decodeBarcode(QImage(out), ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "SKU-2001");
}

TEST(CommandRender, BuiltInDesignsAndTheSampleRow)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("catalog.png");
    // No data is given, so the design has to fill itself from its sample row.
    const auto ok = runRender({"--template", "address-standard", "--dpi", "96", "-o", out});
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_FALSE(QImage(out).isNull());
}

TEST(CommandRender, BadInputAndBadUsage)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("x.png");
    const QString noElements = dir.filePath("no-elements.json");
    const QString notJson = dir.filePath("not-json.json");
    for (const auto& [path, text] :
         {std::pair{noElements, QByteArray(R"({"id":"d","width":50,"height":30})")},
          std::pair{notJson, QByteArray("{width: 50")}}) {
        // Scoped to the loop body, so each file is closed and complete before the program runs.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Exit code 1 stands for input that cannot be found, read or accepted, 2 for a wrong command
    // line. --row without --data is refused here because a built-in design has no rows to choose
    // from, whereas the design file with its own rows above takes it.
    const Case cases[] = {
        {{"--template", "no-such-design", "-o", out}, 1, "unknown template"},
        {{"--template", dir.filePath("missing.json"), "-o", out}, 1, "does not exist"},
        // Render checks a design file as strictly as export does.
        {{"--template", noElements, "-o", out}, 1, "has no list of elements"},
        {{"--template", notJson, "-o", out}, 1, "is not valid JSON"},
        {{"--template", "address-standard", "--data", dir.filePath("none.csv"), "-o", out},
         1,
         "cannot read the data"},
        {{"--template", "address-standard", "--data", test::fixturePath("render/products.csv"), "--row", "9",
          "-o", out},
         1,
         "row 9"},
        {{"-o", out}, 2, "--template is required"},
        {{"--template", "address-standard"}, 2, "-o OUT.png is required"},
        {{"--template", "address-standard", "--dpi", "0", "-o", out}, 2, "--dpi"},
        {{"--template", "address-standard", "--bogus", "-o", out}, 2, "unknown option"},
        {{"--template", "address-standard", "--row", "2", "-o", out}, 2, "--row needs --data"},
    };
    for (const auto& c : cases) {
        const auto run = runRender(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode)
            << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // The cases that name an output share this path, so one check covers them: no failed run may
    // leave an image.
    EXPECT_FALSE(QFile::exists(out));
}
