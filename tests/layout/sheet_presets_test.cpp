/*
 * Tests how label and paper sizes turn into print settings: by matching a thermal label size, by
 * taking over a ready-made sheet, by centring a grid on standard paper or by making the paper one
 * single label. Most tests start from a small custom paper, change the fields that matter and
 * check which of them are replaced and which are kept. The functions return new settings or an
 * empty result when the input cannot give a usable sheet, so the tests check for a value before
 * reading it. Sizes are compared with a small tolerance in some places and exactly in others, and
 * several inputs sit close to that border.
 */
#include "layout/avery_fixtures.h"
#include "editor/editor_state.h"
#include "layout/sheet_presets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// Takes design, sheet layout and computed layout from the same editor state, so the settings
// describe one consistent sheet.
PrintSettings spacingModePaper(const EditorState& s, int startSlot = 1)
{
    return buildPrintSettings(s.design(), s.sheetLayout(), s.computedLayout(), startSlot);
}

// The label is as large as the paper and the grid is left at its default, which makes the result a
// single label until a test changes something.
PrintSettings customPaper(double w, double h)
{
    PrintSettings p;
    p.size = "Custom";
    p.width = w;
    p.height = h;
    p.tagWidth = w;
    p.tagHeight = h;
    return p;
}

} // namespace

TEST(ThermalSizes, TableAndMatching)
{
    const auto sizes = thermalLabelSizes();
    ASSERT_EQ(sizes.size(), 18u);
    EXPECT_EQ(sizes.front().id, "4x6");
    EXPECT_EQ(sizes.back().id, "30x20");
    // Both sides are 0.005 mm off the 66.675 x 25.4 mm label and still match.
    EXPECT_EQ(thermalLabelSizeMatching(66.68, 25.395)->id, "2.625x1-avery-5160");
    // One millimetre on one side is too much, and the result is then empty.
    EXPECT_FALSE(thermalLabelSizeMatching(60, 41));
    EXPECT_FALSE(thermalLabelSizeMatching(215.9, 279.4));
}

