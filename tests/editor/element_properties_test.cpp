/*
 * Checks the functions behind the property panel of the label editor, which mostly turn a user's
 * choice into a small JSON change set instead of editing anything themselves. A test passes that
 * change set to withElementChanged, or merges it into a style, and then reads the resulting
 * element. In a change set a null value means that the key is to be removed, while a missing key
 * leaves the old value alone. Positions and sizes of elements are fractions of the label, so 0.5
 * on a label 60 wide is 30 mm. The tests at the end cover elements newly made from the panel and
 * the help and support addresses.
 */
#include "core/maker_links.h"
#include "editor/editor_session.h"
#include "editor/element_properties.h"
#include "editor/help_links.h"

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

TemplateElement element(Json record)
{
    return TemplateElement{std::move(record)};
}

// Keys in extra are added at the top level of the design record after the fixed ones, so they can
// also replace the id, the size or the elements.
Template designWith(Json elements, Json extra = Json::object())
{
    Json record = {{"id", "d"}, {"width", 60}, {"height", 40}, {"elements", std::move(elements)}};
    for (const auto& [key, value] : extra.items())
        record[key] = value;
    return Template(record);
}

} // namespace

TEST(ElementProperties, BindingAColumnDropsTheTextAndFixedContentGivesTheDefault)
{
    const TemplateElement text = element({{"id", "t"}, {"type", "text"}, {"staticText", "Hello"}});
    const Template design = designWith(Json::array({text.json}));
    // The change set is worked out from the element but takes effect only here, on a new design;
    // the first design still has its static text.
    const Template bound = withElementChanged(design, "t", bindingChanges(text, std::string("name")));
    const TemplateElement b = bound.elements().front();
    EXPECT_EQ(b.field(), "name");
    EXPECT_FALSE(b.json.contains("staticText"));

    // No column means fixed content. The binding above dropped "Hello", so there is nothing to
    // bring back and the element gets the default for a text.
    const Template fixed = withElementChanged(bound, "t", bindingChanges(b, std::nullopt));
    EXPECT_EQ(fixed.elements().front().field(), std::nullopt);
    EXPECT_EQ(fixed.elements().front().staticText(), "Text");

    const TemplateElement image = element({{"id", "i"}, {"type", "image"}, {"src", "a.png"}});
    // The null is what makes the merge drop the old picture; leaving src out of the change set
    // would keep it next to the binding.
    EXPECT_TRUE(bindingChanges(image, std::string("photo")).at("src").is_null());
    const TemplateElement qr = element({{"id", "q"}, {"type", "qrcode"}, {"field", "url"}});
    // A QR code falls back to the site address, so that it has something to encode once its column
    // is gone.
    EXPECT_EQ(bindingChanges(qr, std::nullopt).at("staticText"), makerLinks().site.toStdString());
}

TEST(ElementProperties, DisplayAsResolvesTheFormatAndKeepsTheBinding)
{
    struct Case {
        Json from;
        std::string to;
        Json format; // null: removed
        bool showText;
    };
    // A format is kept only where the new type can show it. A QR element shown as qrcode again
    // keeps datamatrix, but shown as barcode it changes to code128, and ean13 or code39 become
    // qrcode. Text has no format at all. The readable text under the code is switched on for
    // barcodes and off for QR codes.
    const Case cases[] = {
        {{{"type", "barcode"}, {"barcodeFormat", "ean13"}}, "qrcode", "qrcode", false},
        {{{"type", "barcode"}, {"barcodeFormat", "code39"}}, "qrcode", "qrcode", false},
        {{{"type", "qrcode"}, {"barcodeFormat", "datamatrix"}}, "barcode", "code128", true},
        {{{"type", "qrcode"}, {"barcodeFormat", "datamatrix"}}, "qrcode", "datamatrix", false},
        {{{"type", "text"}}, "barcode", "code128", true},
        {{{"type", "barcode"}, {"barcodeFormat", "code128"}}, "text", nullptr, false},
    };
    for (const Case& c : cases) {
        Json record = c.from;
        record["id"] = "e";
        // The column is set on each starting element, so the check below shows that changing the
        // type does not lose the binding.
        record["field"] = "sku";
        const Template design = designWith(Json::array({record}));
        const Template next = withElementChanged(design, "e", displayAsChanges(element(record), c.to));
        const TemplateElement e = next.elements().front();
        SCOPED_TRACE(record.dump() + " -> " + c.to);
        EXPECT_EQ(e.type(), c.to);
        EXPECT_EQ(e.field(), "sku");
        // For text the key itself has to be gone, because a leftover format would come along if
        // the element were changed back.
        if (c.format.is_null())
            EXPECT_FALSE(e.json.contains("barcodeFormat"));
        else
            EXPECT_EQ(e.barcodeFormat(), c.format.get<std::string>());
        if (c.to == "barcode" || c.to == "qrcode") {
            EXPECT_EQ(e.style().showText(), c.showText);
            EXPECT_EQ(e.style().backgroundColor(), "#ffffff");
            EXPECT_EQ(e.style().textAlign(), "center");
        }
    }
    // A text without static text gets the sample value of its new type.
    const TemplateElement empty = element({{"id", "e"}, {"type", "text"}});
    // With neither a column nor static text there would be nothing to encode, so digits are put
    // in.
    EXPECT_EQ(displayAsChanges(empty, "barcode").at("staticText"), "12345678");
}

