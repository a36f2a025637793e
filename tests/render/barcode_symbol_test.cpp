/*
 * Checks barcode encoding from value to picture and back: a value is normalised into a request,
 * encoded as vector bars or as a raster, drawn into a QImage and read again with ZXing. requestFor
 * builds the requests and kCases holds a sample for each symbology; the round-trip test walks that
 * table, and the coverage test keeps it in step with symbologyIds(). The remaining tests cover the
 * GS1 fallback, refused values, fitting, rotation, background, and how an element's style turns
 * into a request.
 */
#include "render/barcode_formats.h"
#include "render/barcode_symbol.h"

#include "barcode_decode.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tagsmith;
using tagsmith::test::decodeBarcode;
using ZxFormat = ZXing::BarcodeFormat;

namespace {

// Normalisation uses the same id as the encoding, so a refusal seen in a test concerns the
// normalised text. Linear symbols get a height of 10, the value buildSymbolRequest gives a barcode
// element, and readable text; two-dimensional ones leave both unset.
SymbolRequest requestFor(const std::string& id, const std::string& value)
{
    SymbolRequest r;
    r.bcid = id;
    r.text = normalizeBarcodeValue(id, value);
    if (!isTwoDSymbology(id)) {
        r.height = 10;
        r.includetext = true;
    }
    return r;
}

// Draws the vector symbol into a white picture at `pxPerModule` pixels per module.
QImage vectorPicture(const VectorSymbol& symbol, double pxPerModule = 4)
{
    // Rounding up keeps a fractional last module inside the picture: 29.6 modules at 4 pixels are
    // 118.4, so the image is 119 pixels wide.
    QImage image(int(std::ceil(symbol.size.width() * pxPerModule)),
                 int(std::ceil(symbol.size.height() * pxPerModule)), QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so without the fill the gaps between the bars would
    // hold garbage.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintSymbol(p, symbol, QRectF(0, 0, image.width(), image.height()));
    return image;
}

// zxing writes GS1 data with or without brackets and group separators; compare the content.
std::string comparable(std::string text)
{
    // "(01)09521234543213(10)ABC123" becomes "010952123454321310ABC123". Spaces go too, so both
    // sides of a comparison have to pass through here, or a sample such as the PDF417 one would
    // not match its own decoded text.
    std::erase_if(text, [](char c) { return c == '(' || c == ')' || c == '\x1d' || c == ' '; });
    return text;
}

// decodedAs names the reader's format, which several ids share: gs1-128 and sscc18 are both read
// as Code128. An empty expected means that the value itself should come back.
struct SymbologyCase {
    std::string id;
    std::string value;
    ZxFormat decodedAs;   // None: no reader here decodes it; checked for acceptance and shape
    std::string expected; // what the reader gives when it differs from the value
};

// expected is filled where comparable() cannot bridge the difference. It leaves hyphens alone, so
// the ISBN needs its plain digits. ISSN 0317-8471 turns into 977 + 0317847 + 00 + a new check
// digit 1. The DataBar rows read without their "01" prefix, which stripping the brackets would
// leave in place.
const SymbologyCase kCases[] = {
    {"qrcode", "https://example.com/assets/ASSET-1001", ZxFormat::QRCode, ""},
    {"microqrcode", "MQR1001", ZxFormat::MicroQRCode, ""},
    {"gs1qrcode", "(01)09521234543213(10)ABC123", ZxFormat::QRCode, ""},
    {"gs1dlqrcode", "https://id.gs1.org/01/09521234543213", ZxFormat::QRCode, ""},
    {"datamatrix", "DM-1001", ZxFormat::DataMatrix, ""},
    {"datamatrixrectangular", "DM-RECT-1001", ZxFormat::DataMatrix, ""},
    {"datamatrixrectangularextension", "DMRE-1001", ZxFormat::DataMatrix, ""},
    {"gs1datamatrix", "(01)09521234543213(17)260630", ZxFormat::DataMatrix, ""},
    {"gs1dldatamatrix", "https://id.gs1.org/01/09521234543213", ZxFormat::DataMatrix, ""},
    {"pdf417", "PDF417 sample payload 1001", ZxFormat::PDF417, ""},
    {"pdf417compact", "PDF417 compact 1001", ZxFormat::PDF417, ""},
    {"micropdf417", "MICRO1001", ZxFormat::None, ""},
    {"azteccode", "AZTEC-1001", ZxFormat::Aztec, ""},
    {"azteccodecompact", "AZC-1001", ZxFormat::Aztec, ""},
    {"maxicode", "MAXICODE-1001", ZxFormat::MaxiCode, ""},
    {"code128", "SKU-1001", ZxFormat::Code128, ""},
    {"gs1-128", "(01)09521234543213(10)ABC123", ZxFormat::Code128, ""},
    {"code39", "ASSET-1001", ZxFormat::Code39, ""},
    {"code93", "INV1001", ZxFormat::Code93, ""},
    {"ean13", "9520123456788", ZxFormat::EAN13, ""},
    {"ean8", "95200002", ZxFormat::EAN8, ""},
    {"upca", "012345000058", ZxFormat::UPCA, ""},
    {"upce", "01234558", ZxFormat::UPCE, ""},
    {"itf14", "09521234543213", ZxFormat::ITF, ""},
    {"interleaved2of5", "2401234567", ZxFormat::ITF, ""},
    {"sscc18", "(00)095212345678901235", ZxFormat::Code128, ""},
    {"isbn", "978-0-306-40615-7", ZxFormat::EAN13, "9780306406157"},
    {"ismn", "979-0-2600-0043-8", ZxFormat::EAN13, "9790260000438"},
    {"issn", "0317-8471", ZxFormat::EAN13, "9770317847001"},
    {"rationalizedCodabar", "A1234B", ZxFormat::Codabar, ""},
    {"databaromni", "(01)09521234543213", ZxFormat::DataBar, "09521234543213"},
    {"databartruncated", "(01)09521234543213", ZxFormat::DataBar, "09521234543213"},
    {"databarstacked", "(01)09521234543213", ZxFormat::DataBar, "09521234543213"},
    {"databarstackedomni", "(01)09521234543213", ZxFormat::DataBar, "09521234543213"},
    {"databarlimited", "(01)09521234543213", ZxFormat::None, ""},
    {"databarexpanded", "(01)09521234543213(10)ABC123", ZxFormat::DataBarExpanded, ""},
    {"databarexpandedstacked", "(01)09521234543213(10)ABC123", ZxFormat::DataBarExpanded, ""},
};

} // namespace

// An id added to the list fails here until kCases has a row for it, which is what lets the
// round-trip test speak for the whole list.
TEST(BarcodeSymbol, EverySymbologyIdHasASample)
{
    // The loop alone would pass with a shortened or even an empty list, so the number of ids is
    // pinned as well.
    ASSERT_EQ(symbologyIds().size(), 37u);
    for (const auto& id : symbologyIds())
        EXPECT_TRUE(std::any_of(std::begin(kCases), std::end(kCases), [&](const auto& c) {
            return c.id == id;
        })) << id;
}

// Encodes one request by both routes, encodeSymbol for geometry and renderSymbolRaster for pixels,
// and reads both pictures with the same reader. The ASSERT lines leave the whole test, so after
// such a failure the later rows are not tried; the trace names the row that stopped it.
TEST(BarcodeSymbol, EverySymbologyEncodesAndDecodesBackOnBothPaths)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id + " " + c.value);
        const auto request = requestFor(c.id, c.value);
        const auto vector = encodeSymbol(request);
        ASSERT_TRUE(vector.ok()) << vector.error().message.toStdString();
        // Needed besides decoding: a GS1 sample that slipped into the plain symbology would still
        // give the same text once comparable() has removed the brackets.
        EXPECT_EQ(vector->result.actualFormat, c.id);
        EXPECT_FALSE(vector->result.usedFallback);
        EXPECT_FALSE(vector->bars.isEmpty());
        SymbolRenderResult rasterResult;
        const auto raster = renderSymbolRaster(request, &rasterResult);
        ASSERT_TRUE(raster.ok()) << raster.error().message.toStdString();
        EXPECT_EQ(rasterResult.actualFormat, c.id);
        const QImage drawn = vectorPicture(*vector);
        // The encoder's raster (4 pixels per module) and our vector drawing are the same
        // symbol; only the text under linear symbols differs in height.
        if (c.id != "maxicode") { // zint rasterises MaxiCode's hexagons on its own grid
            // The allowance is in pixels but grows with the modules: a symbol 100 modules wide
            // should be 400 pixels, give or take 100 * 0.03 + 2 = 5.
            EXPECT_NEAR(raster->width(), vector->size.width() * 4, vector->size.width() * 0.03 + 2);
        }
        // Such rows have passed both encoders by now; their proportions are checked in the next
        // test.
        if (c.decodedAs == ZxFormat::None)
            continue;
        const std::string expected = comparable(c.expected.empty() ? c.value : c.expected);
        for (const QImage& picture : {*raster, drawn}) {
            // Copying onto opaque white gives both pictures one pixel format, and transparent
            // pixels, if there are any, become white rather than dark.
            QImage onWhite(picture.size(), QImage::Format_RGB32);
            onWhite.fill(Qt::white);
            // The temporary painter ends with this statement, so the drawing is complete before
            // the reader looks at the image.
            QPainter(&onWhite).drawImage(0, 0, picture);
            const auto decoded = decodeBarcode(onWhite, c.decodedAs);
            ASSERT_TRUE(decoded) << "not decoded";
            std::string text = comparable(decoded->text);
            // "1234" has four characters and "A1234B" six, so a reader that keeps the letters does
            // not get them twice.
            if (c.id == "rationalizedCodabar" && text.size() == 4)
                text = "A" + text + "B"; // zxing drops the start and stop characters
            EXPECT_EQ(text, expected);
        }
    }
}

