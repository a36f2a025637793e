/*
 * Fits a sheet measured in millimetres into the widget and draws it with arrows giving its sizes.
 * setSheet stores a copy of the sheet and the fault flag and asks for a repaint, and paintEvent
 * works from these two plus the widget's own size, font and palette. One scale and one origin turn
 * millimetres into pixels, so the paper, labels and arrows stay in proportion. The layers go down
 * in that order, with the figures on top. Unusable paper sizes leave the widget blank, while an
 * unusable grid still shows the paper and its two dimensions.
 */
#include "ui/sheets/sheet_drawing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tagsmith::ui {

namespace {

constexpr int kRoom = 30;              // pixels around the paper for the dimensions
constexpr int kMostLabelsDrawn = 4000; // a grid beyond this is drawn as its outline

// Rounds to hundredths and drops trailing zeros: 210.0 becomes "210" and 63.456 becomes "63.46".
QString mmText(double value)
{
    return QString::number(std::round(value * 100) / 100, 'g', 6);
}

// An arrow from a to b with its value beside the middle.
void dimension(QPainter& p, QPointF a, QPointF b, const QString& text, bool textLeft)
{
    p.drawLine(a, b);
    const QPointF along = b - a;
    const double length = std::hypot(along.x(), along.y());
    // Without this return a zero length would be divided by below. A margin of 0 therefore gets
    // neither arrowheads nor a number.
    if (length < 1)
        return;
    const QPointF unit = along / length, normal(-unit.y(), unit.x());
    // Each head points outwards, with its base 5 pixels back towards the other end. It is filled
    // with the current brush, so callers set the brush along with the pen.
    for (const auto& [tip, dir] : {std::pair{a, unit}, std::pair{b, -unit}}) {
        QPolygonF head;
        head << tip << tip + dir * 5 + normal * 2.5 << tip + dir * 5 - normal * 2.5;
        p.drawPolygon(head);
    }
    const QPointF middle = (a + b) / 2;
    const QRectF box = p.fontMetrics().boundingRect(text);
    QPointF at = middle;
    if (std::abs(unit.x()) > std::abs(unit.y()))
        at += QPointF(-box.width() / 2, -4);
    else
        at += textLeft ? QPointF(-box.width() - 4, box.height() / 3) : QPointF(4, box.height() / 3);
    p.drawText(at, text);
}

} // namespace

