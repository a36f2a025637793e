/*
 * Sends synthetic mouse events to a real LabelView and checks what they do to the design, the
 * selection and the undo history. The label face is 240 x 160 px, so a pixel offset divided by
 * those sizes gives the change as a fraction of the label. dragBy presses and moves, which lets a
 * test look at the state in mid-drag before it releases the button itself. The last test compares
 * the view's pixels with an image painted directly by paintLabel.
 */
#include "ui/canvas/canvas_fixture.h"

#include "catalog/template_catalog.h"
#include "render/label_painter.h"

#include <QPainter>

namespace tagsmith::ui::testing {
namespace {

using CanvasMouse = CanvasFixture;

// Moves the pointer in several steps, as a hand does.
void dragBy(LabelView* view, QPoint from, QPoint by, int steps = 5)
{
    // The button is still down on return, so the caller has to send the release.
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // Multiplying before dividing makes the last step land exactly on from + by. For -71 in five
    // steps, -71 / 5 rounds to -14 and would end at -70, while -71 * 5 / 5 gives -71.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(view, from + by * i / steps);
}

TEST_F(CanvasMouse, DragSnapsTheLeftEdgeToTheCentreInOneUndoStep)
{
    const std::size_t before = undoSteps();
    const QPoint start = centreOf("a");
    // 95 px on a 240 px face: the left edge lands at 0.4958, within 5 px of the centre line.
    dragBy(view, start, QPoint(95, 0));
    EXPECT_EQ(view->guides(), (std::vector<SnapGuide>{{GuideDirection::Vertical, 0.5}}));
    EXPECT_NEAR(find("a").x(), 0.5, 1e-9);
    QTest::mouseRelease(view, Qt::LeftButton, {}, start + QPoint(95, 0));
    EXPECT_TRUE(view->guides().empty());
    EXPECT_NEAR(find("a").x(), 0.5, 1e-9);
    EXPECT_NEAR(find("a").y(), 0.1, 1e-9);
    // Five moves and a release count as one step, so the single Ctrl+Z below brings x back to 0.1.
    EXPECT_EQ(undoSteps(), before + 1);

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(find("a").x(), 0.1, 1e-9);
}

TEST_F(CanvasMouse, DragSnapsToAnotherElementsEdge)
{
    const QPoint start = centreOf("b");
    // b's left edge (0.6) moves 71 px left to 0.304: a's right edge is at 0.3.
    dragBy(view, start, QPoint(-71, 0));
    // Stops the test on a wrong count, because the next lines index guides()[0].
    ASSERT_EQ(view->guides().size(), 1u);
    EXPECT_EQ(view->guides()[0].direction, GuideDirection::Vertical);
    EXPECT_NEAR(view->guides()[0].position, 0.3, 1e-12); // a's right edge
    QTest::mouseRelease(view, Qt::LeftButton, {}, start + QPoint(-71, 0));
    EXPECT_NEAR(find("b").x(), 0.3, 1e-9);
    EXPECT_TRUE(view->guides().empty());
}

TEST_F(CanvasMouse, DragStopsAtTheLabelEdges)
{
    const QPoint start = centreOf("a");
    // 600 px is 2.5 label widths and 400 px is 2.5 heights. With a size of 0.2, the largest
    // position that keeps a inside is 1 - 0.2 = 0.8.
    dragBy(view, start, QPoint(600, 400));
    QTest::mouseRelease(view, Qt::LeftButton, {}, start + QPoint(600, 400));
    EXPECT_NEAR(find("a").x(), 0.8, 1e-9);
    EXPECT_NEAR(find("a").y(), 0.8, 1e-9);
    // Read again because a has moved: its old centre no longer lies on it.
    const QPoint back = centreOf("a");
    dragBy(view, back, QPoint(-900, -900));
    QTest::mouseRelease(view, Qt::LeftButton, {}, back + QPoint(-900, -900));
    EXPECT_EQ(find("a").x(), 0);
    EXPECT_EQ(find("a").y(), 0);
}

TEST_F(CanvasMouse, ClickWithoutMovementOnlySelects)
{
    const std::string fingerprint = design().fingerprint();
    const std::size_t before = undoSteps();
    QTest::mouseClick(view, Qt::LeftButton, {}, centreOf("b"));
    EXPECT_EQ(selected(), "b");
    EXPECT_EQ(design().fingerprint(), fingerprint);
    EXPECT_EQ(undoSteps(), before);
    // The empty label clears the selection.
    QTest::mouseClick(view, Qt::LeftButton, {}, at(0.95, 0.05));
    EXPECT_FALSE(selected());
}

TEST_F(CanvasMouse, ResizeStopsAtOnePercentInOneUndoStep)
{
    select("a");
    const std::size_t before = undoSteps();
    const QPoint handle = view->resizeHandleRect().center().toPoint();
    // 24 of 240 px and 16 of 160 px are both 0.1, so each side grows from 0.2 to 0.3.
    dragBy(view, handle, QPoint(24, 16));
    EXPECT_NEAR(find("a").w(), 0.3, 1e-9);
    EXPECT_NEAR(find("a").h(), 0.3, 1e-9);
    // Continues the same press. The offset counts from where the handle was first taken, and 0.2 -
    // 500 / 240 would be negative without the lower limit.
    QTest::mouseMove(view, handle + QPoint(-500, -500));
    QTest::mouseRelease(view, Qt::LeftButton, {}, handle + QPoint(-500, -500));
    EXPECT_EQ(find("a").w(), kMinElementFraction);
    EXPECT_EQ(find("a").h(), kMinElementFraction);
    EXPECT_NEAR(find("a").x(), 0.1, 1e-9);
    EXPECT_EQ(undoSteps(), before + 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(find("a").w(), 0.2, 1e-9);
}

TEST_F(CanvasMouse, DeleteButtonRemovesTheSelection)
{
    select("b");
    QTest::mouseClick(view, Qt::LeftButton, {}, view->deleteButtonRect().center().toPoint());
    EXPECT_FALSE(elementIndex(design(), "b"));
    EXPECT_FALSE(selected());
}

// What the canvas shows of the label is what the painter draws for print, pixel for pixel;
// only the dot grid lies above it here (nothing is selected). Turned and mirrored elements
// too: the canvas draws them through the same painter.
TEST_F(CanvasMouse, LabelAreaMatchesThePainter)
{
    Json code128 = element("code", 0.05, 0.3, 0.5, 0.25);
    code128["type"] = "barcode";
    code128["staticText"] = "TS-1001";
    code128["rotation"] = 90;
    Json qr = element("qr", 0.6, 0.1, 0.3, 0.45);
    qr["type"] = "qrcode";
    qr["staticText"] = "https://example.com/a";
    qr["rotation"] = 180;
    Json text = element("text", 0.2, 0.65, 0.6, 0.25);
    text["staticText"] = "Turned thirty degrees";
    text["rotation"] = 30;
    Json arrow = element("arrow", 0.6, 0.7, 0.3, 0.2);
    arrow["type"] = "shape";
    arrow["shapeKind"] = "arrow";
    arrow["style"] = Json{{"backgroundColor", "#22512e"}, {"borderWidth", 1}};
    arrow["rotation"] = 270;
    arrow["flipHorizontal"] = true;
    const Template turned(Json{{"id", "turned"},
                               {"width", 60},
                               {"height", 40},
                               {"elements", Json::array({code128, qr, text, arrow})}});
    for (const Template& shown : {startTemplate(), turned}) {
        SCOPED_TRACE(shown.id());
        document.setTemplate(shown, kFoldIntoLastStep);
        QTest::qWait(80); // the fit after a size change
        showAtFourPixelsPerMm();
        const QImage screen = view->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRect label = view->labelRect();

        const QSizeF mm = labelSizeFor(design());
        // The small subtraction keeps rounding noise from adding a pixel: 60 mm * 4 arriving as
        // 240.0000001 would otherwise be rounded up to 241.
        QImage reference(QSize(int(std::ceil(mm.width() * 4 - 1e-6)), int(std::ceil(mm.height() * 4 - 1e-6))),
                         QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(reference.size(), label.size());
        reference.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image's pixels are read.
            QPainter painter(&reference);
            painter.scale(4, 4);
            LabelPaintOptions options;
            options.paper = document.state().sheetLayout().paper;
            options.fieldPlaceholders = true;
            paintLabel(painter, design(), canvasRow(document.state().products(), std::nullopt), options);
        }
        int compared = 0, differing = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x) {
                if (x % LabelView::kGridStep == LabelView::kGridDot &&
                    y % LabelView::kGridStep == LabelView::kGridDot)
                    continue; // a grid dot
                const QRgb want = reference.pixel(x, y);
                // The reference started out transparent, so anything less than opaque was left
                // uncovered or covered in part, as on a smoothed edge.
                if (qAlpha(want) != 255)
                    continue; // the window shows through
                ++compared;
                if (screen.pixel(label.x() + x, label.y() + y) != want)
                    ++differing;
            }
        // Guards against passing with nearly everything skipped: of 240 x 160 = 38400 pixels, more
        // than 19200 must have been compared.
        EXPECT_GT(compared, reference.width() * reference.height() / 2);
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
} // namespace tagsmith::ui::testing
