#pragma once

#include "core/document_model.h"
#include "export/cut_lines.h"
#include "fields/field_template.h"
#include "layout/print_settings.h"
#include "render/label_painter.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace tagsmith {

class PictureCache;

// Where the labels of one print run go on its sheets, in millimetres.
struct SheetGeometry {
    QSizeF pageMm;  // the paper; the label itself on single-label paper
    QSizeF labelMm; // one slot
    int rows = 1;
    int cols = 1;
    int startSlot = 1; // within 1 ... rows x cols
    double marginLeft = 0;
    double marginTop = 0;
    double gapX = 0;
    double gapY = 0;
    bool singleLabel = false;
    bool tentCards = false;
    // Every slot is cut as its inscribed ellipse, or with its sheet's rounded corners; folded
    // cards as rectangles whatever the paper says.
    SlotShape slotShape;

    int slotsPerPage() const;
    std::int64_t pageCount(std::int64_t labelCount) const;
    // The slot in row `row`, column `col` (from 0) of a page.
    QRectF slotRect(int row, int col) const;
};

// The geometry of `paper` (computed mode: the margins are slot 1's corner) for `design`.
// The label size is the paper's, else the design's, else 60 x 40 mm; a paper without a size
// is A4. Single-label paper (one slot as large as the paper, roll and thermal printers) puts
// one label on each page, the page as large as the label.
SheetGeometry sheetGeometry(const PrintSettings& paper, const Template& design);

// The paper as the label painter sees it (shape, foldable).
Paper labelPaperOf(const PrintSettings& paper);

// What the pages of one print run are painted from. `labels` is the whole print list; the
// label options' paper and label size come from makeSheetPageContent.
struct SheetPageContent {
    const Template& design;
    const ProductList& labels;
    SheetGeometry geometry;
    CutLineStyle cutLines = CutLineStyle::Corner;
    LabelPaintOptions labelOptions;
    // Screen images: hairline cut marks stay one device pixel wide, and the slots a partly
    // used sheet skips show as faint outlines (never on paper).
    bool onScreen = false;
    // Tent cards get their fold line: on screen always, on paper with the cut marks.
    bool foldLines = false;
    // Which row and copy each label is, where the design's templates ask (row(), copy()).
    std::shared_ptr<const std::vector<PrintCopy>> copies;
};

// The content for printing `labels` of `design` on `paper`: for the PDF writer (pictures
// prepared for it, hairlines at their true width) or, without `forPdf`, for screen images.
// `pictures` null uses the process-wide cache. The design's field templates are parsed here,
// once for every label; `job` is the run's frozen time and language (none: now, in English).
SheetPageContent makeSheetPageContent(const Template& design, const ProductList& labels,
                                      const PrintSettings& paper, CutLineStyle cutLines,
                                      PictureCache* pictures = nullptr, bool forPdf = false,
                                      std::shared_ptr<const FieldJob> job = nullptr);

// Where label `index` of the print run sits: its page and slot, and its row and copy.
LabelPosition labelPositionAt(const SheetPageContent& content, std::int64_t index);

// Paints page `pageIndex` (from 0) of the print run. The painter's transform maps one unit to
// one millimetre with the page's top-left corner at the origin; the paper itself is not
// filled. Slots are visited in reading order: a slot skipped by the start slot or past the
// last label stays blank, without cut marks (on screen a skipped slot is outlined faintly);
// an occupied slot gets its label and then its cut lines and a tent card's fold line on top
// (they lie on the slot's edge, and the label's background would hide their inner half).
// `cancelled` is asked before each slot; painting stops there and gives false. `onLabel`
// runs after each label. Leaves the painter's transform, clip and opacity as it
// found them, its pen, brush, font and render hints as the page's drawing set them (each
// save and restore would cost a PDF page its whole graphics state written out again).
bool paintSheetPage(QPainter& painter, const SheetPageContent& content, std::int64_t pageIndex,
                    const std::function<bool()>& cancelled = {}, const std::function<void()>& onLabel = {});

// Points (1/72 inch) per millimetre.
inline constexpr double kScreenPointsPerMm = 72.0 / 25.4;

// Page `pageIndex` as a white sheet in an image of `pixelsPerMm` logical pixels a millimetre
// (the preview's zoom times the screen's pixels a millimetre) backed at `devicePixelRatio`,
// so text and symbols stay sharp on dense screens. A null image when `cancelled` said stop
// before the page was done or the image could not be allocated. Past 48 million pixels the
// backing is coarser than the device pixel ratio.
QImage renderSheetPageImage(const SheetPageContent& content, std::int64_t pageIndex, double pixelsPerMm,
                            double devicePixelRatio, const std::function<bool()>& cancelled = {});

} // namespace tagsmith
