/*
 * Checks the edits on a design's elements. An edit takes a Template, usually with a list of
 * element ids, and returns the edited one; ids the design does not have are passed over. Positions
 * and sizes are fractions of the label, so kFace, the label in millimetres, is handed in where
 * bounds matter. Two comparisons recur: an equal address of json() means the very same record came
 * back, while an equal fingerprint() means the content matches even if it was rebuilt.
 */
#include "core/maker_links.h"
#include "editor/element_edits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tagsmith {
namespace {

// Must equal the size that design() gives. On this face a box of 0.1 by 0.1 is 6 mm wide but 4 mm
// high.
const QSizeF kFace(60, 40);

// The id doubles as the text, so each element has content without one more argument.
Json box(const char* id, double x, double y, double w, double h, const char* type = "text")
{
    return Json{{"id", id}, {"type", type}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"staticText", id}};
}

// Fields in `extra` are written last and replace those of the same name.
Template design(Json elements, Json extra = Json::object())
{
    Json record = {{"id", "d"}, {"width", 60}, {"height", 40}, {"elements", std::move(elements)}};
    for (const auto& [key, value] : extra.items())
        record[key] = value;
    return Template(record);
}

// The id must be in the design, as the index is dereferenced without a test. The element is
// returned by value, so callers may pass a temporary Template and keep the result.
TemplateElement find(const Template& d, const std::string& id)
{
    return d.elements()[*elementIndex(d, id)];
}

// Later in the list means nearer the top.
ElementIds order(const Template& d)
{
    return elementIdsOf(d);
}

TEST(ElementEdits, EveryListedElementChangesAndNothingElse)
{
    const Template d = design(Json::array(
        {box("a", 0.1, 0.1, 0.2, 0.2), box("b", 0.5, 0.5, 0.2, 0.2), box("c", 0.7, 0.1, 0.1, 0.1)}));
    const Template moved = movedElements(d, {"a", "b", "missing"}, 0.05, -0.05);
    EXPECT_NEAR(find(moved, "a").x(), 0.15, 1e-12);
    EXPECT_NEAR(find(moved, "b").y(), 0.45, 1e-12);
    EXPECT_EQ(find(moved, "c").json, find(d, "c").json);
    // An edit that changes nothing gives back the same record.
    EXPECT_EQ(&movedElements(d, {"missing"}, 0.1, 0).json(), &d.json());
    // An empty selection is no edit either. The temporary lives until the end of the statement, so
    // its record's address can be compared.
    EXPECT_EQ(&withStyle(d, {}, StyleField::Color, std::string("#ff0000")).json(), &d.json());

    const Template styled = withStyle(d, {"a", "c"}, StyleField::FontSize, 14.0);
    EXPECT_EQ(find(styled, "a").style().fontSize(), 14);
    EXPECT_EQ(find(styled, "c").json["style"]["fontSize"], 14); // whole numbers stay integers
    // An element left out of the selection gets no fontSize at all, not a default one.
    EXPECT_FALSE(find(styled, "b").style().fontSize());
}

TEST(ElementEdits, LockedElementsKeepPlaceSizeAndTurnButTakeStyleAndContent)
{
    Json locked = box("l", 0.1, 0.1, 0.2, 0.2);
    locked["locked"] = true;
    const Template d = design(Json::array({locked, box("f", 0.5, 0.5, 0.2, 0.2)}));
    EXPECT_EQ(find(movedElements(d, {"l", "f"}, 0.1, 0.1), "l").x(), 0.1);
    EXPECT_EQ(find(rotatedElements(d, {"l"}, 90), "l").rotation(), 0);
    EXPECT_EQ(find(withBoxField(d, {"l"}, BoxField::Width, 0.5), "l").w(), 0.2);
    // Deleting skips the locked element, so of the two only `f` goes.
    EXPECT_EQ(withoutElements(d, {"l", "f"}).elements().size(), 1u);
    EXPECT_EQ(find(withStaticText(d, {"l"}, "New"), "l").staticText(), "New");
    EXPECT_EQ(find(withStyle(d, {"l"}, StyleField::Color, std::string("#123456")), "l").style().color(),
              "#123456");
    const Template unlocked = withLock(d, {"l"}, false);
    // Unlocking removes the key instead of storing false, so the element reads like one that was
    // not locked before.
    EXPECT_FALSE(find(unlocked, "l").json.contains("locked"));
    EXPECT_NEAR(find(movedElements(unlocked, {"l"}, 0.1, 0), "l").x(), 0.2, 1e-12);
}

