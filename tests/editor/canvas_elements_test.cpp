/*
 * Checks the functions that make, change, paste and pick the elements of a label design. Element
 * positions and sizes are fractions of the label, so defaults given in millimetres appear here
 * divided by 60 across and by 40 down. The design goes in as a constant, and a new element, a new
 * element list or an id comes back, which each test compares with its input. New ids are built
 * from a number the caller passes in, so a test can expect exact ids without a clock.
 */
#include "editor/canvas_elements.h"

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

// The width and height differ on purpose: a fraction taken against the wrong side gives a wrong
// number. With no argument the design has no elements, so a new id cannot collide with one.
Template design60x40(Json elements = Json::array())
{
    return Template(Json{{"id", "d"}, {"width", 60}, {"height", 40}, {"elements", elements}});
}

// Covers x to x + 0.3 and y to y + 0.2. The hit tests count on these sizes, and the copy and paste
// tests on the default corner at 0.1, 0.1.
Json textElement(const char* id, double x = 0.1, double y = 0.1)
{
    return Json{{"id", id}, {"type", "text"}, {"x", x},           {"y", y},
                {"w", 0.3}, {"h", 0.2},       {"staticText", "A"}};
}

TEST(CanvasElements, ToolbarElementsAreCentredWithTheirDefaults)
{
    const Template design = design60x40();
    // 30 mm on a 60 mm label is a width of 0.5, so centring puts the left edge at 0.5 - 0.25 =
    // 0.25. The URL is passed here too but has no effect on a text element.
    const TemplateElement text = newToolbarElement(design, "text", {}, "https://example.test", 1000);
    EXPECT_EQ(text.id(), "text-1000");
    EXPECT_NEAR(text.w(), 30.0 / 60, 1e-12);
    EXPECT_NEAR(text.x(), 0.5 - 0.25, 1e-12);
    EXPECT_EQ(text.staticText(), "New Text");
    EXPECT_FALSE(text.field());

    // A QR code takes the passed URL as its static text and is bound to the sku field as well. Its
    // 15 mm height is 15 / 40 = 0.375 of the label.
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
    // An empty shape kind falls back to a rectangle. The radius is read from the raw JSON because
    // the key must be stored there as an explicit 0.
    const TemplateElement rect = newToolbarElement(design, "shape", "", {}, 1000);
    EXPECT_EQ(rect.shapeKind(), "rect");
    EXPECT_EQ(rect.json["style"]["borderRadius"], 0);
}

TEST(CanvasElements, IdsStayUniqueWithinOneMillisecond)
{
    const Template design = design60x40(Json::array({textElement("text-5")}));
    // text-5 is taken, so the number counts up until the id is free: 5 becomes 6. Two elements
    // made in the same millisecond would otherwise share an id.
    EXPECT_EQ(newElementId(design, "text", 5), "text-6");
    const TemplateElement copy = duplicatedElement(design, design.elements()[0], 5);
    EXPECT_EQ(copy.id(), "text-6");
    // A copy moves by 0.02 of the label on both axes, from 0.1 to 0.12, so it does not hide its
    // original.
    EXPECT_NEAR(copy.x(), 0.12, 1e-12);
    EXPECT_NEAR(copy.y(), 0.12, 1e-12);
}

TEST(CanvasElements, ChangesReplaceFieldsAndMergeTheStyle)
{
    Json element = textElement("a");
    element["style"] = Json{{"color", "#111111"}, {"fontSize", 9}};
    element["field"] = "name";
    const Template design = design60x40(Json::array({element, textElement("b")}));
    // A null in the field changes removes the key instead of storing null. Style changes come as a
    // separate argument and are merged key by key: fontSize goes from 9 to 14 while color, which
    // is not mentioned, stays.
    const Json list =
        elementsWithChange(design, "a", Json{{"field", nullptr}, {"x", 0.4}}, Json{{"fontSize", 14}});
    EXPECT_FALSE(list[0].contains("field"));
    EXPECT_EQ(list[0]["x"], 0.4);
    EXPECT_EQ(list[0]["style"]["color"], "#111111");
    EXPECT_EQ(list[0]["style"]["fontSize"], 14);
    // Elements with another id must come through unchanged and keep their place in the list.
    EXPECT_EQ(list[1], textElement("b"));
    EXPECT_EQ(elementsWithout(design, "a").size(), 1u);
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
    // Text that is empty after trimming gives no element at all, so callers must test the result
    // before using it.
    EXPECT_FALSE(pastedTextElement(design, " \t\n", 7));
    // A tiny label: the minimums (18 x 6 mm) give way to 0.9 and 0.5 of the label.
    const auto small = pastedTextElement(Template(Json{{"id", "s"}, {"width", 15}, {"height", 10}}), "x", 7);
    // 0.55 of 15 mm is 8.25 mm, which the 18 mm minimum would raise to 18 / 15 = 1.2, wider than
    // the label, so the cap of 0.9 decides. Down the label, 6 / 10 = 0.6 is cut to 0.5 in the same
    // way.
    EXPECT_NEAR(small->w(), 0.9, 1e-12);
    EXPECT_NEAR(small->h(), 0.5, 1e-12);
}

