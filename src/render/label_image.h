#pragma once

#include "core/document_model.h"
#include "render/label_painter.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

namespace tagsmith {

// How a design is drawn on its own (catalogue cards, `tagsmith render`): on the paper of its
// suggested sheet, so round labels come out round and tent cards unfolded.
LabelPaintOptions standaloneLabelOptions(const Template& design, bool screenMarks);

// The size in millimetres such a drawing covers (a tent card is taller than its design).
QSizeF standaloneLabelSize(const Template& design);

// The design drawn for the row into a transparent image of `pixels` device pixels, smoothed,
// at `devicePixelRatio`. Round labels keep transparent corners.
QImage renderLabelImage(const Template& design, const ProductRow& row, QSize pixels, qreal devicePixelRatio,
                        bool screenMarks);
// The same with options of the caller's (standaloneLabelOptions and a field job, say) and the
// label's place in a print run.
QImage renderLabelImage(const Template& design, const ProductRow& row, QSize pixels, qreal devicePixelRatio,
                        const LabelPaintOptions& options, const LabelPosition* position = nullptr);

} // namespace tagsmith