TEST(ElementEdits, RotationTurnsAboutTheCentreAndUprightDropsTheField)
{
    const Template d = design(Json::array({box("a", 0.1, 0.1, 0.5, 0.1)}));
    Template turned = rotatedElements(d, {"a"}, 90);
    EXPECT_EQ(find(turned, "a").rotation(), 90);
    // Angles are brought back into one full turn: 90 - 180 = -90 becomes 270, and 725.5 below
    // loses two turns and becomes 5.5.
    turned = rotatedElements(turned, {"a"}, -180);
    EXPECT_EQ(find(turned, "a").rotation(), 270);
    EXPECT_EQ(find(withRotation(d, {"a"}, -30), "a").rotation(), 330);
    EXPECT_EQ(find(withRotation(d, {"a"}, 725.5), "a").rotation(), 5.5);
    // Four quarter turns give the design as it was.
    Template round = d;
    // The fingerprints can match only because an angle of 0 drops the field instead of storing it.
    for (int i = 0; i < 4; ++i)
        round = rotatedElements(round, {"a"}, 90);
    EXPECT_EQ(round.fingerprint(), d.fingerprint());

    // 30 x 4 mm turned upright on a 60 x 40 label: bounds 4 x 30 mm about the same centre.
    const FaceBox bounds = elementBounds(find(rotatedElements(d, {"a"}, 90), "a"), kFace);
    // The turn is worked out in millimetres: 0.5 x 60 = 30 and 0.1 x 40 = 4 change places.
    // Swapping the fractions would give 6 x 20 mm instead.
    EXPECT_NEAR(bounds.w * 60, 4, 1e-9);
    EXPECT_NEAR(bounds.h * 40, 30, 1e-9);
    // The centre stays where it was: (0.1 + 0.25) x 60 = 21 mm and (0.1 + 0.05) x 40 = 6 mm.
    EXPECT_NEAR((bounds.x + bounds.w / 2) * 60, 21, 1e-9);
    EXPECT_NEAR((bounds.y + bounds.h / 2) * 40, 6, 1e-9);
}

TEST(ElementEdits, OnlyPicturesAndShapesAreMirrored)
{
    const Template d = design(Json::array(
        {box("p", 0, 0, 0.2, 0.2, "image"), box("t", 0, 0, 0.2, 0.2), box("s", 0, 0, 0.2, 0.2, "shape")}));
    const Template flipped = flippedElements(d, {"p", "t", "s"}, FlipAxis::Horizontal);
    EXPECT_TRUE(find(flipped, "p").flipHorizontal());
    EXPECT_TRUE(find(flipped, "s").flipHorizontal());
    // The text was in the list too, but it gets no field, not even a false one.
    EXPECT_FALSE(find(flipped, "t").json.contains("flipHorizontal"));
    // Flipping a second time removes the field, which brings the fingerprint back.
    EXPECT_EQ(flippedElements(flipped, {"p", "s"}, FlipAxis::Horizontal).fingerprint(), d.fingerprint());
}

