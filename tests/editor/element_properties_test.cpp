/*
 * Pins the numbers, captions and JSON behind the element properties panel and the sidebar, and the
 * addresses behind the help links. The tests call plain functions without opening a window, and
 * share no state. New elements are read back through their accessors, or through the raw JSON
 * where an absent key must be told apart from a default value.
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

} // namespace

TEST(ElementProperties, NumberEntriesAreClampedOrIgnored)
{
    // 12.5 percent rounds up to 13; cutting off the fraction would show 12.
    EXPECT_EQ(percentShown(0.125), 13);

    // Entries are percentages. 5 is raised to the floor of 10 percent and 250 is cut to 100, but
    // an empty entry and 0 both give full opacity rather than the floor.
    EXPECT_DOUBLE_EQ(opacityEntered("5"), 0.1);
    EXPECT_DOUBLE_EQ(opacityEntered(""), 1);
    EXPECT_DOUBLE_EQ(opacityEntered("0"), 1);
    EXPECT_DOUBLE_EQ(opacityEntered("55"), 0.55);
    EXPECT_DOUBLE_EQ(opacityEntered("250"), 1);

    EXPECT_EQ(labelLengthEntered("62.5"), 62.5);
    // Text after the digits rejects the entry as a whole; the leading 6 is not taken.
    EXPECT_EQ(labelLengthEntered("6x4"), std::nullopt);
}

TEST(ElementProperties, FontListAndPalette)
{
    EXPECT_EQ(fontChoices().size(), 21u);
    EXPECT_EQ(fontChoices()[5].value, "\"Lora\", serif");
    EXPECT_EQ(fontChoices().back().value, "\"Shadows Into Light Two\", cursive");
    EXPECT_EQ(fontChoiceFor(std::string("\"Pacifico\", cursive")).name, "Pacifico");
    // An unknown font and a missing one fall back to the same choice, so the result can be used
    // without a check.
    EXPECT_EQ(fontChoiceFor(std::string("Comic Sans")).name, "Times New Roman");
    EXPECT_EQ(fontChoiceFor(std::nullopt).name, "Times New Roman");
    ASSERT_EQ(colorPalette().size(), 15u);
    EXPECT_EQ(colorPalette()[3], "#b8860b");
}

TEST(ElementProperties, Captions)
{
    EXPECT_EQ(elementCaption(element({{"type", "text"}, {"field", "price"}})), "price");
    EXPECT_EQ(elementCaption(element({{"type", "shape"}, {"shapeKind", "ellipse"}})), "Circle / Oval");
    EXPECT_EQ(elementCaption(element({{"type", "image"}, {"src", "x"}}), "Bild"), "Bild");
    // With no field to show, the caption falls back to the type.
    EXPECT_EQ(elementCaption(element({{"type", "barcode"}})), "barcode");
}

TEST(ElementProperties, PanelElementsFollowTheSidebarTable)
{
    const TemplateElement qr = newPanelElement("qrcode", 60, 40, {}, 7);
    EXPECT_EQ(qr.id(), "qrcode-7");
    EXPECT_EQ(qr.barcodeFormat(), "qrcode");
    EXPECT_FALSE(qr.style().showText());
    // Sizes are stored as fractions of the label: 15 mm on a 60 mm wide label is 0.25.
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
    // A line has no borderRadius key, while the rectangle below stores an explicit 0, so both look
    // at the raw JSON.
    EXPECT_FALSE(line.style().json.contains("borderRadius"));
    const TemplateElement rect = newPanelElement("shape", 60, 40, {}, 7);
    EXPECT_EQ(rect.style().json.at("borderRadius"), 0);
    EXPECT_EQ(rect.style().backgroundColor(), "transparent");
    // A 2:1 picture on a 60 x 40 label: 18 mm wide, 9 mm tall.
    const TemplateElement image = newPanelElement("image", 60, 40, "data:x", 7, "rect", 2);
    EXPECT_DOUBLE_EQ(image.w(), 0.3);
    EXPECT_NEAR(image.h(), 9.0 / 40, 1e-9);
    // Comparing the whole style makes any extra default key on an image fail here.
    EXPECT_EQ(image.style().json, (Json{{"opacity", 1}}));
}

TEST(HelpLinks, MailSubjectsAndTutorials)
{
    EXPECT_EQ(supportMailAddress(QString::fromLatin1(kSupportMailSubject)),
              "mailto:" + makerLinks().supportMail + "?subject=Tagoria%20Desktop%20Support");
    EXPECT_EQ(supportMailAddress(QString::fromLatin1(kFeedbackMailSubject)),
              "mailto:" + makerLinks().supportMail + "?subject=Tagoria%20Desktop%20Feedback");
    EXPECT_EQ(tutorialsAddress(), makerLinks().site + "/docs/tutorials");
    EXPECT_EQ(websiteDomain(), "tagsmith.app");
}
