#include "export/pdf_export.h"

#include "export/pdf_page_boxes.h"
#include "layout/sheet_presets.h"
#include "layout/slots.h"
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace tagsmith {

namespace {

// Progress shares: pictures are prepared up to 20, labels fill up to 99, the page-box pass
// and the hand-over give 100.
constexpr int kPreloadProgressEnd = 20;
constexpr int kPlacementProgressEnd = 99;

class ProgressReporter {
  public:
    explicit ProgressReporter(const std::function<void(int)>& callback) : m_callback(callback) {}
    void report(int value)
    {
        value = std::clamp(value, 0, 100);
        if (!m_callback || value == m_last)
            return;
        m_last = value;
        m_callback(value);
    }

  private:
    const std::function<void(int)>& m_callback;
    int m_last = -1;
};

std::optional<Template> findDesign(const PdfExportRequest& request)
{
    if (request.options.customTemplate)
        return request.options.customTemplate;
    for (const auto& design : request.templates) {
        if (design.id() == request.options.templateId)
            return design;
    }
    return std::nullopt;
}

Paper paperOf(const PrintSettings& settings)
{
    Json paper = {{"size", settings.size}, {"width", settings.width}, {"height", settings.height}};
    if (settings.shape)
        paper["shape"] = *settings.shape;
    if (settings.isFoldable())
        paper["foldable"] = true;
    return Paper{paper};
}

// Pages are set up in portrait terms with the orientation flag, so that a page wider than
// tall is written as landscape and its page box is the paper in both directions.
QPageLayout exactPageLayout(QSizeF pageMm)
{
    const bool landscape = pageMm.width() > pageMm.height();
    const QPageSize size(landscape ? pageMm.transposed() : pageMm, QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

Error exportError(const char* key, const QString& message)
{
    return Error{message, QString::fromLatin1(key)};
}

} // namespace

Result<PdfExport> generatePriceTagPDF(const PdfExportRequest& request)
{
    if (request.products.empty())
        return exportError(kExportNothingToPrint, QStringLiteral("There are no labels to print."));
    const auto design = findDesign(request);
    if (!design)
        return exportError(kExportTemplateNotFound, QStringLiteral("Template not found"));

    const auto cancelled = [&] { return request.isCancelled && request.isCancelled(); };
    ProgressReporter progress(request.onProgress);
    progress.report(0);
    registerLabelFonts();

    const PrintSettings& sheet = request.options.paper;
    const bool singleLabel = isSingleCustomLabel(sheet);
    const double tagWidth = sheet.tagWidth > 0 ? sheet.tagWidth : design->width();
    const double tagHeight = sheet.tagHeight > 0 ? sheet.tagHeight : design->height();
    const QSizeF pageMm = singleLabel ? QSizeF(tagWidth, tagHeight) : QSizeF(sheet.width, sheet.height);
    if (!(pageMm.width() > 0) || !(pageMm.height() > 0) || !(tagWidth > 0) || !(tagHeight > 0))
        return exportError(kExportFailed, QStringLiteral("The paper or label size is not above zero."));

    const int labelCount = static_cast<int>(request.products.size());
    const int rows = singleLabel ? 1 : sheet.rows;
    const int cols = singleLabel ? 1 : sheet.cols;
    const int startSlot = singleLabel ? 1 : sheet.startSlot;
    const int perPage = slotsPerPage(rows, cols);
    const auto pageCount = static_cast<int>(pageCountFor(labelCount, rows, cols, startSlot));

    // One picture cache per export: each picture is loaded once and prepared once per size,
    // and the writer embeds a picture drawn again from the same QImage only once.
    PictureCache pictures;
    pictures.preload(pictureAddresses(*design, request.products));
    progress.report(kPreloadProgressEnd);
    if (cancelled())
        return exportError(kExportCancelled, QStringLiteral("Export cancelled"));

    LabelPaintOptions paintOptions;
    paintOptions.paper = paperOf(sheet);
    paintOptions.fontFamilyOverride = request.options.fontFamilyOverride;
    paintOptions.screenMarks = false;
    paintOptions.pictures = &pictures;
    paintOptions.forPdf = true;
    paintOptions.labelSizeMm = QSizeF(tagWidth, tagHeight);
    // A folded tent card is cut as a rectangle whatever the paper's shape.
    const bool tentCards = design->isTent() || paintOptions.paper.foldable();
    const bool roundSlots = paintOptions.paper.isRound() && !tentCards;

    QBuffer output;
    output.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&output);
        writer.setCreator(QStringLiteral("Tagsmith"));
        writer.setPageLayout(exactPageLayout(pageMm));
        QPainter painter(&writer);
        if (!painter.isActive())
            return exportError(kExportFailed, QStringLiteral("Could not start the PDF writer."));
        const double unitsPerMm = writer.resolution() / 25.4;
        const QTransform pageTransform = QTransform::fromScale(unitsPerMm, unitsPerMm);

        int currentPage = 0;
        for (int index = 0; index < labelCount; ++index) {
            if (cancelled()) {
                painter.end();
                return exportError(kExportCancelled, QStringLiteral("Export cancelled"));
            }
            const SlotPosition slot =
                slotOfPrintIndex({index, perPage, cols, static_cast<double>(startSlot)});
            while (currentPage < slot.pageIndex) {
                writer.newPage();
                ++currentPage;
            }
            const double x = singleLabel ? 0 : sheet.marginLeft + slot.col * (tagWidth + sheet.gapX);
            const double y = singleLabel ? 0 : sheet.marginTop + slot.row * (tagHeight + sheet.gapY);
            const QRectF slotRect(x, y, tagWidth, tagHeight);

            painter.setTransform(pageTransform);
            drawCutLines(painter, slotRect, request.options.cutLines, roundSlots);
            painter.setTransform(QTransform::fromTranslate(x, y) * pageTransform);
            paintLabel(painter, *design, request.products[static_cast<size_t>(index)], paintOptions);

            progress.report(kPreloadProgressEnd +
                            (kPlacementProgressEnd - kPreloadProgressEnd) * (index + 1) / labelCount);
        }
        painter.end();
    }
    if (cancelled())
        return exportError(kExportCancelled, QStringLiteral("Export cancelled"));

    auto finished = fixPageBoxesForPrinting(output.data(), pageMm);
    if (!finished)
        return exportError(kExportFailed, finished.error().message);
    PdfExport result;
    result.bytes = std::move(finished).value();
    result.fileSize = result.bytes.size();
    result.pageCount = pageCount;
    progress.report(100);
    return result;
}

} // namespace tagsmith