TEST(ElementEdits, AlignToTheSelectionOrToTheLabelForOne)
{
    // Three boxes, x 0.1 / 0.4 / 0.6, widths 0.1 / 0.2 / 0.3; y 0.1 / 0.3 / 0.5, heights 0.1 / 0.1 / 0.2.
    const Template d = design(Json::array(
        {box("a", 0.1, 0.1, 0.1, 0.1), box("b", 0.4, 0.3, 0.2, 0.1), box("c", 0.6, 0.5, 0.3, 0.2)}));
    const ElementIds all{"a", "b", "c"};
    // `a`, `b` and `c` are the expected x values when `across` is set, and the y values otherwise.
    struct Case {
        Alignment alignment;
        double a, b, c;
        bool across;
    };
    // The three together span 0.1 to 0.9 across and 0.1 to 0.7 down. Right puts `a` at 0.9 - 0.1 =
    // 0.8, Centre puts `b` at 0.5 - 0.2 / 2 = 0.4, and Bottom puts `c` at 0.7 - 0.2 = 0.5.
    const Case cases[] = {
        {Alignment::Left, 0.1, 0.1, 0.1, true},     {Alignment::Right, 0.8, 0.7, 0.6, true},
        {Alignment::Centre, 0.45, 0.4, 0.35, true}, {Alignment::Top, 0.1, 0.1, 0.1, false},
        {Alignment::Bottom, 0.6, 0.6, 0.5, false},  {Alignment::Middle, 0.35, 0.35, 0.3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        const Template aligned = alignedElements(d, all, c.alignment, kFace);
        const auto at = [&](const char* id) {
            return c.across ? find(aligned, id).x() : find(aligned, id).y();
        };
        EXPECT_NEAR(at("a"), c.a, 1e-12);
        EXPECT_NEAR(at("b"), c.b, 1e-12);
        EXPECT_NEAR(at("c"), c.c, 1e-12);
    }
    // One element lines up with the label.
    EXPECT_NEAR(find(alignedElements(d, {"b"}, Alignment::Right, kFace), "b").x(), 0.8, 1e-12);
    // The label runs from 0 to 1, so the box goes to 0.5 - 0.1 / 2 = 0.45.
    EXPECT_NEAR(find(alignedElements(d, {"b"}, Alignment::Middle, kFace), "b").y(), 0.45, 1e-12);
    // A turned element lines up by its bounds: 30 x 4 mm upright has its left bound 13 mm
    // right of its box's left edge.
    Json bar = box("bar", 0.5, 0.5, 0.5, 0.1);
    bar["rotation"] = 90;
    const Template turned = alignedElements(design(Json::array({bar})), {"bar"}, Alignment::Left, kFace);
    // The upright bounds are 4 mm wide about the box's centre, so they start (30 - 4) / 2 = 13 mm
    // in. With the bounds at 0 the stored x is negative, and it must not be clamped.
    EXPECT_NEAR(find(turned, "bar").x() * 60, -13, 1e-9);
}

TEST(ElementEdits, DistributeLeavesEqualGapsBetweenTheOuterOnes)
{
    // Bounds across: a 0.0-0.1, c 0.2-0.4 (listed last, lies in the middle), b 0.8-0.9.
    const Template d = design(Json::array(
        {box("a", 0.0, 0.0, 0.1, 0.1), box("b", 0.8, 0.5, 0.1, 0.1), box("c", 0.2, 0.9, 0.2, 0.05)}));
    const Template spread = distributedElements(d, {"a", "b", "c"}, Axis::Horizontal, kFace);
    // The outer two stay put; only what lies between them moves.
    EXPECT_NEAR(find(spread, "a").x(), 0.0, 1e-12);
    EXPECT_NEAR(find(spread, "b").x(), 0.8, 1e-12);
    // Span 0.9, sizes 0.4: gaps of 0.25 each side of c.
    EXPECT_NEAR(find(spread, "c").x(), 0.35, 1e-12);
    // Down the label b lies in the middle: it goes to 0.1 + 0.35 = 0.45, and c keeps its 0.9 as
    // the last one.
    const Template down = distributedElements(d, {"a", "b", "c"}, Axis::Vertical, kFace);
    // By centre: a (0.05), b (0.55), c (0.925). Span 0..0.95, sizes 0.25: gaps 0.35.
    EXPECT_NEAR(find(down, "b").y(), 0.45, 1e-12);
    EXPECT_NEAR(find(down, "c").y(), 0.9, 1e-12);
    // Two elements, or three with one locked, do not distribute.
    EXPECT_EQ(&distributedElements(d, {"a", "b"}, Axis::Horizontal, kFace).json(), &d.json());
    // The locked element may not move and does not count, which leaves two, too few to spread.
    const Template withLocked = withLock(d, {"c"}, true);
    EXPECT_EQ(distributedElements(withLocked, {"a", "b", "c"}, Axis::Horizontal, kFace).fingerprint(),
              withLocked.fingerprint());
}

TEST(ElementEdits, CentreOnTheLabelMovesTheSelectionTogether)
{
    const Template d = design(Json::array({box("a", 0.0, 0.0, 0.1, 0.1), box("b", 0.2, 0.2, 0.1, 0.1)}));
    // The pair spans 0 to 0.3 each way, so both move by (1 - 0.3) / 2 = 0.35 and keep their
    // distance.
    const Template centred = centredOnFace(d, {"a", "b"}, kFace);
    EXPECT_NEAR(find(centred, "a").x(), 0.35, 1e-12);
    EXPECT_NEAR(find(centred, "b").y(), 0.55, 1e-12);
}

TEST(ElementEdits, StackingMovesTheSelectionAndKeepsItsOrder)
{
    const Template d = design(Json::array({box("a", 0, 0, 1, 1), box("b", 0, 0, 1, 1), box("c", 0, 0, 1, 1),
                                           box("d", 0, 0, 1, 1), box("e", 0, 0, 1, 1)}));
    struct Case {
        StackMove move;
        ElementIds selected;
        ElementIds expected;
    };
    // Forward lifts a selected element over one unselected neighbour: b passes c, and d passes e.
    // With d and e already on top nothing moves; in particular d must not pass e, which is
    // selected too.
    const Case cases[] = {
        {StackMove::ToFront, {"b", "d"}, {"a", "c", "e", "b", "d"}},
        {StackMove::ToBack, {"b", "d"}, {"b", "d", "a", "c", "e"}},
        {StackMove::Forward, {"b", "d"}, {"a", "c", "b", "e", "d"}},
        {StackMove::Backward, {"b", "d"}, {"b", "a", "d", "c", "e"}},
        {StackMove::Forward, {"d", "e"}, {"a", "b", "c", "d", "e"}}, // already on top
        {StackMove::Backward, {"a"}, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.move));
        EXPECT_EQ(order(reorderedElements(d, c.selected, c.move)), c.expected);
    }
}

