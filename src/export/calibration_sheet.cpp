/*
 * Lays out and draws a test page with crosshairs, rulers, a square and ladders of fine lines at
 * the four edges, for measuring how a printer places and scales things. calibrationSheetFor works
 * out the geometry from the paper size and leaves a shape null where it does not fit;
 * paintCalibrationSheet draws whatever is there. Coordinates are millimetres from the top left
 * corner, so the painter must already be scaled to millimetres. The PDF writer runs the same
 * painting on a single page.
 */
#include "export/calibration_sheet.h"

#include "export/pdf_export.h"
#include "render/label_fonts.h"
#include "render/label_painter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tagsmith {

namespace {

constexpr double kCornerInsetMm = 20;
constexpr double kRulerMm = 100;
constexpr double kSquareMm = 50;
constexpr double kLineWidthMm = 0.1;
constexpr double kRungWidthMm = 0.08;
constexpr double kPointsPerMm = 72.0 / 25.4;

double floorTo(double value, double step)
{
    // The small addition keeps a quotient that rounding left just under a whole number from
    // dropping a full step. floorTo(29.6, 0.5) is 29.5.
    return std::floor(value / step + 1e-9) * step;
}

// Text of `points` in a box given in millimetres, drawn in text units as the label painter
// draws it (a font's size in millimetres would round to whole units of the device).
void drawSheetText(QPainter& painter, const QRectF& boxMm, int flags, const QString& text, double points,
                   bool bold = false)
{
    const QTransform mm = painter.transform();
    painter.setFont(labelFont("Arial", points / kPointsPerMm, bold));
    // The scale is applied before the millimetre transform, so text units become millimetres first
    // and device units after. The saved transform has to be put back, or everything drawn later
    // would shrink.
    painter.setTransform(QTransform::fromScale(1 / kTextUnitsPerMm, 1 / kTextUnitsPerMm) * mm);
    painter.drawText(QRectF(boxMm.topLeft() * kTextUnitsPerMm, boxMm.size() * kTextUnitsPerMm), flags, text);
    painter.setTransform(mm);
}

void drawCrosshair(QPainter& painter, QPointF centre, double arm, const QString& name)
{
    painter.drawLine(QLineF(centre.x() - arm, centre.y(), centre.x() + arm, centre.y()));
    painter.drawLine(QLineF(centre.x(), centre.y() - arm, centre.x(), centre.y() + arm));
    // The name sits in the upper right quarter, clear of both lines. Its size follows the arm
    // within limits: an arm of 5 gives 8 points, an arm of 2 would give 3.2 and is raised to 4.
    drawSheetText(painter, QRectF(centre.x() + 0.6, centre.y() - arm, arm, arm - 0.6),
                  Qt::AlignLeft | Qt::AlignBottom, name, std::clamp(arm * 1.6, 4.0, 9.0), true);
}

// Millimetre ticks along a ruler, longer every 5 and numbered every 10.
void drawRuler(QPainter& painter, const QLineF& ruler)
{
    // A null line stands for a ruler that was left out; going on would also divide by a length of
    // zero below.
    if (ruler.isNull())
        return;
    painter.drawLine(ruler);
    // The exact comparison holds because calibrationSheetFor gives both ends of the horizontal
    // ruler the same y.
    const bool horizontal = ruler.dy() == 0;
    // Rulers are laid out in multiples of 10 mm, so rounding only removes floating-point noise and
    // the ticks fall on true millimetres.
    const int length = qRound(ruler.length());
    for (int mm = 0; mm <= length; ++mm) {
        const double tick = mm % 10 == 0 ? 5 : mm % 5 == 0 ? 3.5 : 2;
        const QPointF at = ruler.pointAt(double(mm) / length);
        if (horizontal)
            painter.drawLine(QLineF(at, at + QPointF(0, tick)));
        else
            painter.drawLine(QLineF(at, at + QPointF(tick, 0)));
        if (mm % 10 == 0) {
            const QString number = QString::number(mm);
            if (horizontal)
                drawSheetText(painter, QRectF(at.x() - 5, at.y() + 5.5, 10, 3),
                              Qt::AlignHCenter | Qt::AlignTop, number, 6);
            else
                drawSheetText(painter, QRectF(at.x() + 6, at.y() - 1.5, 10, 3),
                              Qt::AlignLeft | Qt::AlignVCenter, number, 6);
        }
    }
}

// Rungs parallel to an edge at 0.25 mm, 0.5 mm ... from it; every whole millimetre longer and
// numbered. `inward` points from the edge into the page, `along` runs along the edge.
void drawLadder(QPainter& painter, QPointF edgeMiddle, QPointF inward, QPointF along,
                const CalibrationSheet& sheet)
{
    // The rungs use a thinner pen than the rest of the sheet; the normal width is set again at the
    // end for whatever is drawn next.
    QPen pen = painter.pen();
    pen.setWidthF(kRungWidthMm);
    painter.setPen(pen);
    for (int rung = 1; rung <= sheet.ladderRungs; ++rung) {
        // Four rungs make a millimetre, for the longer lines as for the numbers, so both are right
        // only while ladderStepMm is 0.25.
        const bool whole = rung % 4 == 0;
        const double half = whole ? 2.5 : 1.2;
        const QPointF centre = edgeMiddle + inward * (rung * sheet.ladderStepMm);
        painter.drawLine(QLineF(centre - along * half, centre + along * half));
        if (whole) {
            const QPointF label = centre + along * (half + 1.6);
            drawSheetText(painter, QRectF(label.x() - 1.5, label.y() - 1, 3, 2), Qt::AlignCenter,
                          QString::number(rung / 4), 4);
        }
    }
    pen.setWidthF(kLineWidthMm);
    painter.setPen(pen);
}

} // namespace

