/*
 * Checks label drawing by painting whole labels into images and sampling or counting pixels.
 * design() and text() build the template's JSON, render() paints it through paintLabel, and
 * darkPixels() measures the ink in a rectangle given in millimetres. Element positions are
 * fractions of the label, so on the default 60 x 40 mm design an x of 0.05 is 3 mm, or pixel 30.
 * The fixture registers the fonts before each test, because the ink counts depend on which font is
 * used. The last test paints nothing and checks the sample row and the list of picture addresses.
 */
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include "barcode_decode.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tagsmith;
using tagsmith::test::decodeBarcode;

namespace {

// Several tests use bare pixel positions, such as (300, 200) for the centre or a 600 x 200 crop.
// They assume this scale and have to change with it.
constexpr double kPxPerMm = 10;

class LabelPainter : public ::testing::Test {
protected:
    void SetUp() override { registerLabelFonts(); }

    // The size comes from labelSizeFor, so the options can affect it as well as the design. The
    // canvas colour stays visible wherever paintLabel draws nothing.
    static QImage render(const Template& design, const ProductRow& row, const LabelPaintOptions& options = {},
                         QColor canvas = Qt::white)
    {
        const QSizeF size = labelSizeFor(design, options);
        QImage image(int(size.width() * kPxPerMm), int(size.height() * kPxPerMm), QImage::Format_RGB32);
        image.fill(canvas);
        QPainter p(&image);
        // From here one painter unit is a millimetre, the unit in which paintLabel works.
        p.scale(kPxPerMm, kPxPerMm);
        paintLabel(p, design, row, options);
        return image;
    }

    // Pixels darker than mid grey in a rectangle given in millimetres.
    static int darkPixels(const QImage& image, QRectF mm = {})
    {
        // A default rectangle means the whole image. Fractions of a pixel are cut off: x 2.4 with
        // width 0.5 becomes columns 24 to 28. QRect's right and bottom are the last pixels inside,
        // hence <= in the loops. The rectangle must lie within the image, as nothing clamps it.
        const QRect r = mm.isNull() ? image.rect()
                                    : QRect(int(mm.x() * kPxPerMm), int(mm.y() * kPxPerMm),
                                            int(mm.width() * kPxPerMm), int(mm.height() * kPxPerMm));
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    }

    // Keys in extra replace the defaults as well as adding to them; the tent card test sets a
    // height of 80 this way.
    static Template design(Json elements, Json extra = Json::object())
    {
        Json t{{"id", "t"},
               {"width", 60},
               {"height", 40},
               {"background", {{"color", "#ffffff"}}},
               {"elements", std::move(elements)}};
        for (auto& [k, v] : extra.items())
            t[k] = v;
        return Template(t);
    }

    // On the default label the box starts at 3 mm across and 2 mm down and measures 0.9 * 60 = 54
    // by 0.4 * 40 = 16 mm. extra is how a test binds the text to a field.
    static Json text(const std::string& staticText, Json style = Json::object(), Json extra = Json::object())
    {
        Json e{{"id", "text-1"}, {"type", "text"},           {"x", 0.05},     {"y", 0.05}, {"w", 0.9},
               {"h", 0.4},       {"staticText", staticText}, {"style", style}};
        for (auto& [k, v] : extra.items())
            e[k] = v;
        return e;
    }
};

} // namespace

TEST_F(LabelPainter, TextEmptyValuesAndABoundZero)
{
    // The price is the string "0", which a test for a "false" value could mistake for an empty
    // one.
    const ProductRow row{Json{{"id", "1"}, {"price", "0"}, {"empty", ""}}};
    EXPECT_GT(darkPixels(render(design(Json::array({text("Hello")})), row)), 100);
    EXPECT_EQ(darkPixels(render(design(Json::array({text("")})), row)), 0);
    // A bound empty value falls back to the static text; a bound "0" shows the digit.
    const auto boundZero = render(design(Json::array({text("", {}, {{"field", "price"}})})), row);
    // The static text is empty here, so the ink can only come from the bound digit.
    EXPECT_GT(darkPixels(boundZero), 20);
    const auto boundEmpty = render(design(Json::array({text("static", {}, {{"field", "empty"}})})), row);
    // Six letters give more ink than one digit, which tells the static text from a blank box or a
    // stray character.
    EXPECT_GT(darkPixels(boundEmpty), darkPixels(boundZero));
    // Transparent text draws nothing.
    EXPECT_EQ(darkPixels(render(design(Json::array({text("Hello", {{"color", "transparent"}})})), row)), 0);
}