TEST(ElementEdits, BindingAColumnDropsTheTextAndFixedContentGivesTheDefault)
{
    const Template d = design(Json::array({Json{{"id", "t"}, {"type", "text"}, {"staticText", "Hello"}},
                                           Json{{"id", "i"}, {"type", "image"}, {"src", "a.png"}},
                                           Json{{"id", "q"}, {"type", "qrcode"}, {"field", "url"}}}));
    // A column and a fixed text exclude each other, so binding removes staticText.
    const Template bound = withBinding(d, {"t"}, std::string("name"));
    EXPECT_EQ(find(bound, "t").field(), "name");
    EXPECT_FALSE(find(bound, "t").json.contains("staticText"));
    // The old text was dropped by the binding and cannot return, so the type's default takes its
    // place.
    EXPECT_EQ(find(withBinding(bound, {"t"}, std::nullopt), "t").staticText(), "Text");
    EXPECT_FALSE(find(withBinding(d, {"i"}, std::string("photo")), "i").json.contains("src"));
    // The default of a QR code is the site address from makerLinks(). The test reads it from there
    // too, so a changed address does not break it.
    EXPECT_EQ(find(withBinding(d, {"q"}, std::nullopt), "q").staticText(), makerLinks().site.toStdString());
    // Typed content unbinds; a typed address drops the text as well.
    const Template typed = withStaticText(bound, {"t"}, "Typed");
    EXPECT_FALSE(find(typed, "t").field());
    // The binding had removed the first address; giving a new one drops the column in turn.
    const Template address = withPictureAddress(withBinding(d, {"i"}, std::string("photo")), {"i"}, "b.png");
    EXPECT_EQ(find(address, "i").src(), "b.png");
    EXPECT_FALSE(find(address, "i").field());
}

