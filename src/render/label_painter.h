#pragma once

#include "core/document_model.h"
#include "fields/design_fields.h"
#include "render/text_fit.h"

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

class PictureCache;

struct LabelPaintOptions {
    Paper paper; // shape "round" clips to an ellipse; foldable -> tent card
    std::string fontFamilyOverride = "Times New Roman";
    bool screenMarks = true;          // screen-only marks (tent fold line); false for PDF
    PictureCache* pictures = nullptr; // nullptr -> one process-wide cache
    bool forPdf = false;              // pictures prepared at 144 ppi for the PDF, embedded once
    // The label's size in millimetres when it differs from the design's (a sheet slot):
    // elements keep their fractions, text keeps its point size. Unset: the design's size.
    std::optional<QSizeF> labelSizeMm;
    // The designer shows a bound text whose value and static text are both empty as its key in
    // braces ("{price}") so that it can be found and picked; never on paper.
    bool fieldPlaceholders = false;
    // Drawn on a white page where nothing lies under the label: a white background shows and
    // prints nothing there, so it is left out (a tenth of a sheet's PDF page). Not where a
    // neighbour's ink may reach under it.
    bool onWhitePage = false;
    // The design's field templates, parsed once for a whole print run. None: parsed for this
    // label where the design holds any.
    DesignFieldsPtr fields;
    // The job the label belongs to: its frozen time, the language fmt and money default to and
    // that errors are told in, where continuing counters start. None: now, in English.
    std::shared_ptr<const FieldJob> job;
};

// Draws one label for one row with its top-left corner at the painter's origin. The painter's
// current transform maps 1 logical unit to 1 millimetre; the label covers (0,0)-(width,height) mm.
// Leaves the painter's state exactly as it found it. Never throws; a failing element draws its
// placeholder (barcode "Error" box) or nothing (picture) and the rest still draws.
// `position` is where the label sits in its print run, for the templates that ask (row(),
// page(), counters); none: the first label of a run of one.
void paintLabel(QPainter& painter, const Template& design, const ProductRow& row,
                const LabelPaintOptions& options = {}, const LabelPosition* position = nullptr);

// paintLabel without its save and restore: leaves the painter's pen, brush, font and render
// hints as the label's last element set them (its transform, clip and opacity as found). For
// a sheet, which saves the painter once a page: every save and every restore costs a PDF page
// the whole graphics state written out again.
void paintLabelUnsaved(QPainter& painter, const Template& design, const ProductRow& row,
                       const LabelPaintOptions& options, const LabelPosition* position = nullptr);

// One text element of a label as paintLabel draws it: its size, lines and what its box hides.
struct LabelText {
    std::size_t element = 0; // index in the design's elements
    QRectF boxMm;            // on the label, before the element turns
    QFont font;              // at the size drawn, in text units (kTextUnitsPerMm)
    HorizontalAlign align = HorizontalAlign::Left;
    bool fitted = false; // laid out by its fitting rules; else wrapped at spaces as ever
    FittedText layout;   // lines placed in boxMm, without the lines it cuts off
};

// The texts paintLabel draws for a row, in drawing order (on a folded card, one face's):
// fit groups resolved, the same lines every output prints. Texts with no value are left out.
std::vector<LabelText> labelTexts(const Template& design, const ProductRow& row,
                                  const LabelPaintOptions& options = {},
                                  const LabelPosition* position = nullptr);

// The grey dashed line a tent card is folded along, across the middle of each label (in
// millimetres), all with one pen; the painter's pen is put back.
void drawFoldLines(QPainter& painter, const std::vector<QRectF>& labelsMm);

// Whether everything paintLabel draws for `design` at this size stays on the label: no
// element reaches past its edge.
bool inkStaysInLabel(const Template& design, QSizeF labelMm);

// The label size paintLabel covers for these options.
QSizeF labelSizeFor(const Template& design, const LabelPaintOptions& options = {});

// The picture an image element shows for a row: the row's attached file, a picture address in
// its bound column, else its own picture; empty when there is none to draw.
QString imageElementAddress(const TemplateElement& element, const ProductRow& row);

// Every picture address a design needs for these rows (background, image elements, meal
// icons), for PictureCache::preload before batch drawing.
QStringList pictureAddresses(const Template& design, const ProductList& rows);

// Loads every picture of the design for the rows into the cache (the process-wide one when
// none is given) and waits for them.
void preloadPictures(const Template& design, const ProductList& rows, PictureCache* cache = nullptr);

// Registers the bundled label fonts with QFontDatabase once (idempotent); call after the
// QGuiApplication exists and before drawing.
void registerLabelFonts();

// The sample row used by thumbnails.
const ProductRow& sampleProductRow();

} // namespace tagsmith