TEST(ElementProperties, TextStyleTogglesFlipAndUnderlineExcludesLineThrough)
{
    ElementStyle style{Json::object()};
    // Merges each answer into the same style, so every press starts from the result of the one
    // before, as clicks on the buttons do.
    const auto press = [&style](TextStyleToggle toggle) {
        style.json = mergeShallow(style.json, textStyleToggled(style, toggle));
    };
    press(TextStyleToggle::Bold);
    EXPECT_EQ(style.fontWeight(), "bold");
    press(TextStyleToggle::Bold);
    // Switching off writes "normal" instead of removing the key.
    EXPECT_EQ(style.fontWeight(), "normal");
    press(TextStyleToggle::Italic);
    EXPECT_TRUE(textStyleActive(style, TextStyleToggle::Italic));
    press(TextStyleToggle::Underline);
    // Underline and line-through share the single textDecoration value, so the later press
    // replaces the earlier one and both can't be active together.
    press(TextStyleToggle::LineThrough);
    EXPECT_TRUE(textStyleActive(style, TextStyleToggle::LineThrough));
    EXPECT_FALSE(textStyleActive(style, TextStyleToggle::Underline));
    press(TextStyleToggle::LineThrough);
    EXPECT_EQ(style.textDecoration(), "none");
}

TEST(ElementProperties, NumberEntriesAreClampedOrIgnored)
{
    // The limits are in percent and the result is a fraction: 150 is held to 100 and gives 1.0,
    // and 0.5 is raised to 1 and gives 0.01.
    EXPECT_EQ(percentEntered("150", 1, 100), 1.0);
    EXPECT_EQ(percentEntered("0.5", 1, 100), 0.01);
    EXPECT_EQ(percentEntered("25", 0, 100), 0.25);
    // Text that is not a number gives no value, so the caller can leave the property as it was
    // instead of setting it to zero.
    EXPECT_EQ(percentEntered("abc", 0, 100), std::nullopt);
    EXPECT_EQ(percentEntered("", 0, 100), std::nullopt);
    // 0.125 is 12.5 percent, and the half is rounded up for display.
    EXPECT_EQ(percentShown(0.125), 13);

    // Opacity never goes below 0.1, so 5 percent becomes 10. Empty text and 0 are treated
    // differently from a small number: they give full opacity and not the lower limit.
    EXPECT_DOUBLE_EQ(opacityEntered("5"), 0.1);
    EXPECT_DOUBLE_EQ(opacityEntered(""), 1);
    EXPECT_DOUBLE_EQ(opacityEntered("0"), 1);
    EXPECT_DOUBLE_EQ(opacityEntered("55"), 0.55);
    EXPECT_DOUBLE_EQ(opacityEntered("250"), 1);

    // 0.2083 of 60 is 12.498, shown with one decimal as 12.5.
    EXPECT_EQ(positionTooltip("X", 0.2083, 60), "X (12.5 mm)");
    EXPECT_EQ(labelLengthEntered("62.5"), 62.5);
    // The whole text has to be a number; the leading 6 is not taken on its own.
    EXPECT_EQ(labelLengthEntered("6x4"), std::nullopt);
}

TEST(ElementProperties, LineDirectionSwapsTheSidesOnlyOnAChange)
{
    const TemplateElement line = element({{"id", "l"},
                                          {"type", "shape"},
                                          {"shapeKind", "line"},
                                          {"lineOrientation", "vertical"},
                                          {"w", 0.05},
                                          {"h", 0.6}});
    // Choosing the direction the line already has must give no changes, or each repeated click
    // would turn the line again.
    EXPECT_TRUE(lineDirectionChanges(line, "vertical").empty());
    const Json changes = lineDirectionChanges(line, "horizontal");
    EXPECT_EQ(changes.at("w"), 0.6);
    EXPECT_EQ(changes.at("h"), 0.05);
}

TEST(ElementProperties, BackgroundEditsStartFromWhiteWhenTheDesignHasNone)
{
    const Template bare = designWith(Json::array());
    EXPECT_EQ(bare.background().color(), "#ffffff");
    const Json changes = backgroundChanges(bare, "borderWidth", 2);
    // The change holds the whole background and not just the edited key, with the white that was
    // merely a default now written out. Replacing the background in one piece then loses no
    // colour.
    EXPECT_EQ(changes.at("background"), (Json{{"color", "#ffffff"}, {"borderWidth", 2}}));
    const Template red = designWith(Json::array(), {{"background", {{"color", "#ff0000"}}}});
    EXPECT_EQ(backgroundChanges(red, "borderColor", "#000000").at("background").at("color"), "#ff0000");
}