TEST(ElementEdits, DisplayAsResolvesTheFormatAndKeepsTheBinding)
{
    // Each case changes the type of an element bound to the `sku` column, and that binding must
    // come through.
    struct Case {
        Json from;
        std::string to;
        Json format; // null: removed
        bool showText;
    };
    // A format of the old type gives way to one for the new type: ean13 becomes qrcode, and
    // datamatrix becomes code128. Turned into text, an element keeps no format.
    const Case cases[] = {
        {{{"type", "barcode"}, {"barcodeFormat", "ean13"}}, "qrcode", "qrcode", false},
        {{{"type", "qrcode"}, {"barcodeFormat", "datamatrix"}}, "barcode", "code128", true},
        {{{"type", "text"}}, "barcode", "code128", true},
        {{{"type", "barcode"}, {"barcodeFormat", "code128"}}, "text", nullptr, false},
    };
    for (const Case& c : cases) {
        Json record = c.from;
        record["id"] = "e";
        record["field"] = "sku";
        const TemplateElement e = find(withDisplayType(design(Json::array({record})), {"e"}, c.to), "e");
        SCOPED_TRACE(record.dump() + " -> " + c.to);
        EXPECT_EQ(e.type(), c.to);
        EXPECT_EQ(e.field(), "sku");
        // Here the key itself must be gone, so its presence is tested and not a value.
        if (c.format.is_null())
            EXPECT_FALSE(e.json.contains("barcodeFormat"));
        else
            EXPECT_EQ(e.barcodeFormat(), c.format.get<std::string>());
        // Codes come out with a white background and centred text; for a text target these are not
        // checked.
        if (c.to == "barcode" || c.to == "qrcode") {
            EXPECT_EQ(e.style().showText(), c.showText);
            EXPECT_EQ(e.style().backgroundColor(), "#ffffff");
            EXPECT_EQ(e.style().textAlign(), "center");
        }
    }
    // With neither column nor text to encode, the new barcode gets sample digits.
    const Template empty = design(Json::array({Json{{"id", "e"}, {"type", "text"}}}));
    EXPECT_EQ(find(withDisplayType(empty, {"e"}, "barcode"), "e").staticText(), "12345678");
}

TEST(ElementEdits, TextStyleTogglesTurnAllOnUnlessAllAreOn)
{
    Json bold = box("b", 0, 0, 1, 1);
    bold["style"] = Json{{"fontWeight", "bold"}};
    const Template d = design(Json::array({bold, box("n", 0, 0, 1, 1)}));
    // One of the two is bold, so the first toggle makes both bold; only the next one, finding both
    // on, turns them off.
    const Template mixed = withTextStyleToggled(d, {"b", "n"}, TextStyleToggle::Bold);
    EXPECT_EQ(find(mixed, "n").style().fontWeight(), "bold");
    EXPECT_EQ(find(withTextStyleToggled(mixed, {"b", "n"}, TextStyleToggle::Bold), "b").style().fontWeight(),
              "normal");
    // Turning on the second line style takes the first away, so the two do not add up.
    Template t = withTextStyleToggled(d, {"n"}, TextStyleToggle::Underline);
    t = withTextStyleToggled(t, {"n"}, TextStyleToggle::LineThrough);
    EXPECT_TRUE(textStyleActive(find(t, "n").style(), TextStyleToggle::LineThrough));
    EXPECT_FALSE(textStyleActive(find(t, "n").style(), TextStyleToggle::Underline));
}