TEST(CanvasElements, PicturesAreTwentyMillimetresWideWithTheirAspect)
{
    // The aspect is width over height: 20 mm across at 2.0 gives 10 mm down, stored as 20 / 60 and
    // 10 / 40. The flag set for a pasted picture is what adds objectFit.
    const TemplateElement pasted = pictureElement(design60x40(), "data:image/png;base64,AA", 2.0, true, 9);
    EXPECT_EQ(pasted.id(), "image-9");
    EXPECT_NEAR(pasted.w(), 20.0 / 60, 1e-12);
    EXPECT_NEAR(pasted.h(), 10.0 / 40, 1e-12);
    EXPECT_EQ(pasted.json["style"]["objectFit"], "contain");
    const TemplateElement uploaded = pictureElement(design60x40(), "data:x", 0, false, 9);
    EXPECT_FALSE(uploaded.json["style"].contains("objectFit"));
    EXPECT_NEAR(uploaded.h(), 20.0 / 40, 1e-12); // an unreadable aspect counts as square
}

TEST(CanvasElements, LineOrientationSwapsTheFractions)
{
    // On a 60 x 40 label a 26 x 3 mm horizontal line becomes w = 3/40, h = 26/60.
    const TemplateElement line{Json{{"id", "l"},
                                    {"type", "shape"},
                                    {"shapeKind", "line"},
                                    {"lineOrientation", "horizontal"},
                                    {"x", 0},
                                    {"y", 0},
                                    {"w", 26.0 / 60},
                                    {"h", 3.0 / 40}}};
    const TemplateElement vertical = withLineOrientation(line, "vertical");
    EXPECT_EQ(vertical.lineOrientation(), "vertical");
    EXPECT_NEAR(vertical.w(), 3.0 / 40, 1e-12);
    EXPECT_NEAR(vertical.h(), 26.0 / 60, 1e-12);
    // Only the fractions change places, not the millimetres. The length 26 / 60 now counts against
    // the 40 mm height, so the line becomes 17.333 mm long instead of 26 mm.
    EXPECT_NEAR(vertical.h() * 40, 17.333, 1e-3);
    // Asking for the orientation the line already has must not swap again, or choosing the same
    // value twice would turn the line.
    const TemplateElement same = withLineOrientation(line, "horizontal");
    EXPECT_EQ(same.w(), line.w());
    EXPECT_TRUE(isLineShape(line));
}

TEST(CanvasElements, BadgeNamesFieldTextOrKind)
{
    // The badge takes the field name first, then the static text, and the kind of element only
    // when both are absent.
    EXPECT_EQ(
        elementBadgeText(TemplateElement{Json{{"type", "text"}, {"field", "price"}, {"staticText", "9"}}}),
        "price");
    EXPECT_EQ(elementBadgeText(TemplateElement{Json{{"type", "text"}, {"staticText", "Sale"}}}), "Sale");
    EXPECT_EQ(elementBadgeText(TemplateElement{Json{{"type", "qrcode"}}}), "QR code");
    EXPECT_EQ(elementBadgeText(TemplateElement{Json{{"type", "shape"}}}), "shape");
}

