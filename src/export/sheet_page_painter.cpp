/*
 * Places a run's labels on sheets and paints them page by page, for paper or for the screen.
 * makeSheetPageContent settles what all pages share: geometry, parsed templates, the job and the
 * paint options. paintSheetPage then walks a page's slots, turns each into a print index and
 * paints the label found there; renderSheetPageImage sets up a white image and a millimetre scale
 * around it. The content refers to the design and the label list without copying them, so both
 * must outlive it.
 */
#include "export/sheet_page_painter.h"

#include "layout/sheet_presets.h"
#include "layout/slots.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tagsmith {

namespace {

constexpr QSizeF kDefaultPaperMm(210, 297);
constexpr QSizeF kDefaultLabelMm(60, 40);

// At 4 bytes a pixel this caps one page image at 192 MB.
constexpr double kMaxSheetImagePixels = 48e6;

// Zero, negative values and NaN all give the fallback, as NaN > 0 is false.
double positiveOr(double value, double fallback)
{
    return value > 0 ? value : fallback;
}

// The positions a partly used sheet has already lost, as faint outlines one device pixel wide.
void outlineSkippedSlots(QPainter& painter, const std::vector<QRectF>& slots, const SlotShape& shape)
{
    if (slots.empty())
        return;
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    QPen faint(QColor(0xd4, 0xd8, 0xdd), 1);
    // A cosmetic pen ignores the painter's scale; otherwise the width of 1 would mean one
    // millimetre here.
    faint.setCosmetic(true);
    painter.setPen(faint);
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& slot : slots)
        drawSlotOutline(painter, slot, shape);
    painter.setPen(pen);
    painter.setBrush(brush);
}

} // namespace

int SheetGeometry::slotsPerPage() const
{
    return tagsmith::slotsPerPage(rows, cols);
}

std::int64_t SheetGeometry::pageCount(std::int64_t labelCount) const
{
    return pageCountFor(labelCount, rows, cols, startSlot);
}

// From slot to slot it is one label plus one gap: with a margin of 10, labels 60 wide and a gap of
// 5, column 2 starts at 10 + 2 * 65 = 140 mm.
QRectF SheetGeometry::slotRect(int row, int col) const
{
    return QRectF(marginLeft + col * (labelMm.width() + gapX), marginTop + row * (labelMm.height() + gapY),
                  labelMm.width(), labelMm.height());
}

Paper labelPaperOf(const PrintSettings& paper)
{
    Json json = {{"size", paper.size}, {"width", paper.width}, {"height", paper.height}};
    // An unset shape or foldable is left out of the JSON, not written as a default.
    if (paper.shape)
        json["shape"] = *paper.shape;
    if (paper.foldable)
        json["foldable"] = *paper.foldable;
    return Paper{json};
}

SheetGeometry sheetGeometry(const PrintSettings& paper, const Template& design)
{
    SheetGeometry g;
    g.labelMm = QSizeF(positiveOr(paper.tagWidth, positiveOr(design.width(), kDefaultLabelMm.width())),
                       positiveOr(paper.tagHeight, positiveOr(design.height(), kDefaultLabelMm.height())));
    // What the paper says about folding wins over the design, even a plain false for a tent
    // design. This is settled first because tent cards rule out both round and rounded slots
    // below.
    g.tentCards = paper.foldable.value_or(design.isTent());
    g.slotShape.round = paper.isRound() && !g.tentCards;
    if (!g.slotShape.round && !g.tentCards)
        g.slotShape.cornerRadius = std::max(0.0, paper.cornerRadius.value_or(0));
    g.singleLabel = isSingleCustomLabel(paper);
    // Leaves before the grid is read: rows, columns and start slot stay 1 and margins and gaps 0,
    // whatever the paper holds for them, so the one slot covers the page exactly.
    if (g.singleLabel) {
        g.pageMm = g.labelMm;
        return g;
    }
    g.pageMm = QSizeF(positiveOr(paper.width, kDefaultPaperMm.width()),
                      positiveOr(paper.height, kDefaultPaperMm.height()));
    // At least one row and one column, as paintSheetPage divides by the column count.
    g.rows = std::max(1, paper.rows);
    g.cols = std::max(1, paper.cols);
    // Must follow rows and cols, since slotsPerPage() reads both.
    g.startSlot = clampStartSlot(double(paper.startSlot), g.slotsPerPage());
    g.marginLeft = paper.marginLeft;
    g.marginTop = paper.marginTop;
    g.gapX = paper.gapX;
    g.gapY = paper.gapY;
    return g;
}