TEST(SheetPresets, SingleCustomLabel)
{
    struct Case {
        PrintSettings paper;
        bool single;
    };
    PrintSettings lower = customPaper(60, 40);
    // The size name is compared without regard to case.
    lower.size = "custom";
    PrintSettings twoUp = customPaper(60, 40);
    twoUp.cols = 2;
    PrintSettings bigger = customPaper(60, 40);
    // The paper is now 0.02 mm wider than its label, which already counts as a difference.
    bigger.width = 60.02;
    PrintSettings letter = customPaper(215.9, 279.4);
    letter.size = "Letter";
    const Case cases[] = {
        {customPaper(60, 40), true}, {lower, true}, {twoUp, false}, {bigger, false}, {letter, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSingleCustomLabel(c.paper), c.single) << c.paper.size << " " << c.paper.width;
}

TEST(SheetPresets, TextsAndStandards)
{
    EXPECT_EQ(formatLabelSize(60, 40), "60 x 40 mm");
    EXPECT_EQ(formatLabelSize(41.276, 101.6), "41.276 x 101.6 mm");

    // The width is 0.005 mm over A4 and is still recognised by its measurements.
    PrintSettings p = customPaper(210.005, 297);
    EXPECT_EQ(paperStandardOf(p), PaperStandard::A4);
    p.size = "A4";
    // The name decides before the measurements do: a paper called A4 stays A4 even at 100 mm wide.
    p.width = 100;
    EXPECT_EQ(paperStandardOf(p), PaperStandard::A4);
    EXPECT_EQ(paperStandardOf(customPaper(215.9, 355.6)), PaperStandard::Letter);
    EXPECT_EQ(defaultAveryTemplateId(PaperStandard::Letter), "avery-5160-compatible");
    EXPECT_EQ(defaultAveryTemplateId(PaperStandard::A4), "avery-7160-compatible");
}

TEST(SheetPresets, AddressDesignOnLetterMatchesAvery5160)
{
    const EditorState s = makeEditorState(addressDesign());
    const PrintSettings paper = spacingModePaper(s);
    // The matching sheet stands last, so taking simply the first preset would fail.
    const std::vector<Template> presets{avery7160(), avery5193(), avery5160()};
    EXPECT_TRUE(matchesPresetPaper(paper, avery5160()));
    EXPECT_FALSE(matchesPresetPaper(paper, avery5193()));
    // "address-standard" is not the id of any preset in the list; the sheet is found by comparing
    // the paper with each of them.
    EXPECT_EQ(selectedAveryPreset(paper, "address-standard", presets)->id(), "avery-5160-compatible");

    PrintSettings moved = paper;
    // A shift of 0.02 mm is beyond the tolerance, so no preset matches by its measurements any
    // more.
    moved.marginTop += 0.02;
    EXPECT_FALSE(selectedAveryPreset(moved, "address-standard", presets));
    // A design id that names a preset selects it directly, even though this paper does not fit
    // that sheet.
    EXPECT_EQ(selectedAveryPreset(moved, "avery-7160-compatible", presets)->id(), "avery-7160-compatible");
}

TEST(SheetPresets, PresetPaperTakesTheSheetsFoldAndKeepsTheStartSlot)
{
    // Gives the current paper a fold, a start slot and a shape, to see which of them survive the
    // change of sheet.
    PrintSettings current = customPaper(60, 40);
    current.foldable = true;
    current.startSlot = 7;
    current.shape = "round";
    const auto p = presetPaperFromTemplate(avery7160(), current);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size, "A4");
    EXPECT_EQ(p->rows, 7);
    EXPECT_EQ(p->cols, 3);
    EXPECT_DOUBLE_EQ(p->marginBottom, 14.813);
    EXPECT_DOUBLE_EQ(p->tagWidth, 63.994);
    // The sheet has no shape of its own, and the round shape of the old paper must not be carried
    // over.
    EXPECT_FALSE(p->shape);
    // The fold chosen for the last sheet does not follow to an address label sheet.
    EXPECT_FALSE(p->foldable);
    // The start slot belongs to the print job and not to the sheet, so it is kept.
    EXPECT_EQ(p->startSlot, 7);
    Json folded = test::letterPaperJson();
    folded["foldable"] = true;
    // The sheet fills Letter exactly: 2 × 88.9 + 12.7 + 2 × 12.7 = 215.9 mm across and 2 × 101.6 +
    // 12.7 + 2 × 31.75 = 279.4 mm down.
    const Template tentCards = test::averySheet("avery-5302-compatible", 88.9, 101.6, folded, 2, 2,
                                                {31.75, 12.7, 31.75, 12.7}, 12.7, 12.7);
    const auto tent = presetPaperFromTemplate(tentCards, customPaper(60, 40));
    ASSERT_TRUE(tent);
    EXPECT_EQ(tent->foldable, true);

    const auto round = presetPaperFromTemplate(avery5193(), current);
    EXPECT_TRUE(round->isRound());
}

// A sheet whose sizes or grid are empty, zero or negative never becomes the paper.
TEST(SheetPresets, IncompleteOrDegenerateSheetsAreNoPresets)
{
    const PrintSettings current = customPaper(60, 40);
    Json noLayout = avery5160().json();
    // Without the layout record there is no grid to read, so both the check and the conversion
    // have to refuse the sheet.
    noLayout["suggestedLayout"].erase("layout");
    EXPECT_FALSE(isAverySheetPreset(Template(noLayout)));
    EXPECT_FALSE(presetPaperFromTemplate(Template(noLayout), current));

    const char* sizePaths[] = {"/width", "/height", "/suggestedLayout/paper/width",
                               "/suggestedLayout/paper/height"};
    for (const char* path : sizePaths) {
        // Covers zero, a negative number, a text and null for each of the four sizes.
        for (const Json& bad : {Json(0), Json(-5), Json("wide"), Json()}) {
            // Starts from the intact sheet each time, so exactly one size is bad per round.
            Json record = avery5160().json();
            record[Json::json_pointer(path)] = bad;
            EXPECT_FALSE(presetPaperFromTemplate(Template(record), current)) << path << " = " << bad.dump();
        }
    }
    // A grid of zero or negative rows falls back to the current grid (or 1).
    Json zeroRows = avery5160().json();
    zeroRows["suggestedLayout"]["layout"]["rows"] = 0;
    zeroRows["suggestedLayout"]["layout"]["cols"] = -2;
    const auto p = presetPaperFromTemplate(Template(zeroRows), current);
    // A bad grid does not reject the sheet the way a bad size does.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->rows, 1);
    EXPECT_EQ(p->cols, 1);
}

