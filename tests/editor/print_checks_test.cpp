// The rules of printing true to size: the page a run asks for, the paper a printer takes, the
// page check after the print dialog, the labels named in the printer's unprintable margin.

#include "editor/editor_document.h"
#include "editor/print_checks.h"
#include "i18n/message_catalog.h"
#include "layout/single_label.h"

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// The locale must be one the catalog has: the result is unwrapped with value() and there is no
// fallback language here.
Translations texts(const char* locale = "en")
{
    return translationsFor(QString::fromLatin1(locale)).value();
}

// A design without elements is enough here, since these tests read its size and never draw its
// content.
Template designOf(double width, double height)
{
    return Template(Json{{"id", "test-design"},
                         {"name", "Test"},
                         {"width", width},
                         {"height", height},
                         {"elements", Json::array()}});
}

// Avery 5160 on Letter: 10 rows x 3 columns of 66.675 x 25.4 mm, slot 1 at (3.969, 12.7).
SheetGeometry avery5160(int startSlot = 1)
{
    SheetGeometry g;
    g.pageMm = QSizeF(215.9, 279.4);
    g.labelMm = QSizeF(66.675, 25.4);
    g.rows = 10;
    g.cols = 3;
    g.startSlot = startSlot;
    g.marginLeft = 3.969;
    g.marginTop = 12.7;
    // The columns start at 3.969, 74.613 and 145.257 mm, and the third ends at 211.932, which
    // leaves 3.968 mm on the right. The vertical gap keeps its default; the warnings expected
    // below count on rows that touch, so row 2 starts at 38.1 mm and row 10 ends at 266.7, 12.7 mm
    // above the page's end.
    g.gapX = 3.969;
    return g;
}

// The page must follow the sides stored in the sheet, not the paper's name or a preferred
// orientation: an "A4" stored as 297 x 210 asks for 297 x 210. The roll labels 62 x 29 and 29 x 90
// come in both orientations, so a swap of the sides in either direction fails one of them.
TEST(PrintPage, IsTheSheetsPaperOrOnSingleLabelPaperTheLabelNeverTurned)
{
    struct Case {
        const char* what;
        Template design;
        SheetLayout sheet;
        QSizeF page;
    };
    const Case cases[] = {
        {"Avery 5160 on Letter",
         designOf(66.675, 25.4),
         SheetLayout{letterPaper(), LayoutStrategy::manual(10, 3), defaultSpacing()},
         {215.9, 279.4}},
        {"A4 in landscape",
         designOf(90, 50),
         SheetLayout{Paper{Json{{"size", "A4"}, {"width", 297}, {"height", 210}}},
                     LayoutStrategy::manual(3, 3), defaultSpacing()},
         {297, 210}},
        {"a roll label wider than tall", designOf(62, 29), singleLabelSheet(62, 29), {62, 29}},
        {"a roll label taller than wide", designOf(29, 90), singleLabelSheet(29, 90), {29, 90}},
    };
    for (const Case& c : cases) {
        EditorDocument document(makeEditorState(c.design, {}, c.sheet));
        const SheetGeometry g =
            sheetGeometry(document.printSettings(MarginMode::Computed), document.state().design());
        EXPECT_NEAR(g.pageMm.width(), c.page.width(), 1e-9) << c.what;
        EXPECT_NEAR(g.pageMm.height(), c.page.height(), 1e-9) << c.what;
    }
}

// The page is compared side by side with a tolerance of 0.2 mm, which itself still matches. The
// flag merely chooses between the two answers for a page that differs: SetAgain the first time,
// Refuse once the page has been set before. A matching page passes even when the flag is true, as
// the last case shows.
TEST(PrintPage, IsSetAgainOnceWhenItDiffersByMoreThanAFifthOfAMillimetreThenRefused)
{
    const QSizeF letter(215.9, 279.4);
    struct Case {
        QSizeF page;
        bool setAgainAlready;
        PageCheck expected;
    };
    // Letter turned to 279.4 x 215.9 counts as a different page here, unlike in the paper check
    // below, which accepts either way round.
    const Case cases[] = {
        {{215.9, 279.4}, false, PageCheck::Matches},
        {{216.1, 279.2}, false, PageCheck::Matches},   // 0.2 mm off on both sides
        {{216.11, 279.4}, false, PageCheck::SetAgain}, // just over
        {{215.9, 279.19}, false, PageCheck::SetAgain},
        {{216.11, 279.4}, true, PageCheck::Refuse},
        {{279.4, 215.9}, false, PageCheck::SetAgain}, // turned
        {{210, 297}, true, PageCheck::Refuse},        // the queue's A4
        {{215.9, 279.4}, true, PageCheck::Matches},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkPrinterPage(letter, c.page, c.setAgainAlready), c.expected)
            << c.page.width() << " x " << c.page.height() << (c.setAgainAlready ? " (set again)" : "");
    }
}

