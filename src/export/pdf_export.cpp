#include "export/pdf_export.h"

#include "export/pdf_page_boxes.h"
#include "layout/sheet_presets.h"
#include "layout/slots.h"
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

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

// A part needs at least this many pages: below it, a second writer's fonts cost more than
// the thread saves.
constexpr int kMinPagesPerPart = 8;

// What every part of one export draws with.
struct PartLayout {
    const Template& design;
    const ProductList& labels;
    const PrintSettings& sheet;
    const LabelPaintOptions& paintOptions;
    CutLineStyle cutLines;
    bool singleLabel;
    bool roundSlots;
    double tagWidth;
    double tagHeight;
    int perPage;
    int cols;
    int startSlot;
    QSizeF pageMm;
};

// Draws the labels of pages [firstPage, lastPage) into one writer document. `onLabel` runs
// after each label on the calling thread (progress, cancellation).
Status drawPart(const PartLayout& layout, int firstPage, int lastPage, QIODevice& out,
                std::atomic<int>& labelsDone, const std::atomic<bool>& stop,
                const std::function<void()>& onLabel = {})
{
    const int labelCount = static_cast<int>(layout.labels.size());
    const int skipped = startSlotOffset(layout.startSlot, layout.perPage);
    const int firstLabel = std::max(0, firstPage * layout.perPage - skipped);
    const int endLabel = std::min(labelCount, lastPage * layout.perPage - skipped);
    if (firstLabel >= endLabel)
        return Done{};

    QPdfWriter writer(&out);
    writer.setPageLayout(exactPageLayout(layout.pageMm));
    QPainter painter(&writer);
    if (!painter.isActive())
        return Error{QStringLiteral("Could not start the PDF writer."), QString::fromLatin1(kExportFailed)};
    const double unitsPerMm = writer.resolution() / 25.4;
    const QTransform pageTransform = QTransform::fromScale(unitsPerMm, unitsPerMm);
    const PrintSettings& sheet = layout.sheet;

    auto currentPage = static_cast<std::int64_t>(firstPage);
    for (int index = firstLabel; index < endLabel; ++index) {
        if (stop.load(std::memory_order_relaxed))
            break;
        const SlotPosition slot =
            slotOfPrintIndex({index, layout.perPage, layout.cols, static_cast<double>(layout.startSlot)});
        while (currentPage < slot.pageIndex) {
            writer.newPage();
            ++currentPage;
        }
        const double x =
            layout.singleLabel ? 0 : sheet.marginLeft + slot.col * (layout.tagWidth + sheet.gapX);
        const double y =
            layout.singleLabel ? 0 : sheet.marginTop + slot.row * (layout.tagHeight + sheet.gapY);

        painter.setTransform(QTransform::fromTranslate(x, y) * pageTransform);
        paintLabel(painter, layout.design, layout.labels[static_cast<size_t>(index)], layout.paintOptions);
        // Cut lines go on top: they lie on the slot's edge, and the label's background drawn
        // over them would hide their inner half (and all of a mark in some viewers).
        painter.setTransform(pageTransform);
        drawCutLines(painter, QRectF(x, y, layout.tagWidth, layout.tagHeight), layout.cutLines,
                     layout.roundSlots);

        labelsDone.fetch_add(1, std::memory_order_relaxed);
        if (onLabel)
            onLabel();
    }
    painter.end();
    return Done{};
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

    // Pages are drawn in parts on up to as many threads as there are cores, each part its own
    // writer document, and joined by the page-box pass: Qt's writer compresses every page on
    // the drawing thread, which otherwise makes a long run take several times longer.
    const PartLayout layout{*design,     request.products, sheet,    paintOptions, request.options.cutLines,
                            singleLabel, roundSlots,       tagWidth, tagHeight,    perPage,
                            cols,        startSlot,        pageMm};
    const int partCount =
        std::clamp(pageCount / kMinPagesPerPart, 1, std::max(1, QThread::idealThreadCount()));
    // Each part is written to a temporary file as it is drawn: the writer keeps only the page
    // being drawn, so a run of many thousand pages holds neither its parts nor the result.
    std::vector<std::unique_ptr<QTemporaryFile>> parts;
    for (int part = 0; part < partCount; ++part) {
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tagsmith-export-XXXXXX.pdf"));
        if (!file->open())
            return exportError(kExportFailed, QStringLiteral("Could not create a temporary file: %1")
                                                  .arg(file->errorString()));
        parts.push_back(std::move(file));
    }
    std::vector<Status> statuses(static_cast<size_t>(partCount), Status(Done{}));
    std::atomic<int> labelsDone = 0;
    std::atomic<bool> stop = false;
    std::vector<std::thread> helpers;
    const auto pageRange = [&](int part) {
        return std::pair{pageCount * part / partCount, pageCount * (part + 1) / partCount};
    };
    std::atomic<int> helpersRunning = partCount - 1;
    for (int part = 1; part < partCount; ++part) {
        helpers.emplace_back([&, part] {
            const auto [first, last] = pageRange(part);
            const auto index = static_cast<size_t>(part);
            statuses[index] = drawPart(layout, first, last, *parts[index], labelsDone, stop);
            helpersRunning.fetch_sub(1);
        });
    }
    // Progress and cancellation are handled on the calling thread only.
    const auto reportPlacement = [&] {
        progress.report(kPreloadProgressEnd +
                        (kPlacementProgressEnd - kPreloadProgressEnd) * labelsDone.load() / labelCount);
        if (cancelled())
            stop = true;
    };
    {
        const auto [first, last] = pageRange(0);
        statuses[0] = drawPart(layout, first, last, *parts[0], labelsDone, stop, reportPlacement);
    }
    while (helpersRunning.load() > 0) {
        reportPlacement();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (auto& helper : helpers)
        helper.join();
    reportPlacement();
    if (stop.load() || cancelled())
        return exportError(kExportCancelled, QStringLiteral("Export cancelled"));
    for (const auto& status : statuses) {
        if (!status)
            return exportError(kExportFailed, status.error().message);
    }

    std::vector<QString> partFiles;
    for (auto& part : parts) {
        if (!part->flush())
            return exportError(kExportFailed, QStringLiteral("Could not write a temporary file: %1")
                                                  .arg(part->errorString()));
        if (part->size() > 0)
            partFiles.push_back(part->fileName());
    }
    PdfExport result;
    QBuffer memory(&result.bytes);
    QIODevice* output = request.output;
    if (!output) {
        memory.open(QIODevice::WriteOnly);
        output = &memory;
    }
    const qint64 start = output->pos();
    if (const Status finished = assemblePrintDocument(partFiles, pageMm, *output); !finished)
        return exportError(kExportFailed, finished.error().message);
    result.fileSize = output->pos() - start;
    result.pageCount = pageCount;
    progress.report(100);
    return result;
}

} // namespace tagsmith