// Covers the two kCases rows marked None, for which the round-trip test cannot compare any text.
TEST(BarcodeSymbol, SymbolsNoReaderDecodesHaveTheirShape)
{
    const auto micro = encodeSymbol(requestFor("micropdf417", "MICRO1001"));
    ASSERT_TRUE(micro.ok());
    EXPECT_GT(micro->size.width(), micro->size.height()); // a wide stacked symbol
    const auto limited = encodeSymbol(requestFor("databarlimited", "(01)09521234543213"));
    ASSERT_TRUE(limited.ok());
    EXPECT_GT(limited->size.width(), 3 * 10.0); // 79 modules of bars plus quiet zones
    // DataBar Limited only carries GTINs starting with 0 or 1.
    EXPECT_FALSE(encodeSymbol(requestFor("databarlimited", "(01)29521234543213")).ok());
}

// Three outcomes are kept apart: valid GS1 data keeps its symbology, data that does not parse as
// application identifiers moves to the plain one with usedFallback set, and data that parses but
// breaks an identifier's rule is refused. DataBar Expanded refuses plain text instead of falling
// back.
TEST(BarcodeSymbol, GS1FallbackOnlyForDataThatIsNotApplicationIdentifiers)
{
    // actual and fallback are compared only for accepted rows; refused ones leave them empty and
    // false.
    struct Case {
        std::string id, value;
        bool ok;
        std::string actual;
        bool fallback;
    };
    // The check digit of 0952123454321 is 3: weights 3, 1, 3 and so on from the left add up to 77,
    // and 80 - 77 = 3. That is why the number ending in 4 is refused.
    const Case cases[] = {
        {"gs1-128", "SKU-1001", true, "code128", true},        // no AI at all
        {"gs1-128", "(01)0952123454(", true, "code128", true}, // unbalanced brackets
        {"gs1qrcode", "SKU-1001", true, "qrcode", true},
        {"gs1dlqrcode", "https://id.gs1.org/01/09521234543213", true, "gs1dlqrcode", false},
        {"gs1datamatrix", "hello", true, "datamatrix", true},
        {"gs1-128", "(01)1234", false, "", false},           // right syntax, wrong length
        {"gs1-128", "(01)09521234543214", false, "", false}, // bad check digit
        {"ean13", "SKU-1001", false, "", false},             // no fallback outside GS1
        {"databarexpanded", "SKU-1001", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id + " " + c.value);
        const auto symbol = encodeSymbol(requestFor(c.id, c.value));
        ASSERT_EQ(symbol.ok(), c.ok) << (symbol.ok() ? "" : symbol.error().message.toStdString());
        if (!c.ok)
            continue;
        EXPECT_EQ(symbol->result.actualFormat, c.actual);
        EXPECT_EQ(symbol->result.usedFallback, c.fallback);
    }
    // The reported format does not show what the bars hold, so the fallback is also read back. It
    // can be dereferenced without a check because the first row above has already asserted that
    // this request encodes.
    const auto fallback = encodeSymbol(requestFor("gs1-128", "SKU-1001"));
    const auto decoded = decodeBarcode(vectorPicture(*fallback), ZxFormat::Code128);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, "SKU-1001");
}