TEST(PrintPage, APrinterTakesItsListedSizesEitherWayRoundOrACustomSizeInItsRange)
{
    const PrinterPaperOffer office{{{210, 297}, {215.9, 279.4}, {215.9, 355.6}}, false, {}, {}};
    // The listed size differs from the nominal 62 x 29 by 0.09 and 0.07 mm, inside the tolerance.
    // Custom sizes run from 25 x 10 to 104 x 1000: 150 x 100 is too wide as given but fits as 100
    // x 150, while 110 x 200 exceeds 104 either way and 20 x 8 stays under 25 either way.
    const PrinterPaperOffer roll{{{62.09, 28.93}}, true, {25, 10}, {104, 1000}};
    struct Case {
        const char* what;
        // Refers to one of the two offers above, which therefore have to be declared before the
        // cases and outlive them.
        const PrinterPaperOffer& offer;
        QSizeF paper;
        bool takes;
    };
    const Case cases[] = {
        {"A4", office, {210, 297}, true},
        {"A4 within 0.2 mm", office, {210.2, 296.8}, true},
        {"A4 0.3 mm off", office, {210.3, 297}, false},
        {"Letter wider than tall", office, {279.4, 215.9}, true},
        {"a roll label on office paper only", office, {62, 29}, false},
        {"the roll's own label, as listed to a hundredth", roll, {62, 29}, true},
        {"a custom label in range", roll, {100, 50}, true},
        {"a custom label turned into range", roll, {150, 100}, true},
        {"wider than the roll", roll, {110, 200}, false},
        {"narrower than the printer takes", roll, {20, 8}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printerAcceptsPaper(c.offer, c.paper), c.takes) << c.what;
}

TEST(MarginWarnings, NameTheRowsAndColumnsOfPrintedLabelsAndTheMargin)
{
    struct Case {
        const char* what;
        SheetGeometry geometry;
        // Labels fill the slots row by row from the geometry's start slot and run on to further
        // pages, which begin at slot 1 again.
        std::int64_t labels;
        QMarginsF margins; // left, top, right, bottom
        QStringList expected;
    };
    // One label in slot 5 sits in row 2, column 2: it starts 38.1 mm down, inside the 40 mm
    // margin, but 74.613 mm in, clear of the left one. Two labels from slot 4 fill columns 1 and
    // 2, which end at 70.644 and 141.288 mm, both past the 65.9 mm where a right margin of 150
    // begins. Three labels from slot 30 put one on the first page and two in slots 1 and 2 of the
    // next, so the left column counts.
    const Case cases[] = {
        {"an office printer's 6.35 mm all round",
         avery5160(),
         30,
         {6.35, 6.35, 6.35, 6.35},
         {"The left column lies in the printer's unprintable margin of 6.35 mm.",
          "The right column lies in the printer's unprintable margin of 6.35 mm."}},
        {"a deep top and bottom margin",
         avery5160(),
         30,
         {3, 40, 3, 40},
         {"The top 2 rows lie in the printer's unprintable margin of 40 mm.",
          "The bottom 2 rows lie in the printer's unprintable margin of 40 mm."}},
        {"a margin the labels clear", avery5160(), 30, {3.9, 12.65, 3.9, 12.65}, {}},
        {"only the labels printed count: one label in slot 5",
         avery5160(5),
         1,
         {6.35, 40, 6.35, 30},
         {"The top row lies in the printer's unprintable margin of 40 mm."}},
        {"the skipped slots and the slots after the last label cannot intrude",
         avery5160(4),
         2,
         {6.35, 6.35, 150, 6.35},
         {"The left column lies in the printer's unprintable margin of 6.35 mm.",
          "The 2 right columns lie in the printer's unprintable margin of 150 mm."}},
        {"a later page fills the slots the first page skipped",
         avery5160(30),
         3,
         {6.35, 0, 0, 0},
         {"The left column lies in the printer's unprintable margin of 6.35 mm."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marginWarningTexts(texts(), marginIntrusions(c.geometry, c.labels, c.margins), false),
                  c.expected)
            << c.what;
    }

    // The printer's margin is where it cannot put ink on the page it is sent: a calibration
    // that moves the page left by 0.6 mm takes the left column (3.97 mm in) into a 3.5 mm one.
    EXPECT_TRUE(marginIntrusions(avery5160(), 30, {3.5, 0, 0, 0}).empty());
    // The shifted column starts at 3.369 mm. Without the transform argument, as in the check
    // above, the same 3.5 mm margin reports nothing.
    EXPECT_EQ(marginWarningTexts(
                  texts(),
                  marginIntrusions(avery5160(), 30, {3.5, 0, 0, 0}, calibrationTransform({-0.6, 0, 1, 1})),
                  false),
              QStringList{"The left column lies in the printer's unprintable margin of 3.5 mm."});

    SheetGeometry roll;
    // Page and label are the same size, so a margin above zero on a side reaches into the label.
    // Five labels still give one warning per edge, and the last argument of marginWarningTexts
    // makes it speak of the label's edges instead of rows and columns.
    roll.pageMm = roll.labelMm = QSizeF(62, 29);
    roll.singleLabel = true;
    EXPECT_EQ(marginWarningTexts(texts(), marginIntrusions(roll, 5, {0, 1.5, 0, 1.5}), true),
              QStringList({"The label's top edge lies in the printer's unprintable margin of 1.5 mm.",
                           "The label's bottom edge lies in the printer's unprintable margin of 1.5 mm."}));
    // With nothing printed there is nothing to warn about, however wide the margins are.
    EXPECT_TRUE(marginIntrusions(roll, 0, {2, 2, 2, 2}).empty());
}

TEST(MarginWarnings, ReadInTheUsersLanguageWithItsPlurals)
{
    // An intrusion holds the edge, the printer's margin in millimetres and how many rows or
    // columns it reaches; that count selects the plural form.
    const std::vector<MarginIntrusion> one{{MarginIntrusion::Edge::Top, 4.2, 1}};
    const std::vector<MarginIntrusion> two{{MarginIntrusion::Edge::Bottom, 4.2, 2}};
    const std::vector<MarginIntrusion> five{{MarginIntrusion::Edge::Left, 6.35, 5}};
    struct Case {
        const char* locale;
        const std::vector<MarginIntrusion>& intrusions;
        const char* expected;
    };
    // Russian needs separate forms for 1, 2 and 5, hence three cases, while Japanese uses one form
    // for any count. The number keeps its decimal point in each language, even where a comma is
    // customary.
    const Case cases[] = {
        {"de", one, "Die oberste Reihe liegt im nicht bedruckbaren Rand des Druckers von 4.2 mm."},
        {"de", two, "Die untersten 2 Reihen liegen im nicht bedruckbaren Rand des Druckers von 4.2 mm."},
        {"ru", one, "Верхний ряд попадает в непечатаемое поле принтера шириной 4.2 мм."},
        {"ru", two, "2 нижних ряда попадают в непечатаемое поле принтера шириной 4.2 мм."},
        {"ru", five, "5 левых столбцов попадают в непечатаемое поле принтера шириной 6.35 мм."},
        {"pl", five, "5 lewych kolumn leży na niedrukowalnym marginesie drukarki o szerokości 6.35 mm."},
        {"ja", two, "下端の 2 行がプリンターの印刷できない余白（4.2 mm）にかかっています。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marginWarningTexts(texts(c.locale), c.intrusions, false),
                  QStringList{QString::fromUtf8(c.expected)})
            << c.locale;
    }
}

TEST(PrintJobName, NamesTheDesignAndCountsTheLabels)
{
    EXPECT_EQ(printJobName(texts(), "Standard Address Label", 40),
              QStringLiteral("Tagsmith – Standard Address Label – 40 labels"));
    EXPECT_EQ(printJobName(texts(), "Price Tag", 1), QStringLiteral("Tagsmith – Price Tag – 1 label"));
    // In Russian, 22 takes the same form as 2, because the last digit decides outside the teens; a
    // simple one-or-many choice would fail here.
    EXPECT_EQ(printJobName(texts("ru"), "Ценник", 22), QStringLiteral("Tagsmith – Ценник – 22 этикетки"));
}

TEST(PrintTexts, RefusalAndSummaryGiveTheirNumbersAsPrinted)
{
    // Whole millimetres appear without decimals, 62 rather than 62.0, and German text keeps the
    // point in 215.9.
    EXPECT_EQ(paperRefusedText(texts(), "a4only", {62, 29}),
              QStringLiteral("The printer 'a4only' does not accept 62 × 29 mm paper"));
    EXPECT_EQ(paperRefusedText(texts("de"), "a4only", {215.9, 279.4}),
              QStringLiteral("Der Drucker „a4only“ nimmt kein Papier im Format 215.9 × 279.4 mm an"));
    // The calibration's values come in the order offset X, offset Y, scale X, scale Y.
    EXPECT_EQ(calibrationSummaryText(texts(), {1.5, -2, 1.01, 0.99}),
              QStringLiteral("Offset X 1.5 mm, Y -2 mm; scale X 1.01, Y 0.99"));
}

} // namespace