TEST(CanvasElements, ClipboardRoundTripMakesANewElement)
{
    const Template design = design60x40(Json::array({textElement("text-1")}));
    const std::string copied = elementClipboardText(design.elements()[0]);
    // The design still holds text-1, the id inside the copied text, and that is what makes the
    // paste move aside. The new id comes from the number 50, not from the clipboard.
    const auto pasted = elementFromClipboard(design, copied, 50);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->id(), "text-50");
    EXPECT_NEAR(pasted->x(), 0.12, 1e-12); // the original is still there: moved aside
    EXPECT_EQ(pasted->staticText(), "A");
    // After a cut the element comes back where it was.
    const auto afterCut = elementFromClipboard(design60x40(), copied, 50);
    EXPECT_NEAR(afterCut->x(), 0.1, 1e-12);

    // Clipboard text can come from any program, so each of these must be refused: text that is no
    // JSON, JSON that is no object, an unknown type, a position given as a string, a missing
    // height and a style that is no object.
    for (const char* bad :
         {"", "not json", "[1,2]", R"({"type":"script","x":0,"y":0,"w":1,"h":1})",
          R"({"type":"text","x":"0","y":0,"w":1,"h":1})", R"({"type":"text","x":0,"y":0,"w":1})",
          R"({"type":"text","x":0,"y":0,"w":1,"h":1,"style":"red"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(elementFromClipboard(design, bad, 50));
    }
}

TEST(CanvasElements, HitTestingPrefersTheSelectionThenTheTopmost)
{
    const Template design =
        design60x40(Json::array({textElement("below", 0.1, 0.1), textElement("above", 0.2, 0.2)}));
    // The point lies in both boxes: "below" covers 0.1 to 0.4 across and 0.1 to 0.3 down, "above"
    // 0.2 to 0.5 and 0.2 to 0.4. Without a selection the later one in the list wins.
    EXPECT_EQ(elementAt(design, 0.25, 0.25, std::nullopt), "above");
    EXPECT_EQ(elementAt(design, 0.25, 0.25, std::string("below")), "below");
    // The selection is preferred only when the point is inside it. 0.15 is left of and over
    // "above", so the click reaches "below".
    EXPECT_EQ(elementAt(design, 0.15, 0.15, std::string("above")), "below");
    EXPECT_FALSE(elementAt(design, 0.9, 0.9, std::nullopt));
}

TEST(CanvasElements, TabWalksTheElementsInOrder)
{
    const Template design = design60x40(Json::array({textElement("a"), textElement("b")}));
    EXPECT_EQ(nextElementId(design, std::nullopt, false), "a");
    EXPECT_EQ(nextElementId(design, std::string("a"), false), "b");
    // Stepping past either end gives no id instead of wrapping round. With nothing selected, the
    // walk starts at the first element going forward and at the last going backward.
    EXPECT_FALSE(nextElementId(design, std::string("b"), false));
    EXPECT_EQ(nextElementId(design, std::nullopt, true), "b");
    EXPECT_FALSE(nextElementId(design, std::string("a"), true));
}

TEST(CanvasElements, QuickEditFieldRules)
{
    EXPECT_EQ(sanitizeFieldName("product name-2!"), "productname2");
    // Letters outside ASCII are dropped, not replaced by a similar one.
    EXPECT_EQ(sanitizeFieldName("Größe"), "Gre");
    const ProductRow row{Json{{"id", "r1"},
                              {"name", "Tea"},
                              {"guestName", "Ann"},
                              {"meta", Json::object()},
                              {"_imageFile", "/x.png"},
                              {"price", 3}}};
    // tableNo is offered although the row has no such key, and guestName comes before name. The
    // id, the nested meta object and the key with a leading underscore are left out.
    EXPECT_EQ(quickEditFieldKeys(row), (std::vector<std::string>{"guestName", "tableNo", "name", "price"}));
    EXPECT_EQ(colorPalette().size(), 15u);
}

TEST(CanvasElements, RowShownIsTheSelectedThenTheFirst)
{
    const ProductList rows{ProductRow{Json{{"id", "a"}}}, ProductRow{Json{{"id", "b"}}}};
    EXPECT_EQ(canvasRow(rows, std::string("b")).id(), "b");
    EXPECT_EQ(canvasRow(rows, std::string("gone")).id(), "a");
    // With no rows there is still a row to draw, a placeholder with the id "empty", so callers
    // need no null check.
    EXPECT_EQ(canvasRow({}, std::nullopt).id(), "empty");
}

} // namespace
} // namespace tagsmith
