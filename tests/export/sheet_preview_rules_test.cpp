#include "export/export_recording.h"
#include "export/sheet_page_painter.h"
#include "export/sheet_preview_zoom.h"
#include "export_fixtures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

const Json kLetter = {{"size", "Letter"}, {"width", 215.9}, {"height", 279.4}};

TEST(SheetPreviewZoom, FitsThePageWithPaddingAndNeverEnlarges)
{
    const QSizeF letter(215.9, 279.4);
    // At 100 % a Letter page is as large as on paper: 816 x 1056 px on a 96 dpi screen, so
    // in 400 x 500 px it fits at min(380 / 816, 480 / 1056).
    const double screen = 96 / 25.4;
    EXPECT_NEAR(previewFitZoom({400, 500}, letter, screen), 480 / 1056.0, 1e-4);
    EXPECT_EQ(previewZoomPercent(previewFitZoom({400, 500}, letter, screen)), QStringLiteral("45%"));
    // A screen of 72 dpi shows a point as a pixel: 612.0009 x 792.0012 px.
    EXPECT_NEAR(previewFitZoom({400, 500}, letter, 72 / 25.4), 480 / 792.0012, 1e-4);
    EXPECT_EQ(previewFitZoom({4000, 5000}, letter, screen), 1);
    EXPECT_EQ(previewFitZoom({0, 500}, letter, screen), 1);
    EXPECT_EQ(previewFitZoom({15, 500}, letter, screen), 1);
}

TEST(SheetPreviewZoom, StepsStopAtTenAndFiveHundredPercent)
{
    // Thirty steps are more than either direction needs, so the loops also show that further steps
    // at the limit change nothing. The exact comparison holds only if the last step lands on the
    // limit itself. Stepping by hand also switches fit mode off.
    SheetPreviewZoom zoom{0.6, true};
    for (int i = 0; i < 30; ++i)
        zoom = previewZoomedOut(zoom);
    EXPECT_EQ(zoom.zoom, kPreviewMinZoom);
    EXPECT_FALSE(zoom.fitMode);
    for (int i = 0; i < 30; ++i)
        zoom = previewZoomedIn(zoom);
    EXPECT_EQ(zoom.zoom, kPreviewMaxZoom);
    EXPECT_EQ(previewZoomPercent(previewZoomReset().zoom), QStringLiteral("100%"));
}

TEST(SheetPreviewZoom, Caption)
{
    EXPECT_EQ(sheetPreviewCaption(QStringLiteral("Letter"), 10, 3, QStringLiteral("Sheet Preview"),
                                  QStringLiteral("layout")),
              QStringLiteral("Letter Sheet Preview (10 x 3 layout)"));
}

TEST(SheetGeometry, SlotsSingleLabelPaperAndDefaults)
{
    const auto design = test::nameDesign(66.675, 25.4);
    const auto sheet = test::sheetFor(design, kLetter, 10, 3, 5);
    const auto g = sheetGeometry(sheet, design);
    EXPECT_EQ(g.slotsPerPage(), 30);
    EXPECT_EQ(g.pageCount(40), 2);
    EXPECT_EQ(g.startSlot, 5);
    EXPECT_NEAR(g.slotRect(1, 2).x(), sheet.marginLeft + 2 * (66.675 + sheet.gapX), 1e-9);
    EXPECT_NEAR(g.slotRect(1, 2).y(), sheet.marginTop + 25.4 + sheet.gapY, 1e-9);

    PrintSettings roll;
    roll.size = "custom";
    roll.width = roll.tagWidth = 57;
    roll.height = roll.tagHeight = 32;
    const auto single = sheetGeometry(roll, design);
    EXPECT_TRUE(single.singleLabel);
    EXPECT_EQ(single.pageMm, QSizeF(57, 32));
    EXPECT_EQ(single.pageCount(3), 3);

    const auto blank = sheetGeometry(PrintSettings{}, Template(Json{{"id", "x"}}));
    EXPECT_EQ(blank.pageMm, QSizeF(210, 297));
    EXPECT_EQ(blank.labelMm, QSizeF(60, 40));

    auto round = sheet;
    round.shape = "round";
    EXPECT_TRUE(sheetGeometry(round, design).slotShape.round);
    round.foldable = true; // tent cards are cut as rectangles
    EXPECT_FALSE(sheetGeometry(round, design).slotShape.round);
    EXPECT_TRUE(sheetGeometry(round, design).tentCards);
}

