/*
 * Turns cut-line styles into text and back, and paints the cut marks or outlines for a set of
 * slots in one pass. drawCutLines picks a pen from the painter's scale, then either traces each
 * slot through drawSlotOutline or gathers the corner strokes into one list. Since drawSlotOutline
 * uses whatever pen and brush the painter holds, drawCutLines sets both first and puts the old
 * ones back at the end.
 */
#include "export/cut_lines.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace tagsmith {

std::optional<CutLineStyle> cutLineStyleFromText(std::string_view text)
{
    if (text == "corner")
        return CutLineStyle::Corner;
    if (text == "full")
        return CutLineStyle::Full;
    if (text == "none")
        return CutLineStyle::None;
    return std::nullopt;
}

std::string cutLineStyleText(CutLineStyle style)
{
    switch (style) {
    case CutLineStyle::Corner:
        return "corner";
    case CutLineStyle::Full:
        return "full";
    case CutLineStyle::None:
        return "none";
    }
    // Reached only by a value outside the enum; the answer is still a text that
    // cutLineStyleFromText accepts.
    return "corner";
}

void drawSlotOutline(QPainter& painter, const QRectF& slotMm, const SlotShape& shape)
{
    if (shape.round)
        painter.drawEllipse(slotMm);
    else if (shape.cornerRadius > 0)
        painter.drawRoundedRect(slotMm, shape.cornerRadius, shape.cornerRadius);
    else
        painter.drawRect(slotMm);
}

void drawCutLines(QPainter& painter, const std::vector<QRectF>& slotsMm, CutLineStyle style,
                  const SlotShape& shape, bool atLeastOnePixel)
{
    if (style == CutLineStyle::None || slotsMm.empty())
        return;
    const QPen oldPen = painter.pen();
    const QBrush oldBrush = painter.brush();

    // Flat caps: a square cap would lengthen every 5 mm mark by the line width at both ends.
    QPen pen(QColor(0x33, 0x33, 0x33), kCutLineWidthMm, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt's dash lengths are multiples of the pen width.
    double dash = kCutLineDashMm / kCutLineWidthMm;
    // The square root of the determinant is the mean scale, which rotation and mirroring leave
    // alone. At 4 pixels per mm the 0.05 mm line is 0.2 pixels wide, so the pen becomes cosmetic,
    // one pixel wide at any scale.
    const double pixelsPerMm = std::sqrt(std::abs(painter.transform().determinant()));
    if (atLeastOnePixel && kCutLineWidthMm * pixelsPerMm < 1) {
        pen.setCosmetic(true);
        pen.setWidthF(1);
        // The pen width is now one pixel, so the dash is counted in pixels: 4 at 4 pixels per mm,
        // instead of 1 / 0.05 = 20 pen widths.
        dash = kCutLineDashMm * pixelsPerMm;
    }
    painter.setBrush(Qt::NoBrush);
    if (shape.round || style == CutLineStyle::Full) {
        pen.setDashPattern({dash, dash});
        painter.setPen(pen);
        for (const QRectF& slot : slotsMm)
            drawSlotOutline(painter, slot, shape);
    } else {
        painter.setPen(pen);
        const double lx = kCutMarkLengthMm, ly = kCutMarkLengthMm;
        QList<QLineF> marks;
        marks.reserve(qsizetype(slotsMm.size()) * 8);
        for (const QRectF& slot : slotsMm) {
            const double left = slot.left(), right = slot.right();
            const double top = slot.top(), bottom = slot.bottom();
            // Strokes start at the corner and run inward, so on an edge of 5 to 10 mm the two
            // strokes join into one solid line.
            marks.append({{left, top, left + lx, top},
                          {left, top, left, top + ly},
                          {right, top, right - lx, top},
                          {right, top, right, top + ly},
                          {left, bottom, left + lx, bottom},
                          {left, bottom, left, bottom - ly},
                          {right, bottom, right - lx, bottom},
                          {right, bottom, right, bottom - ly}});
        }
        painter.drawLines(marks);
    }
    painter.setPen(oldPen);
    painter.setBrush(oldBrush);
}

} // namespace tagsmith