SheetDrawing::SheetDrawing(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sheetDrawing"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SheetDrawing::setSheet(const LabelSheet& sheet, bool faulty)
{
    m_sheet = sheet;
    m_faulty = faulty;
    update();
}

void SheetDrawing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const LabelSheet& s = m_sheet;
    // Written as a negated "greater than zero" so that NaN is refused too. Both sizes are divisors
    // further down.
    if (!(s.paperWidth > 0 && s.paperHeight > 0 && std::isfinite(s.paperWidth) &&
          std::isfinite(s.paperHeight)))
        return;
    // A font sized in pixels reports -1 points here, and the floor of 7 covers that as well.
    QFont small = font();
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1));
    // The paper's height is written left of its arrow: room for the number, however long.
    const int leftRoom = QFontMetrics(small).horizontalAdvance(mmText(s.paperHeight)) + 24;
    const QRectF room = QRectF(rect()).adjusted(leftRoom, kRoom, -kRoom, -8);
    // The smaller ratio lets both sides fit. Paper of 210 × 297 in a space of 420 × 297 pixels
    // gives ratios 2 and 1, so the scale is 1 and 105 pixels stay free on either side.
    const double scale = std::min(room.width() / s.paperWidth, room.height() / s.paperHeight);
    const QPointF origin(room.left() + (room.width() - s.paperWidth * scale) / 2, room.top());
    const auto at = [&](double x, double y) { return origin + QPointF(x * scale, y * scale); };
    const QRectF paper(at(0, 0), QSizeF(s.paperWidth * scale, s.paperHeight * scale));

    p.fillRect(paper.translated(3, 3), palette().color(QPalette::Mid));
    p.fillRect(paper, Qt::white);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.drawRect(paper);

    const bool labelsDrawable = s.labelWidth > 0 && s.labelHeight > 0 && s.rows >= 1 && s.cols >= 1 &&
                                std::isfinite(s.pitchX) && std::isfinite(s.pitchY);
    const QColor ink = m_faulty ? QColor(0xdc, 0x26, 0x26) : QColor(0x25, 0x63, 0xeb);
    if (labelsDrawable) {
        p.save();
        p.setPen(QPen(ink, 1));
        QColor fill = ink;
        fill.setAlpha(40);
        p.setBrush(fill);
        const double radius = std::max(0.0, s.cornerRadius) * scale;
        // Pitch runs from one label's edge to the same edge of the next: with a left margin of 10
        // and a pitch of 70, column 2 starts at 10 + 2 × 70 = 150 mm.
        const auto drawLabel = [&](int row, int col) {
            const QRectF label(at(s.marginLeft + col * s.pitchX, s.marginTop + row * s.pitchY),
                               QSizeF(s.labelWidth * scale, s.labelHeight * scale));
            if (s.shape == LabelShape::Rectangle)
                p.drawRoundedRect(label, radius, radius);
            else
                p.drawEllipse(label);
        };
        // The product is taken in 64 bits because large row and column counts could overflow an
        // int. Above the limit only the top left label is drawn, which keeps repainting quick.
        if (std::int64_t(s.rows) * s.cols <= kMostLabelsDrawn) {
            for (int row = 0; row < s.rows; ++row)
                for (int col = 0; col < s.cols; ++col)
                    drawLabel(row, col);
        } else {
            drawLabel(0, 0);
        }
        p.restore();
    }

    // The dimensions.
    p.setFont(small);
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(palette().color(QPalette::WindowText));
    dimension(p, paper.topLeft() - QPointF(0, 14), paper.topRight() - QPointF(0, 14), mmText(s.paperWidth),
              false);
    dimension(p, paper.topLeft() - QPointF(14, 0), paper.bottomLeft() - QPointF(14, 0), mmText(s.paperHeight),
              true);
    if (!labelsDrawable)
        return;
    // The margin and pitch arrows all start or end at the first label. Their different fractions
    // of its width and height keep parallel arrows apart.
    const QPointF first = at(s.marginLeft, s.marginTop);
    p.setPen(QPen(QColor(0xb4, 0x53, 0x09), 1));
    p.setBrush(QColor(0xb4, 0x53, 0x09));
    const double labelW = s.labelWidth * scale, labelH = s.labelHeight * scale;
    dimension(p, QPointF(first.x() + labelW / 3, paper.top()), QPointF(first.x() + labelW / 3, first.y()),
              mmText(s.marginTop), false);
    dimension(p, QPointF(paper.left(), first.y() + labelH / 3), QPointF(first.x(), first.y() + labelH / 3),
              mmText(s.marginLeft), false);
    // A pitch needs a second label to point at, so a single column or row has no arrow for it.
    if (s.cols > 1)
        dimension(p, QPointF(first.x(), first.y() + labelH * 0.7),
                  QPointF(first.x() + s.pitchX * scale, first.y() + labelH * 0.7), mmText(s.pitchX), false);
    if (s.rows > 1)
        dimension(p, QPointF(first.x() + labelW * 0.8, first.y()),
                  QPointF(first.x() + labelW * 0.8, first.y() + s.pitchY * scale), mmText(s.pitchY), false);
    p.setPen(palette().color(QPalette::WindowText));
    const QString size = mmText(s.labelWidth) + QStringLiteral(" × ") + mmText(s.labelHeight);
    const QRectF labelBox(first, QSizeF(labelW, labelH));
    if (p.fontMetrics().horizontalAdvance(size) < labelW - 4)
        p.drawText(labelBox.adjusted(2, 2, -2, -2), Qt::AlignHCenter | Qt::AlignBottom, size);
}

} // namespace tagsmith::ui