TEST(SheetPagePainter, StopsBeforeTheNextSlotWhenCancelled)
{
    const auto design = test::nameDesign(66.675, 25.4);
    const auto rows = test::namedRows(30);
    const auto content =
        makeSheetPageContent(design, rows, test::sheetFor(design, kLetter, 10, 3), CutLineStyle::Corner);
    int labels = 0;
    QImage image(200, 260, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_FALSE(paintSheetPage(
        painter, content, 0, [&] { return labels == 4; }, [&] { ++labels; }));
    EXPECT_EQ(labels, 4);
    EXPECT_TRUE(renderSheetPageImage(content, 0, kScreenPointsPerMm, 1, [] { return true; }).isNull());
    const QImage page = renderSheetPageImage(content, 0, 0.5 * kScreenPointsPerMm, 2);
    EXPECT_EQ(page.devicePixelRatio(), 2);
    EXPECT_NEAR(page.width(), 215.9 * kScreenPointsPerMm, 1);
}

// A white label background is left out on a white page, but kept where it hides part of the
// label before: labels pushed over each other by a negative gap, or a design drawing past
// its edge. Looked at 2.5 mm inside the second label's left edge.
TEST(SheetPagePainter, BackgroundsHideWhatTheLabelBeforeDrewUnderThem)
{
    const auto blackBar = [](double x, double w, double borderPx = 0) {
        return Json::array({{{"id", "bar"},
                             {"type", "shape"},
                             {"x", x},
                             {"y", 0},
                             {"w", w},
                             {"h", 1},
                             {"style", {{"backgroundColor", "#000000"}, {"borderWidth", borderPx}}}}});
    };
    struct Case {
        const char* background;
        double gapX;
        Json bar; // of a 60 mm wide label
        QRgb seen;
    };
    const Case cases[] = {
        // The first label's last 15 mm lie under the second.
        {"#ffffff", -10, blackBar(0.75, 0.25), qRgb(255, 255, 255)},
        {"#ff0000", -10, blackBar(0.75, 0.25), qRgb(255, 0, 0)},
        // Side by side: only a colour is drawn.
        {"#ff0000", 0, blackBar(0.75, 0.25), qRgb(255, 0, 0)},
        // A bar 6 mm past the edge, and one whose 8 mm stroke reaches 4 mm past it.
        {"#ffffff", 0, blackBar(0.9, 0.2), qRgb(255, 255, 255)},
        {"#ffffff", 0, blackBar(0.9, 0.1, 30), qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.background) + " gap " + std::to_string(c.gapX) + " bar " + c.bar.dump());
        Json record = test::nameDesign(60, 30, c.bar).json();
        record["background"]["color"] = c.background;
        const Template design(record);
        const auto rows = test::namedRows(2);
        const auto sheet = test::sheetFor(design, kLetter, 1, 2, 1, {{"gapX", c.gapX}, {"gapY", 0}});
        const auto content = makeSheetPageContent(design, rows, sheet, CutLineStyle::None);
        const QImage page = renderSheetPageImage(content, 0, kScreenPointsPerMm, 1);
        const QPointF underBar = content.geometry.slotRect(0, 1).topLeft() + QPointF(2.5, 15);
        EXPECT_EQ(page.pixel((underBar * kScreenPointsPerMm).toPoint()), c.seen);
    }
}

TEST(SavedExport, NoticeActionFollowsWhatTheSaveStepReturned)
{
    const QString name = QStringLiteral("Tagwright_x_20260314_0905.pdf");
    // Neither a missing value nor an empty string offers an action. The bare file name leads to
    // opening the file, and a full path ending in that name leads to showing it in its folder.
    EXPECT_EQ(savedExportAction(std::nullopt, name), SavedExportAction::None);
    EXPECT_EQ(savedExportAction(QString(), name), SavedExportAction::None);
    EXPECT_EQ(savedExportAction(name, name), SavedExportAction::OpenFile);
    EXPECT_EQ(savedExportAction(QStringLiteral("/home/a/") + name, name),
              SavedExportAction::RevealInFileManager);
}

} // namespace
} // namespace tagsmith