SheetPageContent makeSheetPageContent(const Template& design, const ProductList& labels,
                                      const PrintSettings& paper, CutLineStyle cutLines,
                                      PictureCache* pictures, bool forPdf,
                                      std::shared_ptr<const FieldJob> job)
{
    // Values go by member order: `!forPdf` sets onScreen, while foldLines and copies start empty
    // and are settled below.
    SheetPageContent content{design, labels, sheetGeometry(paper, design), cutLines, {}, !forPdf,
                             false,  nullptr};
    content.labelOptions.fields = compileDesignFields(design);
    // One job is shared by the whole run, so a template that prints the time gives the same time
    // on every label.
    content.labelOptions.job = job ? std::move(job) : std::make_shared<const FieldJob>(makeFieldJob());
    // The fields pointer is set even for a design without templates. The copies are listed just
    // when a template uses the position; otherwise the pointer stays null.
    if (content.labelOptions.fields->usesPosition)
        content.copies = std::make_shared<const std::vector<PrintCopy>>(printCopies(labels));
    content.labelOptions.paper = labelPaperOf(paper);
    // A sheet draws its tent cards' fold lines with its cut marks, all in one go.
    content.labelOptions.screenMarks = false;
    content.foldLines = content.geometry.tentCards && (!forPdf || cutLines != CutLineStyle::None);
    content.labelOptions.pictures = pictures;
    content.labelOptions.forPdf = forPdf;
    content.labelOptions.labelSizeMm = content.geometry.labelMm;
    // Both the PDF page and the screen image start white. A label keeps its white background
    // where it hides part of a neighbour: labels pushed over each other by a negative gap, or
    // a design drawing past its edge.
    content.labelOptions.onWhitePage = content.geometry.gapX >= 0 && content.geometry.gapY >= 0 &&
                                       inkStaysInLabel(design, content.geometry.labelMm);
    return content;
}

LabelPosition labelPositionAt(const SheetPageContent& content, std::int64_t index)
{
    const SheetGeometry& g = content.geometry;
    const int perPage = g.slotsPerPage();
    const auto labelCount = static_cast<std::int64_t>(content.labels.size());
    const SlotPosition slot = slotOfPrintIndex({index, perPage, g.cols, double(g.startSlot)});
    LabelPosition position;
    position.index = index;
    position.labels = labelCount;
    position.page = slot.pageIndex + 1;
    position.pages = g.pageCount(labelCount);
    position.slot = slot.positionOnPage + 1;
    // The first sheet's skipped slots hold no label and are not counted.
    position.indexOnPage = slot.pageIndex == 0 ? index : slot.positionOnPage;
    // Without a copies list, or with an index outside it, each label counts as a row of its own. A
    // negative index becomes a huge one in the cast and takes that branch too.
    if (content.copies && std::size_t(index) < content.copies->size()) {
        const PrintCopy& copy = (*content.copies)[std::size_t(index)];
        position.row = copy.row;
        position.copy = copy.copy;
        position.copies = copy.copies;
    } else {
        position.row = index + 1;
    }
    return position;
}

