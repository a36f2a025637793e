/*
 * Evaluates the templates in a label's elements against a product row, first as plain strings and
 * then as painted pictures. The string tests compile a one-element design and ask for the text or
 * symbol value; the painted ones run the whole path through paintLabel and inspect pixels or
 * decode the barcode. Compiled fields are looked up by the element's index in its design, so both
 * must come from the same element order.
 */
#include "fields/design_fields.h"
#include "render/label_painter.h"
#include "render/label_values.h"

#include "barcode_decode.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// The given fields are written over the defaults, so a case lists only what matters to it:
// {"type": "barcode"} replaces "text", while the id and the full-size box stay.
TemplateElement element(const Json& fields)
{
    Json e{{"id", "e"}, {"type", "text"}, {"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}};
    for (auto& [key, value] : fields.items())
        e[key] = value;
    return TemplateElement{e};
}

// Returns the element's final text, or "! " and the English message when evaluation failed, so one
// string column in the table can expect either outcome.
std::string valueOf(const TemplateElement& e, const ProductRow& row)
{
    // The design holds this element alone, which is why index 0 is used for both the element and
    // its compiled fields.
    const Template design(
        Json{{"id", "t"}, {"width", 60}, {"height", 40}, {"elements", Json::array({e.json})}});
    const auto fields = compileDesignFields(design);
    const FieldScope scope{&row, nullptr, nullptr};
    // Text and symbol elements take different paths, because a symbol has fallbacks of its own,
    // such as the row's sku. No case expects 12345678, so a value that ended up there would be
    // noticed.
    const ElementValue value =
        e.type() == "text" ? textElementValue(design.elements()[0], fields->of(0), scope)
                           : symbolElementValue(design.elements()[0], fields->of(0), scope, "12345678");
    if (value.error)
        return "! " + fieldErrorMessage(*value.error, QStringLiteral("en")).toStdString();
    return value.text;
}

TEST(LabelFields, WhereAnElementsTemplateMayStand)
{
    const ProductRow row{
        Json{{"id", "r1"}, {"first", "Ada"}, {"last", "Lovelace"}, {"sku", "S-1"}, {"blank", ""}}};
    // This row has the same sku as the other one, so the thumbnail case can tell the two sources
    // apart: "Ada" comes from the static sample, "S-1" would come from the bound field.
    const ProductRow thumbnail{Json{{"id", "template-mock-1"}, {"first", "Ada"}, {"sku", "S-1"}}};
    // The row is held by reference, so both rows are declared before the table and outlive it.
    struct Case {
        const char* what;
        Json fields;
        const ProductRow& row;
        const char* expected;
    };
    // A field that yields nothing gives way to the static text, whether it is a plain name or a
    // template. For barcodes a hole in the static text decides: "{last}" is evaluated, while the
    // plain "X" loses to the row's sku. In "{{{first}}}" the outer pairs become single braces
    // around the evaluated hole, giving "{Ada}".
    const Case cases[] = {
        {"a static text with holes", {{"staticText", "{first} {last}"}}, row, "Ada Lovelace"},
        {"a bound field holding a template",
         {{"field", "{upper(last)}"}, {"staticText", "x"}},
         row,
         "LOVELACE"},
        {"a template in the field that gives nothing falls back to the static text",
         {{"field", "{blank}"}, {"staticText", "none"}},
         row,
         "none"},
        {"a plain binding stays as it is", {{"field", "first"}, {"staticText", "{last}"}}, row, "Ada"},
        {"an empty plain binding falls back to the static template",
         {{"field", "blank"}, {"staticText", "{last}"}},
         row,
         "Lovelace"},
        {"no hole: the text as it is, a brace and all", {{"staticText", "50% off }"}}, row, "50% off }"},
        {"escaped braces in a template", {{"staticText", "{{{first}}}"}}, row, "{Ada}"},
        {"an error in a template", {{"staticText", "{first + 1}"}}, row, "! “Ada” is not a number."},
        {"a barcode joins columns", {{"type", "barcode"}, {"staticText", "{first}-{sku}"}}, row, "Ada-S-1"},
        {"a static barcode template is not replaced by the row's sku",
         {{"type", "barcode"}, {"staticText", "{last}"}},
         row,
         "Lovelace"},
        {"a plain static barcode still takes the row's sku",
         {{"type", "barcode"}, {"staticText", "X"}},
         row,
         "S-1"},
        {"a barcode bound to a template",
         {{"type", "qrcode"}, {"field", "{first}{last}"}},
         row,
         "AdaLovelace"},
        {"a thumbnail row shows the static sample, filled",
         {{"type", "barcode"}, {"field", "{sku}"}, {"staticText", "{first}"}},
         thumbnail,
         "Ada"},
        {"a barcode template giving nothing encodes nothing",
         {{"type", "barcode"}, {"staticText", "{blank}"}},
         row,
         ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueOf(element(c.fields), c.row), c.expected) << c.what;
}

TEST(LabelFields, ADesignIsParsedOnceAndOnlyItsTemplatedElementsAreKept)
{
    // The three elements cover plain text, a type that takes no templates and a real template, so
    // an index shifted by a skipped element would show.
    const Template design(
        Json{{"id", "t"},
             {"elements", Json::array({element({{"staticText", "plain"}}).json,
                                       element({{"type", "image"}, {"staticText", "{x}"}}).json,
                                       element({{"staticText", "{row()} {today()}"}}).json})}});
    EXPECT_TRUE(designHoldsFieldTemplates(design));
    const auto fields = compileDesignFields(design);
    EXPECT_EQ(fields->of(0), nullptr);
    EXPECT_EQ(fields->of(1), nullptr); // pictures take no templates
    // Stops here if nothing was compiled for the third element.
    ASSERT_NE(fields->of(2), nullptr);
    // The two flags belong to the design as a whole, although a single element uses row() and
    // today().
    EXPECT_TRUE(fields->usesPosition);
    EXPECT_TRUE(fields->usesTime);
    EXPECT_FALSE(designHoldsFieldTemplates(
        Template(Json{{"id", "t"}, {"elements", Json::array({element({}).json})}})));
    // A design without an elements array still compiles to a usable, empty result.
    EXPECT_FALSE(compileDesignFields(Template(Json{{"id", "t"}}))->any());
}

// Paints a 60 by 40 mm label at ten pixels to the millimetre. The fonts are registered before each
// test, since the text drawn depends on them.
class LabelFieldsPainted : public ::testing::Test {
protected:
    void SetUp() override { registerLabelFonts(); }

    static QImage render(const Json& elements, const ProductRow& row, const LabelPaintOptions& options = {})
    {
        const Template design(Json{{"id", "t"},
                                   {"width", 60},
                                   {"height", 40},
                                   {"background", {{"color", "#ffffff"}}},
                                   {"elements", elements}});
        QImage image(600, 400, QImage::Format_RGB32);
        // A new QImage has undefined contents, so it is filled before anything is painted.
        image.fill(Qt::white);
        QPainter p(&image);
        // From here on one painter unit is one millimetre, which makes the label exactly cover the
        // 600 by 400 pixels.
        p.scale(10, 10);
        paintLabel(p, design, row, options);
        return image;
    }
};

TEST_F(LabelFieldsPainted, ABarcodeOfThreeColumnsDecodes)
{
    const Json elements = Json::array({{{"id", "b"},
                                        {"type", "barcode"},
                                        {"x", 0.05},
                                        {"y", 0.1},
                                        {"w", 0.9},
                                        {"h", 0.6},
                                        {"barcodeFormat", "code128"},
                                        {"staticText", "{lot}-{pad(box, 3, \"0\")}-{line}"}}});
    // pad turns box 7 into 007. The element is 54 mm or 540 pixels wide, which leaves more than
    // three pixels for each module, enough for the decoder.
    const auto image =
        render(elements, ProductRow{Json{{"id", "1"}, {"lot", "A24"}, {"box", "7"}, {"line", "L2"}}});
    const auto decoded = test::decodeBarcode(image, ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, "A24-007-L2");
}

TEST_F(LabelFieldsPainted, AnErrorDrawsTheErrorBoxAndTheOtherElementsStillDraw)
{
    // The failing element covers the lower half, rows 200 to 399, and the good one rows 0 to 159,
    // so the pixel counts below cannot mix the two.
    const Json elements = Json::array({
        {{"id", "t"}, {"type", "text"}, {"x", 0}, {"y", 0.5}, {"w", 1}, {"h", 0.5}, {"staticText", "{1/0}"}},
        {{"id", "u"},
         {"type", "text"},
         {"x", 0},
         {"y", 0},
         {"w", 1},
         {"h", 0.4},
         {"staticText", "Still here"},
         {"style", {{"fontSize", 20}}}},
    });
    const auto image = render(elements, ProductRow{Json{{"id", "1"}}});
    // A point near the bottom left corner, away from the message, shows the error box's own grey.
    EXPECT_EQ(image.pixel(5, 395), QColor("#f3f4f6").rgb());
    int red = 0, dark = 0;
    // Asking for little green as well as much red leaves out the white and light grey areas, which
    // are high in both.
    for (int y = 200; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            red += QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 120;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 600; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    // The limits are far below what real text covers, so changes in font rendering do not upset
    // them.
    EXPECT_GT(red, 50); // the message
    EXPECT_GT(dark, 100);
}

TEST_F(LabelFieldsPainted, ALabelAloneIsTheFirstOfARunOfOneAndTheJobFreezesTime)
{
    // Drawn with and without the job: the dates differ, so the pictures do.
    const Json elements =
        Json::array({{{"id", "t"},
                      {"type", "text"},
                      {"x", 0},
                      {"y", 0},
                      {"w", 1},
                      {"h", 1},
                      {"staticText", "{fmt_date(today(), \"yyyy-MM-dd\")} {row()}/{pages()}"},
                      {"style", {{"fontSize", 14}}}}});
    LabelPaintOptions frozen;
    // A fixed moment in 2001 can never equal today's date, so the last comparison holds on
    // whatever day the test runs.
    frozen.job = std::make_shared<const FieldJob>(makeFieldJob(QDateTime(QDate(2001, 2, 3), QTime(4, 5))));
    const ProductRow row{Json{{"id", "1"}}};
    const auto a = render(elements, row, frozen);
    const auto b = render(elements, row, frozen);
    // QImage compares pixels here, so two separate paintings with one job must agree completely.
    EXPECT_EQ(a, b);
    const auto today = render(elements, row);
    EXPECT_NE(a, today);
}

} // namespace