TEST(BarcodeSymbol, EncoderRefusalsAreErrors)
{
    // 952012345678 has check digit 8, so the first value is one off. The Codabar value lacks the
    // start and stop letters that the sample A1234B has.
    const std::pair<std::string, std::string> refused[] = {
        {"ean13", "9520123456789"}, // bad check digit
        {"ean13", "12345678"},      // zint would pad it into a different number
        {"upca", "12345"},
        {"itf14", "09521234543214"}, // 14 digits with a wrong check digit
        {"code128", "Привет"},       // outside Latin-1
        {"rationalizedCodabar", "1234"},
        {"code128", ""},
        {"nosuchcode", "1"},
    };
    for (const auto& [id, value] : refused) {
        const auto symbol = encodeSymbol(requestFor(id, value));
        EXPECT_FALSE(symbol.ok()) << id << " " << value;
        // EXPECT lets the loop go on after a wrongly accepted value, which has no error to look
        // at.
        if (!symbol.ok()) {
            EXPECT_FALSE(symbol.error().message.isEmpty());
        }
    }
}

TEST(BarcodeSymbol, VectorFitsTheBoxAndKeepsTheAspect)
{
    const auto symbol = encodeSymbol(requestFor("qrcode", "fit"));
    ASSERT_TRUE(symbol.ok());
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&image);
        paintSymbol(p, *symbol, QRectF(0, 0, 400, 200));
    }
    // A square symbol in a 2:1 box is 200 x 200 and centred: the side strips stay white.
    const auto darkColumns = [&](int x0, int x1) {
        // x1 is exclusive, so 0..100, 100..300 and 300..400 cover the picture without overlap.
        int dark = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 200; ++y)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_EQ(darkColumns(0, 100), 0);
    EXPECT_EQ(darkColumns(300, 400), 0);
    // Without this an empty picture would pass. 1000 is 2.5 percent of the 40000 pixels in the
    // square.
    EXPECT_GT(darkColumns(100, 300), 1000);
}

