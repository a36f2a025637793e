/*
 * Checks the canvas helpers as plain functions, without a window: building new elements, finding
 * those under a point or a rectangle, stepping through them, and choosing fields and rows. An
 * element's position and size are fractions of the label, while default sizes and pointer
 * positions are in millimetres, so expected values are written as quotients such as 30.0 / 60.
 * Labels and rows are built in memory as JSON.
 */
#include "editor/canvas_elements.h"

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

// The sides differ so that a mix-up of width and height shows. Later elements in the array lie on
// top of earlier ones.
Template design60x40(Json elements = Json::array())
{
    return Template(Json{{"id", "d"}, {"width", 60}, {"height", 40}, {"elements", elements}});
}

// With the default position, the box covers x 6..24 mm and y 4..12 mm on the 60 x 40 label.
Json textElement(const char* id, double x = 0.1, double y = 0.1)
{
    return Json{{"id", id}, {"type", "text"}, {"x", x},           {"y", y},
                {"w", 0.3}, {"h", 0.2},       {"staticText", "A"}};
}

TEST(CanvasElements, ToolbarElementsAreCentredWithTheirDefaults)
{
    const Template design = design60x40();
    // The last argument becomes the end of the id. The text is 30 mm wide, half the label, so
    // centring puts its left edge at 0.5 - 0.25.
    const TemplateElement text = newToolbarElement(design, "text", {}, "https://example.test", 1000);
    EXPECT_EQ(text.id(), "text-1000");
    EXPECT_NEAR(text.w(), 30.0 / 60, 1e-12);
    EXPECT_NEAR(text.x(), 0.5 - 0.25, 1e-12);
    EXPECT_EQ(text.staticText(), "New Text");
    EXPECT_FALSE(text.field());

    // The address passed in becomes the static text of a QR code, which is also bound to "sku"; a
    // plain text ignores the address and has no field.
    const TemplateElement qr = newToolbarElement(design, "qrcode", {}, "https://example.test", 1000);
    EXPECT_EQ(qr.staticText(), "https://example.test");
    EXPECT_EQ(qr.field(), "sku");
    EXPECT_FALSE(qr.barcodeFormat());
    EXPECT_NEAR(qr.h(), 15.0 / 40, 1e-12);

    const TemplateElement line = newToolbarElement(design, "shape", "line", {}, 1000);
    EXPECT_EQ(line.shapeKind(), "line");
    EXPECT_EQ(line.lineOrientation(), "horizontal");
    EXPECT_NEAR(line.w(), 26.0 / 60, 1e-12);
    EXPECT_EQ(line.style().borderWidth(), 1);
    const TemplateElement hole = newToolbarElement(design, "shape", "tag-hole", {}, 1000);
    EXPECT_EQ(hole.style().borderWidth(), 2);
    // An empty kind falls back to a rectangle.
    const TemplateElement rect = newToolbarElement(design, "shape", "", {}, 1000);
    EXPECT_EQ(rect.shapeKind(), "rect");
    EXPECT_EQ(rect.json["style"]["borderRadius"], 0);
}

TEST(CanvasElements, PastedTextIsTrimmedAndSizedToTheLabel)
{
    const Template design = design60x40();
    const auto element = pastedTextElement(design, "  Apples \n", 7);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->staticText(), "Apples");
    EXPECT_EQ(element->id(), "text-7");
    EXPECT_NEAR(element->w(), 33.0 / 60, 1e-12); // 0.55 of 60 mm
    EXPECT_NEAR(element->h(), 7.2 / 40, 1e-12);  // 0.18 of 40 mm
    EXPECT_EQ(element->style().verticalAlign(), "middle");
    EXPECT_FALSE(pastedTextElement(design, " \t\n", 7));
    // A tiny label: the minimums (18 x 6 mm) give way to 0.9 and 0.5 of the label.
    const auto small = pastedTextElement(Template(Json{{"id", "s"}, {"width", 15}, {"height", 10}}), "x", 7);
    // Traced for 15 x 10 mm: 0.55 of the width is 8.25 mm, raised to 18 and cut back to 13.5; 0.18
    // of the height is 1.8 mm, raised to 6 and cut back to 5.
    EXPECT_NEAR(small->w(), 0.9, 1e-12);
    EXPECT_NEAR(small->h(), 0.5, 1e-12);
}

TEST(CanvasElements, PicturesAreTwentyMillimetresWideWithTheirAspect)
{
    // The aspect is width over height, so 2.0 makes the 20 mm wide picture 10 mm high. An aspect
    // of 0, as below, cannot be divided by.
    const TemplateElement pasted = pictureElement(design60x40(), "data:image/png;base64,AA", 2.0, true, 9);
    EXPECT_EQ(pasted.id(), "image-9");
    EXPECT_NEAR(pasted.w(), 20.0 / 60, 1e-12);
    EXPECT_NEAR(pasted.h(), 10.0 / 40, 1e-12);
    EXPECT_EQ(pasted.json["style"]["objectFit"], "contain");
    const TemplateElement uploaded = pictureElement(design60x40(), "data:x", 0, false, 9);
    EXPECT_FALSE(uploaded.json["style"].contains("objectFit"));
    EXPECT_NEAR(uploaded.h(), 20.0 / 40, 1e-12); // an unreadable aspect counts as square
}