TEST(ElementProperties, FontListAndPalette)
{
    EXPECT_EQ(fontChoices().size(), 21u);
    // The value is a CSS font family with a generic fallback, quotes included, and that exact text
    // is what designs store.
    EXPECT_EQ(fontChoices()[5].value, "\"Lora\", serif");
    EXPECT_EQ(fontChoices().back().value, "\"Shadows Into Light Two\", cursive");
    EXPECT_EQ(fontChoiceFor(std::string("\"Pacifico\", cursive")).name, "Pacifico");
    // A family outside the list, like a missing one, is shown as Times New Roman, so the font box
    // has an entry to select in either case.
    EXPECT_EQ(fontChoiceFor(std::string("Comic Sans")).name, "Times New Roman");
    EXPECT_EQ(fontChoiceFor(std::nullopt).name, "Times New Roman");
    ASSERT_EQ(colorPalette().size(), 15u);
    EXPECT_EQ(colorPalette()[3], "#b8860b");
}

TEST(ElementProperties, CaptionsAndElementRemoval)
{
    // A bound column names the element best and is used first. Shapes go by their kind, a picture
    // takes the caption passed in, and a barcode with nothing else to show falls back to its type.
    EXPECT_EQ(elementCaption(element({{"type", "text"}, {"field", "price"}})), "price");
    EXPECT_EQ(elementCaption(element({{"type", "shape"}, {"shapeKind", "ellipse"}})), "Circle / Oval");
    EXPECT_EQ(elementCaption(element({{"type", "image"}, {"src", "x"}}), "Bild"), "Bild");
    EXPECT_EQ(elementCaption(element({{"type", "barcode"}})), "barcode");
    const Template design = designWith(Json::array({{{"id", "a"}}, {{"id", "b"}}}));
    EXPECT_EQ(withoutElement(design, "a").elements().size(), 1u);
}

TEST(ElementProperties, PanelElementsFollowTheSidebarTable)
{
    // The arguments are the type, the label's width and height, the picture source and a number
    // that ends the id, so the caller must pass a number that is not in use for that type.
    const TemplateElement qr = newPanelElement("qrcode", 60, 40, {}, 7);
    EXPECT_EQ(qr.id(), "qrcode-7");
    EXPECT_EQ(qr.barcodeFormat(), "qrcode");
    EXPECT_FALSE(qr.style().showText());
    // New elements have a size in millimetres that is turned into a fraction: 15 of 60 is 0.25,
    // and the 6 mm hole below becomes 0.1.
    EXPECT_NEAR(qr.w(), 15.0 / 60, 1e-9);
    const TemplateElement text = newPanelElement("text", 60, 40, {}, 7);
    EXPECT_EQ(text.staticText(), "New Text");
    EXPECT_EQ(text.style().verticalAlign(), "middle");
    EXPECT_EQ(text.style().textAlign(), "left");
    const TemplateElement hole = newPanelElement("shape", 60, 40, {}, 7, "tag-hole");
    EXPECT_EQ(hole.style().borderWidth(), 2);
    EXPECT_NEAR(hole.w(), 6.0 / 60, 1e-9);
    const TemplateElement line = newPanelElement("shape", 60, 40, {}, 7, "line");
    EXPECT_EQ(line.json.at("lineOrientation"), "horizontal");
    // A line has no corners, so the key is left out, while the plain rectangle below carries an
    // explicit 0.
    EXPECT_FALSE(line.style().json.contains("borderRadius"));
    const TemplateElement rect = newPanelElement("shape", 60, 40, {}, 7);
    EXPECT_EQ(rect.style().json.at("borderRadius"), 0);
    EXPECT_EQ(rect.style().backgroundColor(), "transparent");
    // A 2:1 picture on a 60 x 40 label: 18 mm wide, 9 mm tall.
    const TemplateElement image = newPanelElement("image", 60, 40, "data:x", 7, "rect", 2);
    EXPECT_DOUBLE_EQ(image.w(), 0.3);
    EXPECT_NEAR(image.h(), 9.0 / 40, 1e-9);
    // A picture gets opacity and nothing else: no colours, borders or text settings that would
    // have no effect on it.
    EXPECT_EQ(image.style().json, (Json{{"opacity", 1}}));
}

TEST(HelpLinks, MailSubjectsAndTutorials)
{
    // Spaces in the subject have to become %20, because a plain space is not allowed in a mailto
    // address.
    EXPECT_EQ(supportMailAddress(QString::fromLatin1(kSupportMailSubject)),
              "mailto:" + makerLinks().supportMail + "?subject=Tagoria%20Desktop%20Support");
    EXPECT_EQ(supportMailAddress(QString::fromLatin1(kFeedbackMailSubject)),
              "mailto:" + makerLinks().supportMail + "?subject=Tagoria%20Desktop%20Feedback");
    EXPECT_EQ(tutorialsAddress(), makerLinks().site + "/docs/tutorials");
    // The bare host name for display, without scheme or path.
    EXPECT_EQ(websiteDomain(), "tagsmith.app");
}