TEST(SheetPresets, CurrentLabelSizeTakesTheFirstPositiveSource)
{
    PrintSettings paper = customPaper(0, 0);
    paper.tagWidth = 50;
    paper.tagHeight = -1;
    LabelSizeSources sources;
    // Neither value is usable, as 0 is not positive and "x" is not a number.
    sources.current = Template(Json{{"id", "c"}, {"width", 0}, {"height", "x"}});
    sources.byId = Template(Json{{"id", "b"}, {"width", 70}, {"height", 35}});
    // Width and height are searched for separately. The width 50 comes from the paper's label
    // size, ahead of the 70 found by id; the height skips "x" and -1 and ends at 35.
    EXPECT_EQ(currentLabelSize(paper, sources), (SizeMm{50, 35}));
    // With usable values the current design comes before the paper, so 66.675 replaces the 50.
    sources.current = Template(Json{{"id", "c"}, {"width", 66.675}, {"height", 25.4}});
    EXPECT_EQ(currentLabelSize(paper, sources), (SizeMm{66.675, 25.4}));
    // With no positive source at all, the size is 60 x 40.
    EXPECT_EQ(currentLabelSize(customPaper(0, 0)), (SizeMm{60, 40}));
}

TEST(SheetPresets, StandardSheetCentresTheGrid)
{
    const Template design(Json{{"id", "d"}, {"width", 60}, {"height", 40}});
    PrintSettings paper = customPaper(60, 40);
    paper.foldable = true;
    struct Case {
        PaperStandard standard;
        double left, top;
    };
    // Three columns and six rows of 60 x 40 mm take 180 x 240 mm. On Letter that leaves (215.9 -
    // 180) / 2 = 17.95 and (279.4 - 240) / 2 = 19.7 mm; on A4, 15 and 28.5 mm.
    for (const auto& c : {Case{PaperStandard::Letter, 17.95, 19.7}, Case{PaperStandard::A4, 15, 28.5}}) {
        const auto update = applyStandardSheet(c.standard, paper, design, {design, std::nullopt});
        const auto& p = *update.paper;
        EXPECT_EQ(p.size, paperStandardName(c.standard));
        EXPECT_EQ(p.rows, 6);
        EXPECT_EQ(p.cols, 3);
        EXPECT_DOUBLE_EQ(p.marginLeft, c.left);
        EXPECT_DOUBLE_EQ(p.marginRight, c.left);
        EXPECT_DOUBLE_EQ(p.marginTop, c.top);
        EXPECT_DOUBLE_EQ(p.marginBottom, c.top);
        // Plain standard paper keeps the fold that was chosen, whereas a ready-made sheet brings
        // its own setting.
        EXPECT_EQ(p.foldable, true);
        EXPECT_DOUBLE_EQ(update.customTemplate->width(), 60);
    }
    // A label larger than the sheet still gets one slot, with margins not below 0.
    const Template huge(Json{{"id", "h"}, {"width", 300}, {"height", 400}});
    const auto p = standardSheetFor(PaperStandard::A4, paper, {huge, std::nullopt});
    EXPECT_EQ(p.rows, 1);
    EXPECT_EQ(p.cols, 1);
    // Centring would give (210 - 300) / 2 = -45 mm, which is raised to 0.
    EXPECT_DOUBLE_EQ(p.marginLeft, 0);
}

TEST(SheetPresets, ResizingToTheSameSizeKeepsTheFingerprint)
{
    // The fingerprint decides "unsaved changes": a computed 60.0 must be written as the 60 it replaces.
    const Template design(Json::parse(R"({"id":"d","width":60,"height":40.5})"));
    EXPECT_EQ(resizedDesign(design, {60, 40.5}).fingerprint(), design.fingerprint());
    // The text must match exactly: 40 is written without a decimal point, 61.25 keeps its fraction
    // and the order of the fields does not change.
    EXPECT_EQ(resizedDesign(design, {61.25, 40}).fingerprint(), R"({"id":"d","width":61.25,"height":40})");
}