// Compares each decorated picture with a plain one of the same word, so that the extra ink is the
// rule itself and its rows can be located without knowing the font's metrics.
TEST_F(LabelPainter, DecorationsAndVerticalAlignmentChangeWhatIsDrawn)
{
    const ProductRow row{Json{{"id", "1"}}};
    const auto plain = render(design(Json::array({text("Decorated")})), row);
    const auto underlined =
        render(design(Json::array({text("Decorated", {{"textDecoration", "underline"}})})), row);
    const auto struck =
        render(design(Json::array({text("Decorated", {{"textDecoration", "line-through"}})})), row);
    EXPECT_GT(darkPixels(underlined), darkPixels(plain) + 50);
    EXPECT_GT(darkPixels(struck), darkPixels(plain) + 50);
    // Where the rules sit: an underline below the baseline ("Decorated" has no descenders, so
    // its ink ends there), a strike-through across the lower middle of the letters.
    const auto darkInRow = [](const QImage& image, int y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    // Finds the first and last pixel row with ink. Both stay at -1 on a blank picture, which the
    // ASSERT_GT below then rejects.
    int inkTop = -1, inkBottom = -1;
    for (int y = 0; y < plain.height(); ++y) {
        if (darkInRow(plain, y) > 0) {
            inkTop = inkTop < 0 ? y : inkTop;
            inkBottom = y;
        }
    }
    ASSERT_GT(inkBottom, inkTop);
    // A row belongs to the rule if it has over 100 more dark pixels than the plain text, that is,
    // more than 10 mm of extra line. Small differences at the edges of letters stay far below
    // that.
    const auto ruleRows = [&](const QImage& decorated) {
        std::vector<int> rows;
        for (int y = 0; y < plain.height(); ++y)
            if (darkInRow(decorated, y) > darkInRow(plain, y) + 100)
                rows.push_back(y);
        return rows;
    };
    const auto underline = ruleRows(underlined), strike = ruleRows(struck);
    ASSERT_FALSE(underline.empty());
    ASSERT_FALSE(strike.empty());
    EXPECT_GT(underline.front(), inkBottom);
    // With ink from row 90 to row 120, the strike-through would have to start below row 100 and
    // end above row 120.
    EXPECT_GT(strike.front(), inkTop + (inkBottom - inkTop) / 3);
    EXPECT_LT(strike.back(), inkBottom);
    // Top alignment puts the ink in the upper part of a 16 mm box, bottom in the lower part.
    const auto top = render(design(Json::array({text("Top", {{"verticalAlign", "top"}})})), row);
    const auto bottom = render(design(Json::array({text("Top", {{"verticalAlign", "bottom"}})})), row);
    // The box runs from 2 to 18 mm, so the heights 2..8 and 12..18 are its two ends, with 4 mm
    // between them left unchecked.
    EXPECT_GT(darkPixels(top, QRectF(0, 2, 60, 6)), 0);
    EXPECT_EQ(darkPixels(top, QRectF(0, 12, 60, 6)), 0);
    EXPECT_EQ(darkPixels(bottom, QRectF(0, 2, 6, 6)), 0);
    EXPECT_GT(darkPixels(bottom, QRectF(0, 12, 60, 6)), 0);
}

// The barcode names neither a field nor a static text, and what comes back is the row's sku. The
// QR code takes its value from the field it names.
TEST_F(LabelPainter, BarcodesAndQrCodesDecodeFromTheLabel)
{
    const Json elements = Json::array({
        {{"id", "b"},
         {"type", "barcode"},
         {"x", 0.05},
         {"y", 0.05},
         {"w", 0.9},
         {"h", 0.4},
         {"barcodeFormat", "code128"},
         {"style", {{"backgroundColor", "#ffffff"}}}},
        {{"id", "q"}, {"type", "qrcode"}, {"x", 0.3}, {"y", 0.5}, {"w", 0.4}, {"h", 0.48}, {"field", "url"}},
    });
    const ProductRow row{
        Json{{"id", "1"}, {"sku", "SKU-1001"}, {"url", "https://example.com/assets/ASSET-1001"}}};
    const auto image = render(design(elements), row);
    // The crop keeps the upper 20 mm. The barcode lies between 2 and 18 mm and the QR element
    // starts at 0.5 * 40 = 20 mm, so the reader sees just the barcode.
    const auto barcode = decodeBarcode(image.copy(0, 0, 600, 200), ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(barcode);
    EXPECT_EQ(barcode->text, "SKU-1001");
    const auto qr = decodeBarcode(image, ZXing::BarcodeFormat::QRCode);
    ASSERT_TRUE(qr);
    EXPECT_EQ(qr->text, "https://example.com/assets/ASSET-1001");
}

TEST_F(LabelPainter, SquareSymbolsAreCentredSquares)
{
    // A QR element 40 x 20 mm draws a 20 x 20 square in the middle.
    const Json qr{{"id", "q"}, {"type", "qrcode"},      {"x", 0}, {"y", 0}, {"w", 40.0 / 60},
                  {"h", 0.5},  {"staticText", "centre"}};
    const auto image = render(design(Json::array({qr})), ProductRow{Json{{"id", "1"}}});
    // The square leaves (40 - 20) / 2 = 10 mm free on either side, and a stretched or left-aligned
    // symbol would put ink into one of these strips.
    EXPECT_EQ(darkPixels(image, QRectF(0, 0, 10, 20)), 0);
    EXPECT_EQ(darkPixels(image, QRectF(30, 0, 10, 20)), 0);
    EXPECT_GT(darkPixels(image, QRectF(10, 0, 20, 20)), 1000);
}

// The refused barcode comes before the text in the list, so the text's ink shows that painting
// goes on after a failure.
TEST_F(LabelPainter, RefusedBarcodeShowsErrorBoxAndTheRestStillDraws)
{
    const Json elements = Json::array({
        {{"id", "b"},
         {"type", "barcode"},
         {"x", 0},
         {"y", 0.5},
         {"w", 1},
         {"h", 0.5},
         {"barcodeFormat", "ean13"},
         {"staticText", "not a number"}},
        text("Still here"),
    });
    const auto image = render(design(elements), ProductRow{Json{{"id", "1"}}});
    // The error box fills rows 200 to 399; this point is near its lower left corner, well away
    // from the middle.
    EXPECT_EQ(image.pixel(20, 390), QColor("#f3f4f6").rgb());
    // High red with low green picks out the lettering. The box's grey has a green value of 244 and
    // is not counted.
    int red = 0;
    for (int y = 200; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            red += QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 120;
    EXPECT_GT(red, 20); // the word "Error"
    EXPECT_GT(darkPixels(image, QRectF(0, 0, 60, 18)), 50);
}

TEST_F(LabelPainter, BordersOfElementsShowOnlyWithABackground)
{
    // With an empty text, any dark pixel must belong to the border.
    const Json bordered = text("", {{"borderWidth", 4}, {"borderColor", "#000000"}});
    const Json filled =
        text("", {{"borderWidth", 4}, {"borderColor", "#000000"}, {"backgroundColor", "#ffffff"}});
    const ProductRow row{Json{{"id", "1"}}};
    EXPECT_EQ(darkPixels(render(design(Json::array({bordered})), row)), 0);
    const auto image = render(design(Json::array({filled})), row);
    // 4 CSS px = 1.06 mm; only its inner half (0.53 mm) shows inside the element's clip.
    EXPECT_GT(darkPixels(image, QRectF(3, 10, 0.5, 1)), 0);
    // The box begins at 3 mm, so an unclipped stroke would reach out to about 2.47 mm and darken
    // some of the columns 24 to 28 tested here.
    EXPECT_EQ(darkPixels(image, QRectF(2.4, 10, 0.5, 1)), 0);
}

TEST_F(LabelPainter, TextNeverShowsOutsideItsBox)
{
    // The box is 3..57 mm across and 2..18 mm down. A text that fits is drawn unclipped; these
    // reach outside, each in its own way, and must be cut at the box.
    struct Case {
        const char* name;
        std::string text;
        Json style;
    };
    const Case cases[] = {
        {"taller than the box", "Hg", {{"fontSize", 120}}},
        {"a letter wider than the box", "W", {{"fontSize", 260}, {"verticalAlign", "top"}}},
        {"underline below the box",
         "Under",
         {{"fontSize", 44}, {"textDecoration", "underline"}, {"verticalAlign", "bottom"}}},
        {"italic overhang at the right",
         "ff ff ff ff ff ff ff ff ff ff ff ff",
         {{"fontSize", 30}, {"fontStyle", "italic"}, {"textAlign", "right"}, {"fontFamily", "Great Vibes"}}},
    };
    const ProductRow row{Json{{"id", "1"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = render(design(Json::array({text(c.text, c.style)})), row);
        // The text has to be cut, not dropped, so ink inside the box is required too.
        EXPECT_GT(darkPixels(image, QRectF(3, 2, 54, 16)), 50);
        // The four strips stop 0.1 mm short of the box. That leaves out one pixel, which
        // antialiasing at the clip edge may tint.
        EXPECT_EQ(darkPixels(image, QRectF(0, 0, 60, 1.9)), 0);
        EXPECT_EQ(darkPixels(image, QRectF(0, 18.1, 60, 21.8)), 0);
        EXPECT_EQ(darkPixels(image, QRectF(0, 0, 2.9, 40)), 0);
        EXPECT_EQ(darkPixels(image, QRectF(57.1, 0, 2.8, 40)), 0);
    }
}

TEST_F(LabelPainter, ShapesFillAndStrokeTheirOutline)
{
    const Json ellipse{{"id", "s"},
                       {"type", "shape"},
                       {"shapeKind", "ellipse"},
                       {"x", 0},
                       {"y", 0},
                       {"w", 1},
                       {"h", 1},
                       {"style", {{"backgroundColor", "#000000"}}}};
    const Json line{
        {"id", "l"},
        {"type", "shape"},
        {"shapeKind", "line"},
        {"x", 0},
        {"y", 0},
        {"w", 1},
        {"h", 1},
        {"style", {{"backgroundColor", "#000000"}, {"borderWidth", 4}, {"strokeDash", "dashed"}}}};
    const ProductRow row{Json{{"id", "1"}}};
    const auto e = render(design(Json::array({ellipse})), row);
    EXPECT_EQ(qGray(e.pixel(300, 200)), 0);
    // This corner lies inside the element's box but outside the ellipse, so a fill of the whole
    // box would fail here.
    EXPECT_EQ(qGray(e.pixel(5, 5)), 255);
    const auto l = render(design(Json::array({line})), row);
    // Lines are never filled; the dashed stroke runs along the middle.
    EXPECT_EQ(darkPixels(l, QRectF(0, 0, 60, 18)), 0);
    // The strip is 10 rows of 600 pixels. A solid stroke of 1.06 mm would darken all 6000, so a
    // lower count means gaps.
    const int along = darkPixels(l, QRectF(0, 19.5, 60, 1));
    EXPECT_GT(along, 100);
    EXPECT_LT(along, 600 * 10); // gaps between the dashes
}

TEST_F(LabelPainter, RoundPaperClipsEverythingAndTentCardsDrawTwoFaces)
{
    const Json block{{"id", "s"},
                     {"type", "shape"},
                     {"x", 0},
                     {"y", 0},
                     {"w", 1},
                     {"h", 1},
                     {"style", {{"backgroundColor", "#000000"}}}};
    LabelPaintOptions round;
    round.paper = Paper{Json{{"shape", "round"}}};
    // Red differs from both the white background and the black block, so the corner shows whether
    // anything at all was painted outside the round paper.
    const auto r = render(design(Json::array({block})), ProductRow{Json{{"id", "1"}}}, round, Qt::red);
    EXPECT_EQ(r.pixel(2, 2), QColor(Qt::red).rgb());
    EXPECT_EQ(qGray(r.pixel(300, 200)), 0);

    // A tent card: the same face twice, the upper one upside down, with a fold line on screen.
    const Json marker{{"id", "m"},
                      {"type", "shape"},
                      {"x", 0},
                      {"y", 0},
                      {"w", 0.2},
                      {"h", 0.2},
                      {"style", {{"backgroundColor", "#000000"}}}};
    // At 80 mm high each face is 60 x 40 mm, and the fold falls on pixel row 400. The marker
    // covers 12 x 8 mm in the corner of a face.
    const auto tentDesign = design(Json::array({marker}), {{"layoutType", "tent"}, {"height", 80}});
    const auto tent = render(tentDesign, ProductRow{Json{{"id", "1"}}});
    EXPECT_EQ(qGray(tent.pixel(10, 410)), 0);  // lower face: top-left corner of the face
    // Turning the upper face by 180 degrees takes (10, 10) to (600 - 10, 400 - 10). An upper face
    // left upright would darken (10, 10) instead, which the next check excludes.
    EXPECT_EQ(qGray(tent.pixel(590, 390)), 0); // upper face rotated: bottom-right
    EXPECT_EQ(qGray(tent.pixel(10, 10)), 255);
    // Columns 150 to 449 avoid the markers, which end at column 120 below and begin at column 480
    // above. The limit of 250 also catches a pale line.
    const auto greyOnFold = [](const QImage& image) {
        int grey = 0;
        for (int x = 150; x < 450; ++x)
            grey += QColor(image.pixel(x, 400)).red() < 250;
        return grey;
    };
    EXPECT_GT(greyOnFold(tent), 50);
    // Without screen marks the fold line must be gone, while the rest of the design is unchanged.
    LabelPaintOptions print;
    print.screenMarks = false;
    EXPECT_EQ(greyOnFold(render(tentDesign, ProductRow{Json{{"id", "1"}}}, print)), 0);
}

// The elements take paintLabel through different branches: opacity with a rounded border, a
// refused barcode, a QR code without a value, a picture that cannot be loaded, a dotted shape and
// an icon name that does not exist. An early exit from one of them without a matching restore
// would leak state to the caller.
TEST_F(LabelPainter, PainterStateIsRestoredOnEveryPath)
{
    const Json elements = Json::array({
        text("Text",
             {{"backgroundColor", "#eeeeee"}, {"borderWidth", 2}, {"borderRadius", 2}, {"opacity", 0.5}}),
        {{"id", "b"},
         {"type", "barcode"},
         {"x", 0},
         {"y", 0.5},
         {"w", 0.5},
         {"h", 0.5},
         {"barcodeFormat", "ean13"},
         {"staticText", "refused"}},
        {{"id", "q"}, {"type", "qrcode"}, {"x", 0.5}, {"y", 0.5}, {"w", 0.5}, {"h", 0.5}},
        {{"id", "i"},
         {"type", "image"},
         {"x", 0},
         {"y", 0},
         {"w", 0.2},
         {"h", 0.2},
         {"src", "file:///no/such.png"}},
        {{"id", "s"},
         {"type", "shape"},
         {"shapeKind", "starburst"},
         {"x", 0},
         {"y", 0},
         {"w", 0.2},
         {"h", 0.2},
         {"style", {{"borderWidth", 1}, {"strokeDash", "dotted"}}}},
    });
    const ProductRow row{Json{{"id", "1"}, {"meals", {"vegan", "no-such-icon"}}}};
    for (const bool tent : {false, true}) {
        for (const bool round : {false, true}) {
            // The image is left unfilled because no pixel is looked at; only the painter's state
            // matters.
            QImage image(100, 100, QImage::Format_RGB32);
            QPainter p(&image);
            // Apart from the render hint these settings differ from a new painter's defaults, so
            // resetting the painter instead of restoring it would fail as well.
            p.translate(3, 4);
            p.scale(1.5, 1.5);
            p.setPen(QPen(Qt::green, 3));
            p.setBrush(Qt::blue);
            p.setFont(QFont("Liberation Sans", 7));
            p.setOpacity(0.7);
            p.setClipRect(QRectF(1, 1, 50, 50));
            p.setRenderHint(QPainter::Antialiasing, false);
            const QTransform transform = p.transform();
            const QPen pen = p.pen();
            const QBrush brush = p.brush();
            const QFont font = p.font();
            const QRegion clip = p.clipRegion();
            LabelPaintOptions options;
            options.paper = Paper{Json{{"foldable", tent}, {"shape", round ? "round" : "rect"}}};
            paintLabel(p, design(elements), row, options);
            EXPECT_EQ(p.transform(), transform);
            EXPECT_EQ(p.pen(), pen);
            EXPECT_EQ(p.brush(), brush);
            EXPECT_EQ(p.font(), font);
            EXPECT_DOUBLE_EQ(p.opacity(), 0.7);
            EXPECT_EQ(p.clipRegion(), clip);
            EXPECT_FALSE(p.testRenderHint(QPainter::Antialiasing));
        }
    }
}

TEST_F(LabelPainter, SampleRowAndPictureAddresses)
{
    EXPECT_EQ(sampleProductRow().value("sku"), "12345678");
    EXPECT_EQ(sampleProductRow().value("gs1Text"), "(01)09521234543213(10)LOT-A24-0615(17)260630");
    // The first picture has a fixed address. The second takes the row's photo and uses src for a
    // row without one.
    const Json elements = Json::array({
        {{"id", "a"}, {"type", "image"}, {"src", "/imgs/logo.png"}},
        {{"id", "b"}, {"type", "image"}, {"field", "photo"}, {"src", "/imgs/fallback.png"}},
    });
    const ProductList rows = {ProductRow{Json{{"id", "1"}, {"photo", "https://example.com/p.png"}}},
                              ProductRow{Json{{"id", "2"}, {"photo", "logo.png"}}}, // a bare file name
                              ProductRow{Json{{"id", "3"}, {"meals", {"vegan"}}}}};
    const auto addresses =
        pictureAddresses(design(elements, {{"background", {{"image", "data:image/png;base64,AA=="}}}}), rows);
    // The background comes first, then the elements in order, then the meal icons. The fixed logo
    // appears once although there are three rows, row 2's bare name adds no further entry, and row
    // 3 has no photo and so brings in the fallback.
    EXPECT_EQ(addresses,
              (QStringList{"data:image/png;base64,AA==", "/imgs/logo.png", "https://example.com/p.png",
                           "/imgs/fallback.png", "/imgs/meals/vegan.svg"}));
}