CalibrationSheet calibrationSheetFor(QSizeF paperMm)
{
    CalibrationSheet sheet;
    sheet.paperMm = paperMm;
    const double w = paperMm.width(), h = paperMm.height();
    const double shorter = std::min(w, h);
    // A fifth of the shorter side, at most 20 mm: paper 210 mm wide gets 20, paper 60 mm wide gets
    // 12.
    const double inset = std::min(kCornerInsetMm, floorTo(shorter * 0.2, 0.5));
    sheet.crosshair1 = QPointF(inset, inset);
    sheet.crosshair2 = QPointF(w - inset, h - inset);
    sheet.crosshairArmMm = std::min(5.0, inset * 0.5);
    sheet.hasTexts = w >= 100 && h >= 140;

    // The square keeps two insets clear on each side. Paper 210 by 297 leaves 130 and gets the
    // full 50; a shorter side of 60 leaves 12 and gets 10. Under 5 mm the square stays empty and
    // is not drawn.
    const double side = std::min(kSquareMm, floorTo(shorter - 4 * inset, 5));
    if (side >= 5)
        sheet.square = QRectF(w / 2 - side / 2, h / 2 - side / 2, side, side);
    // The horizontal ruler under the title, the vertical one at the left between the corner
    // crosshair's column and the square.
    const double across = std::min(kRulerMm, floorTo(w - 2 * inset - 10, 10));
    // Rounded down to whole tens, so a ruler ends on a numbered tick. A height of 297 with an
    // inset of 20 leaves 247, which is capped at 100.
    const double down = std::min(kRulerMm, floorTo(h - 2 * inset - 10, 10));
    // Rulers depend on hasTexts as well as on their own length, so small paper has neither.
    if (sheet.hasTexts && across >= 10)
        sheet.horizontalRuler = QLineF(w / 2 - across / 2, inset + 25, w / 2 + across / 2, inset + 25);
    if (sheet.hasTexts && down >= 10)
        sheet.verticalRuler = QLineF(inset + 20, h / 2 - down / 2, inset + 20, h / 2 + down / 2);
    // At 0.25 mm a rung, 20 rungs reach 5 mm into the page and 8 reach 2 mm.
    sheet.ladderRungs = shorter >= 60 ? 20 : 8;
    return sheet;
}

void paintCalibrationSheet(QPainter& painter, const CalibrationSheet& sheet,
                           const CalibrationSheetTexts& texts)
{
    // Comes before any text is drawn, since drawSheetText asks for a label font.
    registerLabelFonts();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Flat caps end each line exactly at its end point; Qt's default square cap would add half the
    // pen width at both ends and falsify the measured lengths.
    painter.setPen(QPen(Qt::black, kLineWidthMm, Qt::SolidLine, Qt::FlatCap));
    const double w = sheet.paperMm.width(), h = sheet.paperMm.height();

    drawCrosshair(painter, sheet.crosshair1, sheet.crosshairArmMm, QStringLiteral("1"));
    drawCrosshair(painter, sheet.crosshair2, sheet.crosshairArmMm, QStringLiteral("2"));
    drawRuler(painter, sheet.horizontalRuler);
    drawRuler(painter, sheet.verticalRuler);
    if (!sheet.square.isEmpty())
        painter.drawRect(sheet.square);
    // The inward vector sets the side to count from: the top ladder's first rung lies at y = 0.25,
    // the bottom one's at h - 0.25.
    drawLadder(painter, QPointF(w / 2, 0), QPointF(0, 1), QPointF(1, 0), sheet);
    drawLadder(painter, QPointF(w / 2, h), QPointF(0, -1), QPointF(1, 0), sheet);
    drawLadder(painter, QPointF(0, h / 2), QPointF(1, 0), QPointF(0, 1), sheet);
    drawLadder(painter, QPointF(w, h / 2), QPointF(-1, 0), QPointF(0, 1), sheet);

    if (sheet.hasTexts) {
        const double inset = sheet.crosshair1.x();
        drawSheetText(painter, QRectF(inset + 12, inset - 6, w - 2 * inset - 24, 8), Qt::AlignCenter,
                      texts.title, 12, true);
        // The instructions start 12 mm below the square or the vertical ruler, whichever reaches
        // lower. On 210 by 297 paper the square ends at 173.5 and the ruler at 198.5, so the text
        // starts at 210.5 and has 56.5 mm of height.
        double top = sheet.square.isEmpty() ? h / 2 : sheet.square.bottom() + 12;
        if (!sheet.verticalRuler.isNull())
            top = std::max(top, sheet.verticalRuler.y2() + 12);
        drawSheetText(painter, QRectF(inset + 30, top, w - 2 * inset - 40, h - inset - 10 - top),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texts.instructions, 9);
        if (!sheet.square.isEmpty())
            drawSheetText(painter, sheet.square.adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap,
                          texts.squareNote, 8);
    }
    painter.restore();
}

Status writeCalibrationSheetPdf(const CalibrationSheet& sheet, const CalibrationSheetTexts& texts,
                                QIODevice& out, const std::optional<PrintCalibration>& calibration)
{
    // The page has the sheet's own paper size. The calibration is only passed on; the painting
    // itself does not depend on it.
    return writeExactPdf(
        sheet.paperMm, 1,
        [&](QPainter& painter, std::int64_t) {
            paintCalibrationSheet(painter, sheet, texts);
            return true;
        },
        out, calibration);
}

} // namespace tagsmith