TEST(CanvasElements, BadgeNamesFieldTextOrKind)
{
    // The field wins over the static text, and the kind is used only when both are missing.
    EXPECT_EQ(
        elementBadgeText(TemplateElement{Json{{"type", "text"}, {"field", "price"}, {"staticText", "9"}}}),
        "price");
    EXPECT_EQ(elementBadgeText(TemplateElement{Json{{"type", "text"}, {"staticText", "Sale"}}}), "Sale");
    EXPECT_EQ(elementBadgeText(TemplateElement{Json{{"type", "qrcode"}}}), "QR code");
    EXPECT_EQ(elementBadgeText(TemplateElement{Json{{"type", "shape"}}}), "shape");
}

TEST(CanvasElements, HitTestingPrefersTheSelectionThenTheTopmost)
{
    const Template design =
        design60x40(Json::array({textElement("below", 0.1, 0.1), textElement("above", 0.2, 0.2)}));
    const QSizeF face(60, 40);
    // Points in millimetres: (15, 10) lies on both boxes, (9, 6) on the lower one only.
    EXPECT_EQ(elementAt(design, {15, 10}, face), "above");
    // In millimetres the lower box is x 6..24, y 4..12 and the upper one x 12..30, y 8..16. A
    // selected element wins over one lying on top of it, but only where the point is on it: at (9,
    // 6) the selected "above" does not count.
    EXPECT_EQ(elementAt(design, {15, 10}, face, {"below"}), "below");
    EXPECT_EQ(elementAt(design, {9, 6}, face, {"above"}), "below");
    EXPECT_FALSE(elementAt(design, {54, 36}, face));
}

TEST(CanvasElements, ATurnedElementIsHitAndTouchedWhereItLies)
{
    // A 30 x 4 mm bar turned upright: it covers x 28..32 mm, y 7..37 mm on a 60 x 40 label.
    Json bar = textElement("bar", 15.0 / 60, 20.0 / 40);
    // Unturned, the bar covers x 15..45 and y 20..24. It turns about its centre (30, 22), which
    // swaps the two extents around that point.
    bar["w"] = 30.0 / 60;
    bar["h"] = 4.0 / 40;
    bar["rotation"] = 90;
    const Template design = design60x40(Json::array({bar}));
    const QSizeF face(60, 40);
    EXPECT_EQ(elementAt(design, {30, 9}, face), "bar"); // above its unturned box
    EXPECT_FALSE(elementAt(design, {18, 22}, face));    // inside the unturned box, off the bar
    // This band reaches past the label's lower edge and meets only the bar's lower end, y 34..37.
    EXPECT_EQ(elementsTouching(design, QRectF(29, 34, 10, 10), face), ElementIds{"bar"});
    EXPECT_TRUE(elementsTouching(design, QRectF(16, 20, 8, 3), face).empty());
    // A band that holds the whole element touches it too.
    EXPECT_EQ(elementsTouching(design, QRectF(0, 0, 60, 40), face), ElementIds{"bar"});
}

TEST(CanvasElements, TabWalksTheElementsInOrder)
{
    const Template design = design60x40(Json::array({textElement("a"), textElement("b")}));
    EXPECT_EQ(nextElementId(design, std::nullopt, false), "a");
    EXPECT_EQ(nextElementId(design, std::string("a"), false), "b");
    // Past either end there is no next element; the walk does not wrap round. Without a current
    // element it starts at the first, or at the last when going backwards.
    EXPECT_FALSE(nextElementId(design, std::string("b"), false));
    EXPECT_EQ(nextElementId(design, std::nullopt, true), "b");
    EXPECT_FALSE(nextElementId(design, std::string("a"), true));
}

TEST(CanvasElements, QuickEditFieldRules)
{
    EXPECT_EQ(sanitizeFieldName("product name-2!"), "productname2");
    // Letters outside ASCII are dropped, not replaced by a plain letter.
    EXPECT_EQ(sanitizeFieldName("Größe"), "Gre");
    const ProductRow row{Json{{"id", "r1"},
                              {"name", "Tea"},
                              {"guestName", "Ann"},
                              {"meta", Json::object()},
                              {"_imageFile", "/x.png"},
                              {"price", 3}}};
    // guestName and tableNo lead the list, tableNo even though the row has no such key. The id,
    // the key with a leading underscore and the nested object are left out.
    EXPECT_EQ(quickEditFieldKeys(row), (std::vector<std::string>{"guestName", "tableNo", "name", "price"}));
    EXPECT_EQ(colorPalette().size(), 15u);
}

TEST(CanvasElements, RowShownIsTheSelectedThenTheFirst)
{
    const ProductList rows{ProductRow{Json{{"id", "a"}}}, ProductRow{Json{{"id", "b"}}}};
    EXPECT_EQ(canvasRow(rows, std::string("b")).id(), "b");
    EXPECT_EQ(canvasRow(rows, std::string("gone")).id(), "a");
    EXPECT_EQ(canvasRow({}, std::nullopt).id(), "empty");
}

} // namespace
} // namespace tagsmith
