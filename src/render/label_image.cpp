/*
 * Draws one label into an image: the design's suggested paper goes into the paint options, these
 * give the label's size in millimetres, and the painter is scaled so that paintLabel can work in
 * millimetres.
 */
#include "render/label_image.h"

#include <QPainter>

#include <algorithm>

namespace tagsmith {

LabelPaintOptions standaloneLabelOptions(const Template& design, bool screenMarks)
{
    LabelPaintOptions options;
    if (const auto layout = design.suggestedLayout(); layout && layout->paper)
        options.paper = *layout->paper;
    options.screenMarks = screenMarks;
    return options;
}

QSizeF standaloneLabelSize(const Template& design)
{
    // Screen marks play no part in the size, so either value would do.
    return labelSizeFor(design, standaloneLabelOptions(design, false));
}

QImage renderLabelImage(const Template& design, const ProductRow& row, QSize pixels, qreal devicePixelRatio,
                        bool screenMarks)
{
    return renderLabelImage(design, row, pixels, devicePixelRatio,
                            standaloneLabelOptions(design, screenMarks));
}

QImage renderLabelImage(const Template& design, const ProductRow& row, QSize pixels, qreal devicePixelRatio,
                        const LabelPaintOptions& options, const LabelPosition* position)
{
    // The ratio is a divisor below, so zero or less counts as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // An empty size still gives one pixel, as a painter cannot begin on a null image.
    QImage image(std::max(1, pixels.width()), std::max(1, pixels.height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    const QSizeF sizeMm = labelSizeFor(design, options);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painter units are device pixels over the ratio: 800 pixels at ratio 2 for a 100 mm label
    // give 4 units per millimetre. Each axis scales alone, so other proportions stretch the label.
    painter.scale(image.width() / ratio / sizeMm.width(), image.height() / ratio / sizeMm.height());
    paintLabel(painter, design, row, options, position);
    painter.end();
    return image;
}

} // namespace tagsmith
