/*
 * Tests label sheets from their description to the printed position. One valid sheet serves as the
 * starting point, and the tests change a field or two of it to see which problem is reported, how
 * a maker's own sheet is accepted and where the layout puts the labels. The same sheet is also
 * turned into print settings and into a JSON record and read back, which must lose nothing the
 * tests compare. Expected numbers follow from the sheet's margins and pitches, so a change to the
 * starting sheet affects them all.
 */
#include "layout/label_sheet.h"
#include "layout/layout_engine.h"

#include <gtest/gtest.h>

#include <functional>

namespace tagsmith {
namespace {

// 3 x 8 labels of 63.5 x 33.9 mm on A4, as a supermarket's sheet says.
LabelSheet supermarketSheet()
{
    // The paper is left at its default, which the tests below treat as A4. Across, the labels end
    // at 7.2 + 2 × 66 + 63.5 = 202.7 mm of 210; down, at 12.9 + 8 × 33.9 = 284.1 mm of 297. The
    // columns have 2.5 mm between them and the rows touch.
    LabelSheet s;
    s.id = "supermarket-3x8";
    s.name = "Supermarket 3x8";
    s.labelWidth = 63.5;
    s.labelHeight = 33.9;
    s.rows = 8;
    s.cols = 3;
    s.marginTop = 12.9;
    s.marginLeft = 7.2;
    s.pitchX = 66;
    s.pitchY = 33.9;
    return s;
}

TEST(LabelSheet, IdsFromNames)
{
    // Letters become lower case, a run of other characters becomes one hyphen and hyphens at the
    // ends go, while a dot stays. In "Größe" the two letters outside a-z stand side by side and so
    // give a single hyphen.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Herma 4226", "herma-4226"},
        {"  Avery   L7160 ", "avery-l7160"},
        {"Zweckform 3475/3.5", "zweckform-3475-3.5"},
        {"Online Labels OL320 (round)", "online-labels-ol320-round"},
        {"Größe A4", "gr-e-a4"},
        {"--a--b--", "a-b"},
        {"***", ""},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(sheetIdFor(name), id) << name;
    // The suffix starts at 2 and rises to the first free id; "a" and "a-2" are taken, so "a-3" is
    // next. An empty id is replaced by "sheet" first.
    EXPECT_EQ(uniqueSheetId("a", {"a", "a-2"}), "a-3");
    EXPECT_EQ(uniqueSheetId("", {}), "sheet");
}

TEST(LabelSheet, EachRuleSaysWhatIsWrong)
{
    struct Case {
        const char* what;
        std::function<void(LabelSheet&)> change;
        // The exact list of expected problems; an empty one means that the sheet is accepted.
        std::vector<std::string> keys;
    };
    // Each change breaks a single rule. The corner radius of 17 is just over half the label
    // height, 16.95 mm, and a ninth row would end at 12.9 + 9 × 33.9 = 318 mm.
    const std::vector<Case> cases = {
        {"as given", [](LabelSheet&) {}, {}},
        {"no name", [](LabelSheet& s) { s.name = "  "; }, {"problem_name"}},
        {"paper of no size", [](LabelSheet& s) { s.paperWidth = 0; }, {"problem_paper"}},
        {"label of no size", [](LabelSheet& s) { s.labelHeight = -1; }, {"problem_label_size"}},
        {"corner too round", [](LabelSheet& s) { s.cornerRadius = 17; }, {"problem_corner_radius"}},
        {"no rows", [](LabelSheet& s) { s.rows = 0; }, {"problem_grid"}},
        {"overlap across", [](LabelSheet& s) { s.pitchX = 60; }, {"problem_overlap_across"}},
        {"overlap allowed",
         [](LabelSheet& s) {
             s.pitchX = 60;
             s.allowOverlap = true;
         },
         {}},
        {"stacked",
         [](LabelSheet& s) {
             // Permission to overlap does not cover a pitch of 0, which would print all rows on
             // top of each other.
             s.pitchY = 0;
             s.allowOverlap = true;
         },
         {"problem_pitch_down"}},
        {"past the right edge", [](LabelSheet& s) { s.marginLeft = 16.2; }, {"problem_outside_right"}},
        {"past the bottom", [](LabelSheet& s) { s.rows = 9; }, {"problem_outside_bottom"}},
        {"left of the paper", [](LabelSheet& s) { s.marginLeft = -1; }, {"problem_outside_left"}},
        {"above the paper", [](LabelSheet& s) { s.marginTop = -0.5; }, {"problem_outside_top"}},
        // A pitch that is a rounding below the label is the label's own edge.
        {"rounded pitch", [](LabelSheet& s) { s.pitchY = 33.895; }, {}},
        {"one column, any pitch",
         [](LabelSheet& s) {
             // A single column has no neighbour, so its pitch is not judged.
             s.cols = 1;
             s.pitchX = 0;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sheet for each case keeps one change from leaking into the next.
        LabelSheet sheet = supermarketSheet();
        c.change(sheet);
        std::vector<std::string> keys;
        for (const SheetProblem& p : sheetProblems(sheet, SheetCheck{true}))
            keys.push_back(p.key);
        // Compares the whole list, so a rule that fires in addition to the expected one fails too.
        EXPECT_EQ(keys, c.keys);
    }
    LabelSheet wide = supermarketSheet();
    // The last column now ends at 16.2 + 132 + 63.5 = 211.7 mm, 1.7 mm beyond the 210 mm paper.
    wide.marginLeft = 16.2;
    EXPECT_EQ(problemText(sheetProblems(wide).front()),
              "The labels reach 1.7 mm past the right edge of the paper.");
    LabelSheet tight = supermarketSheet();
    tight.pitchX = 60;
    EXPECT_EQ(
        problemText(sheetProblems(tight).front()),
        "Neighbouring labels overlap: the horizontal pitch (60 mm) is less than the label width (63.5 mm).");
}

TEST(LabelSheet, AsMadeAllowsTheMakersOverlapAndASliverPastTheEdge)
{
    LabelSheet sheet = supermarketSheet();
    // This pitch is 0.04 mm below the label height, more than the 0.005 mm that passes as rounding
    // in the test above, so it needs the overlap permission.
    sheet.pitchY = 33.86;
    sheet.marginLeft = 15.8; // 1.3 mm past the right edge
    EXPECT_TRUE(acceptSheetAsMade(sheet).empty());
    // The call changes the sheet it is given: it turns the permission on to take the maker's pitch
    // as it is.
    EXPECT_TRUE(sheet.allowOverlap);
    sheet.marginLeft = 17.3; // 2.8 mm
    // The one problem left is the right edge, now at 212.8 mm. The overlap is not reported again.
    ASSERT_EQ(acceptSheetAsMade(sheet).size(), 1u);
}

TEST(LabelSheet, TheLayoutPutsEveryLabelWhereTheSheetSays)
{
    for (const bool centredWouldMove : {false, true}) {
        LabelSheet sheet = supermarketSheet();
        if (centredWouldMove) {
            // Centred, three rows of 33.9 mm would start at (297 - 101.7) / 2 = 97.65 mm and not
            // at the sheet's 12.9 mm.
            sheet.rows = 3; // a small grid: a centring layout would move it down
            sheet.shape = LabelShape::Ellipse;
        }
        const SheetLayout layout = labelSheetLayout(sheet);
        EXPECT_EQ(layout.paper.isRound(), centredWouldMove);
        const Template design = labelSheetPreset(sheet);
        const ComputedLayout computed = computeSheetLayout(design, layout);
        // The grid must agree before the loop, which works out row and column from the sheet's own
        // column count.
        ASSERT_EQ(computed.rows, sheet.rows);
        ASSERT_EQ(computed.cols, sheet.cols);
        for (int slot = 0; slot < computed.totalSlots; ++slot) {
            const QPointF at = LayoutCalculator::calculateTagPosition(slot, computed, sheet.labelWidth,
                                                                      sheet.labelHeight, layout.spacing);
            // Slots run along the rows. With 3 columns, slot 4 is the second label of the second
            // row, at x = 7.2 + 66 = 73.2 and y = 12.9 + 33.9 = 46.8.
            EXPECT_NEAR(at.x(), sheet.marginLeft + (slot % sheet.cols) * sheet.pitchX, 1e-9) << slot;
            EXPECT_NEAR(at.y(), sheet.marginTop + (slot / sheet.cols) * sheet.pitchY, 1e-9) << slot;
        }
        const PrintSettings shown = buildPrintSettings(design, layout, computed, 1);
        EXPECT_TRUE(settingsShowLabelSheet(shown, sheet));
        // The way back from print settings to a sheet uses the computed margins, from which the
        // pitch and the top margin must be recovered.
        const LabelSheet back =
            labelSheetFromSettings(buildPrintSettings(design, layout, computed, 1, MarginMode::Computed));
        EXPECT_EQ(back.rows, sheet.rows);
        EXPECT_NEAR(back.pitchX, sheet.pitchX, 1e-9);
        EXPECT_NEAR(back.marginTop, sheet.marginTop, 1e-9);
        EXPECT_EQ(back.shape, sheet.shape);
        EXPECT_EQ(back.paperSize, "A4");
    }
}

TEST(LabelSheet, RecordsRoundTripAndKeepUnknownFields)
{
    LabelSheet sheet = supermarketSheet();
    sheet.brand = "Shop";
    sheet.productCode = "3x8";
    sheet.cornerRadius = 2;
    Json record = labelSheetJson(sheet);
    // A field the code does not know has to survive reading and writing, so that records with
    // extra data are not stripped.
    record["note"] = "from the shelf";
    const auto back = labelSheetFromJson(record);
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
    EXPECT_EQ(labelSheetJson(*back), record);
    EXPECT_EQ(back->productCode, "3x8");
    EXPECT_DOUBLE_EQ(back->pitchX, 66);

    // Pairs one damaging edit with words the error message must contain. Values are not converted:
    // the text "66" is no number, 1 is no boolean and 2.5 is no count of rows.
    const std::vector<std::pair<std::function<void(Json&)>, const char*>> bad = {
        {[](Json& r) { r.erase("grid"); }, "needs the records paper, label and grid"},
        {[](Json& r) { r["id"] = "Not An Id"; }, "has no id"},
        {[](Json& r) { r["label"]["shape"] = "star"; }, "label shape"},
        {[](Json& r) { r["grid"]["rows"] = 2.5; }, "whole rows"},
        {[](Json& r) { r["grid"]["pitchX"] = "66"; }, "pitchX"},
        {[](Json& r) { r["allowOverlap"] = 1; }, "allowOverlap"},
    };
    for (const auto& [change, words] : bad) {
        // Built anew each time, so that the message can only come from this edit.
        Json broken = labelSheetJson(sheet);
        change(broken);
        const auto read = labelSheetFromJson(broken);
        // Must stop on success, because error() is read next.
        ASSERT_FALSE(read.ok()) << words;
        EXPECT_TRUE(read.error().message.contains(QString::fromUtf8(words)))
            << read.error().message.toStdString();
    }
}

} // namespace
} // namespace tagsmith
