/*
 * Checks the sheet preview from its pixels: which slots carry ink, how zoom and page moves behave,
 * and whether a page matches the exported PDF. Changes made to the document, the session or the
 * buttons are drawn later from the event loop, so a test calls waitForPage before it reads
 * shownPage, while zoom state, page number and captions are read at once. Slot helpers turn sheet
 * geometry in millimetres into image pixels and judge a slot by its darkest pixel. The last test
 * sends the same document through the PDF export and pdftoppm, then compares the two images slot
 * by slot.
 */
#include "export/pdf_export.h"
#include "export/sheet_page_painter.h"
#include "sheet_fixture.h"
#include "ui/preview/page_navigator.h"
#include "ui/preview/sheet_preview.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <tuple>

namespace tagsmith::ui::testing {
namespace {

class SheetPreviewTest : public SheetFixture {
protected:
    // The preview is built as a child before window.show(), so it is shown along with its parent;
    // a child added to a window already on screen would stay hidden until shown itself.
    SheetPreviewTest() : preview(services(), &window)
    {
        window.resize(1200, 900);
        preview.resize(1200, 900);
        window.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Waits until the preview shows page `page` drawn at its current zoom.
    ::testing::AssertionResult waitForPage(std::int64_t page)
    {
        // Both the page index and the zoom must match, since the image on show can still be the
        // one drawn for an earlier zoom.
        const bool shown = QTest::qWaitFor(
            [&] {
                return preview.shownPageIndex() == page && preview.shownZoom() == preview.zoomState().zoom;
            },
            10000);
        // This wait runs the event loop, so a draw still queued can replace the page, and the
        // index is then checked once more.
        QTest::qWait(80); // nothing newer under way
        if (shown && preview.shownPageIndex() == page)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "page " << page << " not shown";
    }

    // The slot helpers and the PDF request both take their paper settings from here, so that pixel
    // positions and the printed page rest on the same margins.
    PrintSettings sheet() const { return document.printSettings(MarginMode::Computed); }

    // The slot's rectangle in the shown image's pixels.
    QRectF slotPixels(int slotNumber, double insetMm = 0) const
    {
        // Slot numbers start at 1 and run along the rows: with 3 columns slot 5 gives 4 / 3 = row
        // 1 and 4 % 3 = column 1, both counted from 0.
        const auto geometry = sheetGeometry(sheet(), document.state().design());
        const QRectF mm =
            geometry.slotRect((slotNumber - 1) / geometry.cols, (slotNumber - 1) % geometry.cols)
                .adjusted(insetMm, insetMm, -insetMm, -insetMm);
        // Image pixels per millimetre, taken from the image's real width, so it holds at whatever
        // zoom or pixel ratio the page was drawn.
        const double scale = preview.shownPage().width() / geometry.pageMm.width();
        return QRectF(mm.topLeft() * scale, mm.size() * scale);
    }

    static int darkest(const QImage& image, const QRectF& area)
    {
        int darkest = 255;
        // toAlignedRect rounds outwards, so pixels only partly inside the area count too. An area
        // wholly outside the image leaves the result at 255, the same as blank paper.
        const QRect r = area.toAlignedRect().intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    }

    bool slotPrinted(int slotNumber) const
    {
        // The 1.5 mm inset keeps outlines and marks on the slot's edge out of the reading, so only
        // the label's own content counts.
        return darkest(preview.shownPage(), slotPixels(slotNumber, 1.5)) < 128;
    }
    // The darkest pixel on the slot's left edge, 1 to 4 mm below its top: a corner mark there
    // is dark, a skipped slot's outline faint.
    int leftEdge(int slotNumber) const
    {
        const QRectF slot = slotPixels(slotNumber);
        // 66.675 is used as the slot's width in millimetres, so this helper holds only for a
        // layout with slots that wide. At 96 pixels per inch a millimetre is about 3.8 pixels and
        // the 0.6 mm strip, centred on the edge, about 2.3.
        const double perMm = slot.width() / 66.675;
        return darkest(preview.shownPage(),
                       QRectF(slot.left() - 0.3 * perMm, slot.top() + perMm, 0.6 * perMm, 3 * perMm));
    }
    bool hasCornerMark(int slotNumber) const { return leftEdge(slotNumber) < 200; }

    // Its Qt parent is the window, which would delete it as a child. As a member of the derived
    // class it is destroyed before anything the base class holds, and so leaves its parent first.
    SheetPreview preview;
};

TEST_F(SheetPreviewTest, StartSlotLeavesTheFirstSlotsBlankAndTheLastPageHoldsTheRest)
{
    document.setCutMarks("corner");
    // Four skipped slots and 40 labels take 44 slots: 26 labels on page 1 and 14 on page 2.
    document.setStartSlot(5);
    ASSERT_EQ(document.pageCount(), 2);
    preview.resetZoom();
    ASSERT_TRUE(waitForPage(0));
    for (int slot = 1; slot <= 30; ++slot) {
        SCOPED_TRACE("page 1 slot " + std::to_string(slot));
        EXPECT_EQ(slotPrinted(slot), slot >= 5);
        EXPECT_EQ(hasCornerMark(slot), slot >= 5);
        // The used positions show as faint outlines, so that label 1 is seen to land in slot 5.
        if (slot < 5) {
            // Three levels of grey are told apart on the edge: below 200 a corner mark, between
            // 200 and 245 the outline of a skipped slot, above 245 bare paper.
            EXPECT_GT(leftEdge(slot), 200);
            EXPECT_LT(leftEdge(slot), 245);
        }
    }

    // Labels 27-40 fill slots 1-14 of page 2.
    QTest::mouseClick(preview.pageNavigator()->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForPage(1));
    for (int slot = 1; slot <= 30; ++slot) {
        SCOPED_TRACE("page 2 slot " + std::to_string(slot));
        EXPECT_EQ(slotPrinted(slot), slot <= 14);
        EXPECT_EQ(hasCornerMark(slot), slot <= 14);
        if (slot > 14) { // past the last label: nothing, not even an outline
            EXPECT_GT(leftEdge(slot), 245);
        }
    }
}

TEST_F(SheetPreviewTest, CaptionNamesThePaperAndTheGrid)
{
    EXPECT_EQ(preview.caption(), QStringLiteral("Letter Sheet Preview (10 x 3 layout)"));
    locale.setLocale(QStringLiteral("de"));
    EXPECT_EQ(preview.caption(), QStringLiteral("Letter Bogenvorschau (10 x 3 Raster)"));
    EXPECT_EQ(preview.zoomInButton()->toolTip(), QStringLiteral("Vergr\u00f6\u00dfern"));
}

TEST_F(SheetPreviewTest, FitZoomFollowsTheWindowAndTheZoomBarStopsAtItsLimits)
{
    const QSizeF letterMm(215.9, 279.4);
    EXPECT_TRUE(preview.zoomState().fitMode);
    EXPECT_DOUBLE_EQ(preview.zoomState().zoom,
                     previewFitZoom(QSizeF(preview.fitContainer()), letterMm, preview.screenPixelsPerMm()));
    EXPECT_LE(preview.zoomState().zoom, 1);
    const double before = preview.zoomState().zoom;
    // No events are processed between the resize and the checks, so the fit zoom has to be up to
    // date when resize returns.
    window.resize(900, 600);
    preview.resize(900, 600);
    EXPECT_LT(preview.zoomState().zoom, before);
    EXPECT_DOUBLE_EQ(preview.zoomState().zoom,
                     previewFitZoom(QSizeF(preview.fitContainer()), letterMm, preview.screenPixelsPerMm()));

    // More clicks than needed: at a factor of 1.2 a step, 13 lead from 100% down to 10%, and 22
    // from there up to 500%. The surplus shows that the zoom stops at its limits.
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(preview.zoomOutButton(), Qt::LeftButton);
    EXPECT_EQ(preview.zoomText(), QStringLiteral("10%"));
    EXPECT_FALSE(preview.zoomOutButton()->isEnabled());
    EXPECT_FALSE(preview.zoomState().fitMode);
    for (int i = 0; i < 25; ++i)
        QTest::mouseClick(preview.zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(preview.zoomText(), QStringLiteral("500%"));
    EXPECT_FALSE(preview.zoomInButton()->isEnabled());
    QTest::mouseClick(preview.actualSizeButton(), Qt::LeftButton);
    EXPECT_EQ(preview.zoomText(), QStringLiteral("100%"));
    QTest::mouseClick(preview.fitButton(), Qt::LeftButton);
    EXPECT_TRUE(preview.zoomState().fitMode);
    EXPECT_DOUBLE_EQ(preview.zoomState().zoom,
                     previewFitZoom(QSizeF(preview.fitContainer()), letterMm, preview.screenPixelsPerMm()));

    // The page is drawn at the zoom on screen, backed at the pixel ratio.
    ASSERT_TRUE(waitForPage(0));
    EXPECT_NEAR(preview.shownPage().width(),
                letterMm.width() * preview.screenPixelsPerMm() * preview.zoomState().zoom, 1);
}

TEST_F(SheetPreviewTest, OneHundredPercentIsTheTrueSizeAndCtrlWheelZoomsAboutThePointer)
{
    // 100 % on a screen of Qt's logical dots per inch: 215.9 mm is 8.5 inches of pixels.
    QTest::mouseClick(preview.actualSizeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForPage(0));
    // The device-independent size takes the pixel ratio out: at 96 dots per inch 8.5 inches are
    // 816 pixels on any screen.
    EXPECT_NEAR(preview.shownPage().deviceIndependentSize().width(), 8.5 * preview.logicalDpiX(), 1);
    EXPECT_TRUE(preview.actualSizeButton()->toolTip().contains(QStringLiteral("100 %")));

    // Ctrl and the wheel: one notch one step, the point under the pointer kept in place (in
    // a view small enough to scroll both ways).
    window.resize(700, 600);
    preview.resize(700, 600);
    // Lets pending layout work finish, so that the scroll bar ranges and the viewport size read
    // below belong to the new window size.
    QApplication::processEvents();
    auto* scroll = preview.findChild<QScrollArea*>();
    ASSERT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    QWidget* viewport = scroll->viewport();
    // A third of the way in and not the middle, so that zooming about the centre of the view would
    // move the point and fail.
    const QPoint at(viewport->width() / 3, viewport->height() / 3);
    // The position under the pointer, scaled back to 100%. With the pointer at 200 and no
    // scrolling it is 200; after a zoom to 120% the bar must stand at 40, as (40 + 200) / 1.2 is
    // 200 again.
    const auto pointUnder = [&] {
        return QPointF(scroll->horizontalScrollBar()->value() + at.x(),
                       scroll->verticalScrollBar()->value() + at.y()) /
               preview.zoomState().zoom;
    };
    const QPointF before = pointUnder();
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        // An angle delta of 120 is one notch of a common wheel. sendEvent delivers the event
        // before it returns, so the zoom can be read straight after.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(preview.zoomText(), QStringLiteral("120%"));
    EXPECT_FALSE(preview.zoomState().fitMode);
    // (Within the shadow's margin around the page, which does not grow with the zoom.)
    EXPECT_NEAR(pointUnder().x(), before.x(), 4);
    EXPECT_NEAR(pointUnder().y(), before.y(), 4);
    // Two notches back: 120% / 1.2 / 1.2 is 83.3%, shown as 83%.
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(preview.zoomText(), QStringLiteral("83%"));
    // Without Ctrl the wheel scrolls and leaves the zoom.
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(preview.zoomText(), QStringLiteral("83%"));
}

TEST_F(SheetPreviewTest, NavigatorDisablesAtTheEndsAndThePageFollowsShrinkingRows)
{
    // 30 + 30 + 15 labels. The session counts pages from 0 while the navigator's text counts from
    // 1, so index 2 reads as page 3.
    document.setProducts(labelRows(75)); // 3 pages
    PageNavigator* navigator = preview.pageNavigator();
    EXPECT_TRUE(navigator->isVisible());
    EXPECT_EQ(navigator->pageText(), QStringLiteral("Page 1 / 3"));
    EXPECT_FALSE(navigator->previousButton()->isEnabled());
    EXPECT_TRUE(navigator->nextButton()->isEnabled());

    QTest::mouseClick(navigator->nextButton(), Qt::LeftButton);
    QTest::mouseClick(navigator->nextButton(), Qt::LeftButton);
    EXPECT_EQ(session.previewPage(), 2);
    EXPECT_EQ(navigator->pageText(), QStringLiteral("Page 3 / 3"));
    EXPECT_FALSE(navigator->nextButton()->isEnabled());
    EXPECT_TRUE(navigator->previousButton()->isEnabled());
    ASSERT_TRUE(waitForPage(2));

    // From the keyboard.
    preview.setFocus();
    QTest::keyClick(&preview, Qt::Key_PageUp);
    EXPECT_EQ(session.previewPage(), 1);

    // 40 rows take two pages: the page moves back to the last one.
    QTest::mouseClick(navigator->nextButton(), Qt::LeftButton);
    // The click before this returned to the third page, which no longer exists with 40 rows. With
    // 10 rows a single page is left and the navigator hides.
    document.setProducts(labelRows(40));
    EXPECT_EQ(session.previewPage(), 1);
    EXPECT_EQ(navigator->pageText(), QStringLiteral("Page 2 / 2"));
    ASSERT_TRUE(waitForPage(1));
    document.setProducts(labelRows(10));
    EXPECT_EQ(session.previewPage(), 0);
    EXPECT_FALSE(navigator->isVisible());
}

TEST_F(SheetPreviewTest, BurstOfChangesDrawsOnceAndKeepsTheLastPageMeanwhile)
{
    // The first draw has to be over before the spy starts, or its signal would be counted with the
    // burst.
    ASSERT_TRUE(waitForPage(0));
    const QImage before = preview.shownPage();
    QSignalSpy shown(&preview, &SheetPreview::pageShown);
    for (int slot = 1; slot <= 10; ++slot) {
        document.setStartSlot(slot);
        EXPECT_FALSE(preview.shownPage().isNull());
        // Runs the event loop between changes, giving a draw the chance to start early; ten calls
        // in a row without it would prove little.
        QTest::qWait(5);
    }
    // wait() notices only a signal sent after it is called, so a page drawn during the loop does
    // not satisfy it.
    ASSERT_TRUE(shown.wait(5000));
    // Leaves time for a second, unwanted draw to arrive before the count is checked.
    QTest::qWait(200);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_NE(preview.shownPage(), before);
}

// The preview draws what the PDF prints: the same page rasterised by poppler at the same
// size differs only by anti-aliasing.
TEST_F(SheetPreviewTest, PageMatchesThePdfRasterisedByPoppler)
{
    document.setStartSlot(5);
    preview.resetZoom();
    // Three steps of 1.2 from 100% make 1.728, and 96 x 1.728 is about 166. The finer image makes
    // a shift of one pixel a smaller distance on paper.
    for (int i = 0; i < 3; ++i)
        preview.zoomIn(); // about 166 pixels per inch
    QTest::mouseClick(preview.pageNavigator()->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForPage(1));
    // One byte per pixel, so that a scan line can be indexed directly by x in the comparisons
    // below.
    const QImage shown = preview.shownPage().convertToFormat(QImage::Format_Grayscale8);

    PdfExportRequest request;
    // The start slot has to reach the PDF through this list and these options, as nothing else is
    // handed to the export.
    request.products = document.printList();
    request.options.customTemplate = document.state().design();
    request.options.paper = sheet();
    const auto pdf = generatePriceTagPDF(request);
    ASSERT_TRUE(pdf.ok());
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("run.pdf"));
    {
        // The block closes the file, and so flushes it, before pdftoppm reads it.
        QFile file(pdfPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf->bytes);
    }
    QProcess poppler;
    // Page 2 here is the preview's index 1. With -singlefile the output name gets no page number,
    // hence page.png, and the two scale options force the preview's exact pixel size.
    poppler.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                   QStringLiteral("2"), QStringLiteral("-singlefile"), QStringLiteral("-scale-to-x"),
                   QString::number(shown.width()), QStringLiteral("-scale-to-y"),
                   QString::number(shown.height()), pdfPath, dir.filePath(QStringLiteral("page"))});
    // Also false when the program could not be started, so the test fails where pdftoppm is not
    // installed.
    ASSERT_TRUE(poppler.waitForFinished(30000));
    ASSERT_EQ(poppler.exitCode(), 0) << poppler.readAllStandardError().toStdString();
    const QImage printed =
        QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_Grayscale8);
    // The loops below index both images with the size of the first, so unequal sizes must stop the
    // test here.
    ASSERT_EQ(printed.size(), shown.size());