TEST(ElementEdits, LineDirectionSwapsTheSidesOnlyOnAChange)
{
    // On a 60 x 40 label a 26 x 3 mm horizontal line becomes w = 3/40, h = 26/60.
    Json line = box("l", 0, 0, 26.0 / 60, 3.0 / 40, "shape");
    line["shapeKind"] = "line";
    line["lineOrientation"] = "horizontal";
    const Template d = design(Json::array({line}));
    const TemplateElement vertical = find(withLineOrientation(d, {"l"}, "vertical"), "l");
    EXPECT_EQ(vertical.lineOrientation(), "vertical");
    // The fractions change places as they are, so the new height is 26/60 of 40 mm, which is
    // 17.333 mm.
    EXPECT_NEAR(vertical.w(), 3.0 / 40, 1e-12);
    EXPECT_NEAR(vertical.h() * 40, 17.333, 1e-3);
    // The line is horizontal already. Swapping its sides here would turn it wrongly, so the same
    // record must come back.
    EXPECT_EQ(&withLineOrientation(d, {"l"}, "horizontal").json(), &d.json());
}

TEST(ElementEdits, BoxFieldsKeepProportionsWhenLinked)
{
    const Template d = design(Json::array({box("p", 0.1, 0.1, 0.2, 0.4, "image")}));
    const TemplateElement kept = find(withBoxField(d, {"p"}, BoxField::Width, 0.3, true), "p");
    // The width grows from 0.2 to 0.3, a factor of 1.5, and the height follows from 0.4 to 0.6.
    EXPECT_NEAR(kept.h(), 0.6, 1e-12);
    const TemplateElement free = find(withBoxField(d, {"p"}, BoxField::Height, 0.1, false), "p");
    EXPECT_NEAR(free.w(), 0.2, 1e-12);
    // 9.5 mm on the 60 mm wide label.
    EXPECT_NEAR(find(withBoxField(d, {"p"}, BoxField::X, 9.5 / 60), "p").x() * 60, 9.5, 1e-12);
    // A picture keeps its proportions without a stored field. Unlocking stores one and locking
    // again removes it, so the fingerprint is back at the end.
    EXPECT_TRUE(keepsAspect(find(d, "p")));
    const Template unlinked = withAspectLock(d, {"p"}, false);
    EXPECT_FALSE(keepsAspect(find(unlinked, "p")));
    EXPECT_EQ(withAspectLock(unlinked, {"p"}, true).fingerprint(), d.fingerprint());
}

TEST(ElementEdits, LabelSizeScalesFontsOnlyWhenAsked)
{
    Json text = box("t", 0, 0, 1, 1);
    text["style"] = Json{{"fontSize", 10}};
    const Template d = design(Json::array({text, box("plain", 0, 0, 1, 1), box("b", 0, 0, 1, 1, "barcode")}));
    const Template kept = withLabelSize(d, 120, 60);
    EXPECT_EQ(kept.width(), 120);
    EXPECT_EQ(find(kept, "t").style().fontSize(), 10);
    // Twice as wide, one and a half times as tall: fonts grow by the smaller factor.
    const Template scaled = withLabelSize(d, 120, 60, true);
    // The factors are 120 / 60 = 2 and 60 / 40 = 1.5, so 10 pt becomes 15 pt.
    EXPECT_EQ(find(scaled, "t").style().fontSize(), 15);
    EXPECT_EQ(find(scaled, "plain").style().fontSize(), 18); // the default 12 pt
    EXPECT_EQ(find(scaled, "b").style().fontSize(), 15);     // a barcode's default 10 pt
    EXPECT_EQ(find(scaled, "t").x(), 0);
}