// Colours lose their "#" on the way into the request, and what the style does not name stays
// unset, so that the encoder's own default applies.
TEST(BarcodeSymbol, RequestFollowsTheElementStyle)
{
    const TemplateElement qr{Json::parse(
        R"({"type":"qrcode","style":{"color":"#112233","backgroundColor":"#ffffff","qrErrorCorrection":"H"}})")};
    const auto q = buildSymbolRequest(qr, "qrcode", "x");
    EXPECT_EQ(q.barcolor, "112233");
    EXPECT_EQ(q.backgroundcolor, "ffffff");
    EXPECT_EQ(q.eclevel, "H");
    EXPECT_FALSE(q.height);
    EXPECT_FALSE(q.includetext);
    const TemplateElement bar{Json::parse(R"({"type":"barcode","style":{"showText":false,"fontSize":8}})")};
    const auto b = buildSymbolRequest(bar, "code128", "x");
    EXPECT_EQ(b.height, 10);
    EXPECT_EQ(b.includetext, false);
    EXPECT_EQ(b.textsize, 8);
    EXPECT_FALSE(b.eclevel);
    EXPECT_FALSE(b.backgroundcolor);
    // A QR element without a level leaves the encoder's default.
    EXPECT_FALSE(buildSymbolRequest(TemplateElement{Json{{"type", "qrcode"}}}, "qrcode", "x").eclevel);

    // "H" gives a denser symbol than "L" for the same text.
    auto low = requestFor("qrcode", "https://example.com/assets/ASSET-1001");
    auto high = low;
    // The copy was taken before the levels were set, so nothing else differs. H spends more of the
    // symbol on error correction, and the same 37 characters need a larger grid.
    low.eclevel = "L";
    high.eclevel = "H";
    EXPECT_LT(encodeSymbol(low)->size.width(), encodeSymbol(high)->size.width());
}

// A quarter turn swaps width and height. paintSymbol fits by the symbol's size, so unswapped
// values would squeeze a rotated symbol into the wrong shape.
TEST(BarcodeSymbol, RotatedSymbolIsFittedByItsRotatedSize)
{
    auto request = requestFor("code128", "SKU-1001");
    const auto upright = encodeSymbol(request);
    request.rotate = "R";
    const auto rotated = encodeSymbol(request);
    ASSERT_TRUE(upright.ok() && rotated.ok());
    EXPECT_NEAR(rotated->size.width(), upright->size.height(), 0.01);
    EXPECT_NEAR(rotated->size.height(), upright->size.width(), 0.01);
}

// A word such as "transparent" must leave the background unset, so that whatever lies under the
// symbol shows through.
TEST(BarcodeSymbol, BackgroundOnlyForSixHexDigits)
{
    auto request = requestFor("qrcode", "bg");
    request.backgroundcolor = "transparent";
    EXPECT_FALSE(encodeSymbol(request)->background);
    request.backgroundcolor = "ffeecc";
    EXPECT_EQ(encodeSymbol(request)->background, QColor("#ffeecc"));
}