    // Dark pixels per slot and their centre: a label shifted by a pixel moves its centre.
    const auto geometry = sheetGeometry(sheet(), document.state().design());
    const double scale = shown.width() / geometry.pageMm.width();
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const uchar* a = shown.constScanLine(y);
        const uchar* b = printed.constScanLine(y);
        for (int x = 0; x < shown.width(); ++x)
            differing += std::abs(int(a[x]) - int(b[x])) > 96;
    }
    // Half a percent of the page: about 12,900 of 2.6 million pixels at 166 per inch. Softer
    // differences, up to 96 grey levels, are not counted.
    EXPECT_LT(differing, shown.width() * shown.height() / 200) << differing << " pixels differ";
    for (int slot = 0; slot < 30; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot + 1));
        // Slots count from 0 here, on a grid of 3 columns; the last label is in slot 13, row 4,
        // column 1. The 0.5 mm inset keeps ink on the shared edges from counting for a neighbour.
        const QRectF mm = geometry.slotRect(slot / 3, slot % 3).adjusted(0.5, 0.5, -0.5, -0.5);
        const QRect area = QRectF(mm.topLeft() * scale, mm.size() * scale).toAlignedRect();
        const auto centre = [&](const QImage& image) {
            double sx = 0, sy = 0, n = 0;
            // The scan lines are read without a bounds check, which relies on each slot lying
            // inside the page.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (image.constScanLine(y)[x] < 128) {
                        sx += x;
                        sy += y;
                        ++n;
                    }
            // A slot without dark pixels yields zeros and not a division by zero; the count tells
            // it apart from a real centre.
            return std::tuple{n, n > 0 ? sx / n : 0.0, n > 0 ? sy / n : 0.0};
        };
        const auto [n1, x1, y1] = centre(shown);
        const auto [n2, x2, y2] = centre(printed);
        EXPECT_EQ(n1 > 0, slot < 14);
        EXPECT_EQ(n2 > 0, slot < 14);
        // Centres are compared only where both images have ink, as the zeros of an empty slot are
        // no position. The amount of ink may differ by a tenth: 2000 dark pixels in the PDF allow
        // 1800 to 2200 in the preview.
        if (n1 > 0 && n2 > 0) {
            EXPECT_NEAR(x1, x2, 1.0);
            EXPECT_NEAR(y1, y2, 1.0);
            EXPECT_NEAR(n1, n2, 0.1 * n2);
        }
    }
}

} // namespace
} // namespace tagsmith::ui::testing