TEST(ElementEdits, BackgroundEditsStartFromWhiteWhenTheDesignHasNone)
{
    const Template bare = design(Json::array());
    // White is written along with the border, though only the border width was asked for.
    EXPECT_EQ(withBackground(bare, BackgroundField::BorderWidth, 2.0).json().at("background"),
              (Json{{"color", "#ffffff"}, {"borderWidth", 2}}));
    const Template red = design(Json::array(), {{"background", {{"color", "#ff0000"}}}});
    // A colour already in the design is kept; white is only the start for a design without a
    // background.
    EXPECT_EQ(withBackground(red, BackgroundField::BorderColor, std::string("#000000")).background().color(),
              "#ff0000");
}

TEST(ElementEdits, DuplicatesAreNewUnlockedCopiesAboveEverything)
{
    // The id ends in the very number passed to the calls below, which forces a clash.
    Json locked = box("text-5", 0.1, 0.1, 0.2, 0.2);
    locked["locked"] = true;
    const Template d = design(Json::array({locked, box("b", 0.5, 0.5, 0.1, 0.1)}));
    // 5 is taken, so the number counts up to the next free one.
    EXPECT_EQ(newElementId(d, "text", 5), "text-6");
    const AddedElements copies = duplicatedElements(d, {"text-5", "b"}, 5);
    // Two copies in one millisecond still get ids of their own.
    EXPECT_EQ(copies.ids, (ElementIds{"text-6", "text-7"}));
    // Copies go to the end of the list in the order of their originals, which puts them on top.
    EXPECT_EQ(order(copies.design), (ElementIds{"text-5", "b", "text-6", "text-7"}));
    // A copy is set 0.02 aside, so that it does not hide exactly behind or over its original.
    EXPECT_NEAR(find(copies.design, "text-6").x(), 0.12, 1e-12);
    EXPECT_FALSE(find(copies.design, "text-6").locked());
}

TEST(ElementEdits, ClipboardRoundTripMakesNewElements)
{
    const Template d =
        design(Json::array({box("text-1", 0.1, 0.1, 0.2, 0.2), box("text-2", 0.5, 0.5, 0.2, 0.2)}));
    const std::string one = elementsClipboardText(d, {"text-1"});
    EXPECT_EQ(Json::parse(one), find(d, "text-1").json); // one element is written as itself
    const auto pasted = pastedElements(d, one, 50);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->ids, ElementIds{"text-50"});
    EXPECT_NEAR(find(pasted->design, "text-50").x(), 0.12, 1e-12); // the original is there: moved aside
    // After a cut the elements come back where they were.
    const std::string both = elementsClipboardText(d, {"text-1", "text-2"});
    // The target design has neither of the originals, so nothing is moved aside.
    const auto afterCut = pastedElements(design(Json::array()), both, 50);
    ASSERT_TRUE(afterCut);
    EXPECT_EQ(afterCut->ids.size(), 2u);
    // The ids come in the order of pasting, so the second belongs to the former text-2.
    EXPECT_NEAR(find(afterCut->design, afterCut->ids[1]).x(), 0.5, 1e-12);

    // None of these may paste anything: text that is no JSON, a list of numbers, an empty list, an
    // unsupported type, a position given as text, a missing height, a style that is no object. In
    // the last one a single bad element has the good one rejected with it.
    for (const char* bad :
         {"", "not json", "[1,2]", "[]", R"({"type":"script","x":0,"y":0,"w":1,"h":1})",
          R"({"type":"text","x":"0","y":0,"w":1,"h":1})", R"({"type":"text","x":0,"y":0,"w":1})",
          R"({"type":"text","x":0,"y":0,"w":1,"h":1,"style":"red"})",
          R"([{"type":"text","x":0,"y":0,"w":1,"h":1},{"type":"text"}])"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(pastedElements(d, bad, 50));
    }
}

} // namespace
} // namespace tagsmith