bool paintSheetPage(QPainter& painter, const SheetPageContent& content, std::int64_t pageIndex,
                    const std::function<bool()>& cancelled, const std::function<void()>& onLabel)
{
    const SheetGeometry& g = content.geometry;
    const auto labelCount = static_cast<std::int64_t>(content.labels.size());
    const int perPage = g.slotsPerPage();
    // Kept as the base for each label's transform and put back after the loop.
    const QTransform page = painter.transform();
    const bool positioned = content.labelOptions.fields && content.labelOptions.fields->usesPosition;
    bool finished = true;
    std::vector<QRectF> printed, skipped;
    for (int slot = 0; slot < perPage; ++slot) {
        // Breaks instead of returning, so that the transform is still restored and the labels
        // already painted still get their marks.
        if (cancelled && cancelled()) {
            finished = false;
            break;
        }
        // Negative for a slot before the start slot, at or past labelCount for one after the last
        // label. Just the first kind is outlined, and on screen alone.
        const std::int64_t index = printIndexAt({pageIndex, slot, perPage, double(g.startSlot)});
        if (index < 0 && content.onScreen)
            skipped.push_back(g.slotRect(slot / g.cols, slot % g.cols));
        if (index < 0 || index >= labelCount)
            continue;
        const QRectF rect = g.slotRect(slot / g.cols, slot % g.cols);
        // Built from `page` each time, so the offsets do not add up from label to label. The
        // translation stands on the left and is applied first, in millimetres, before the page's
        // own scale.
        painter.setTransform(QTransform::fromTranslate(rect.x(), rect.y()) * page);
        std::optional<LabelPosition> position;
        if (positioned)
            position = labelPositionAt(content, index);
        paintLabelUnsaved(painter, content.design, content.labels[static_cast<size_t>(index)],
                          content.labelOptions, position ? &*position : nullptr);
        printed.push_back(rect);
        if (onLabel)
            onLabel();
    }
    // The loop leaves the last label's transform in place, but the rectangles collected in
    // `printed` and `skipped` are in page millimetres, so this must come before any marks are
    // drawn.
    painter.setTransform(page);
    outlineSkippedSlots(painter, skipped, g.slotShape);
    // The page's fold and cut marks, over its labels, each with one pen.
    if (content.foldLines)
        drawFoldLines(painter, printed);
    drawCutLines(painter, printed, content.cutLines, g.slotShape, content.onScreen);
    return finished;
}

QImage renderSheetPageImage(const SheetPageContent& content, std::int64_t pageIndex,
                            double logicalPixelsPerMm, double devicePixelRatio,
                            const std::function<bool()>& cancelled)
{
    double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const QSizeF pageMm = content.geometry.pageMm;
    // A3 at 500 % on a dense screen would take over 400 MB: past the cap the page is backed
    // more coarsely, and shown enlarged.
    const double logicalPixels = pageMm.width() * pageMm.height() * std::pow(logicalPixelsPerMm, 2);
    // Solves logicalPixels * dpr * dpr = cap for dpr. An A4 page at 40 logical pixels a millimetre
    // has 62,370 * 1,600 = 99.8 million pixels, so dpr falls to about 0.69. The logical size stays
    // as asked.
    if (logicalPixels * dpr * dpr > kMaxSheetImagePixels)
        dpr = std::sqrt(kMaxSheetImagePixels / logicalPixels);
    const double pixelsPerMm = logicalPixelsPerMm * dpr;
    // At least one pixel each way, as a size of 0 would give a null image.
    const QSize size(std::max(1, qRound(content.geometry.pageMm.width() * pixelsPerMm)),
                     std::max(1, qRound(content.geometry.pageMm.height() * pixelsPerMm)));
    // Asked before the allocation, so a page no longer wanted costs no memory.
    if (cancelled && cancelled())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    {
        // The scope ends the painter before the ratio is set on the image. Set earlier, the ratio
        // would scale the drawing a second time, as pixelsPerMm already includes it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(pixelsPerMm, pixelsPerMm);
        if (!paintSheetPage(painter, content, pageIndex, cancelled))
            return {};
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace tagsmith