TEST(SheetPresets, SingleLabel)
{
    // The extra field checks that resizing changes width and height in the record and leaves the
    // rest alone.
    const Template design(Json{{"id", "d"}, {"width", 60}, {"height", 40}, {"x-keep", 1}});
    PrintSettings letter = customPaper(215.9, 279.4);
    letter.size = "Letter";
    // These sheet values must not remain once the paper is one label; a leftover margin or row
    // count would make isSingleCustomLabel false.
    letter.rows = 10;
    letter.marginTop = 12.7;

    const auto shipping = applySingleLabel(101.6, 152.4, false, letter, design);
    ASSERT_TRUE(shipping);
    EXPECT_FALSE(shipping->customSize);
    const auto& p = *shipping->update.paper;
    EXPECT_TRUE(isSingleCustomLabel(p));
    EXPECT_DOUBLE_EQ(p.marginTop, 0);
    EXPECT_EQ(shipping->update.customTemplate->json().dump(),
              R"({"id":"d","width":101.6,"height":152.4,"x-keep":1})");

    // The same listed size is reported as custom when the caller asks for it, while 61 x 40 below
    // is custom without asking because it is not in the table.
    EXPECT_TRUE(applySingleLabel(101.6, 152.4, true, letter, design)->customSize);
    EXPECT_TRUE(applySingleLabel(61, 40, false, letter, design)->customSize);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A size that is zero, negative, not a number or infinite gives an empty result and no paper.
    for (const auto& [w, h] :
         {std::pair{0.0, 40.0}, {60.0, -1.0}, {nan, 40.0}, {60.0, std::numeric_limits<double>::infinity()}})
        EXPECT_FALSE(applySingleLabel(w, h, false, letter, design));
}

TEST(SheetPresets, RegridForLabelSize)
{
    // The two designs differ in size, so the resulting label size shows which of them was used.
    const Template current(Json{{"id", "cur"}, {"width", 60}, {"height", 40}});
    const Template other(Json{{"id", "other"}, {"width", 100}, {"height", 50}});
    const std::vector<Template> designs{other};
    PrintSettings paper = customPaper(215.9, 279.4);
    paper.size = "Letter";
    paper.startSlot = 3;

    // Given size.
    auto p = regridForLabelSize({"cur", "Letter", 215.9, 279.4, 60, 40, 0, 0}, paper, current, designs);
    EXPECT_EQ(p.rows, 6);
    EXPECT_EQ(p.cols, 3);
    // Six rows of 40 mm leave (279.4 - 240) / 2 = 19.7 mm above the grid.
    EXPECT_NEAR(p.marginTop, 19.7, 1e-9);
    EXPECT_EQ(p.startSlot, 3);
    // Missing or zero size: the named design's.
    p = regridForLabelSize({"other", "Letter", 215.9, 279.4, 0, std::nullopt, std::nullopt, std::nullopt},
                           paper, current, designs);
    // A width of 0 is treated like the absent height: both are taken from the design with the id
    // "other".
    EXPECT_DOUBLE_EQ(p.tagWidth, 100);
    EXPECT_DOUBLE_EQ(p.tagHeight, 50);
    // An unknown id falls back to the current design.
    p = regridForLabelSize({"missing", "A4", 210, 297, std::nullopt, std::nullopt, 0, 0}, paper, current,
                           designs);
    EXPECT_DOUBLE_EQ(p.tagWidth, 60);
    EXPECT_EQ(p.size, "A4");
    // A label wider than the paper fits no column: 0, which the editor does not apply.
    p = regridForLabelSize({"cur", "Letter", 215.9, 279.4, 250, 40, 0, 0}, paper, current, designs);
    EXPECT_EQ(p.cols, 0);
    // With no column the grid has no width to centre, and the margin must still be a usable
    // number.
    EXPECT_TRUE(std::isfinite(p.marginLeft));
}
