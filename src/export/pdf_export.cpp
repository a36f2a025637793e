#include "export/pdf_export.h"

#include "export/pdf_document.h"
#include "export/pdf_fonts.h"
#include "export/pdf_paint_device.h"
#include "export/pdf_part.h"
#include "export/sheet_page_painter.h"
#include "layout/sheet_presets.h"
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QTemporaryFile>

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace tagsmith {

namespace {

// Progress shares: pictures are prepared up to 20, labels fill up to 99, the fonts written
// at the end and the hand-over give 100.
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

// A part needs at least this many pages: below it, a second writer's fonts cost more than
// the thread saves.
constexpr int kMinPagesPerPart = 8;
// A part has at most this many pages: the join reads a part whole (about 12 KB a page).
constexpr int kMaxPagesPerPart = 1000;

// Draws pages [firstPage, lastPage) into one part, each moved by `calibration` when given.
Status drawPart(QSizeF pageMm, std::int64_t firstPage, std::int64_t lastPage, const PdfPagePainter& paintPage,
                PdfPart& part, PdfFonts& fonts, const std::optional<PrintCalibration>& calibration)
{
    PdfPageDevice device(pageMm, part, fonts);
    QPainter painter(&device);
    if (!painter.isActive())
        return Error{QStringLiteral("Could not start the PDF writer."), QString::fromLatin1(kExportFailed)};
    QTransform page = QTransform::fromScale(kPdfPointsPerMm, kPdfPointsPerMm);
    if (calibration)
        page = calibrationTransform(*calibration) * page;
    for (std::int64_t index = firstPage; index < lastPage; ++index) {
        if (index > firstPage)
            device.newPage();
        painter.setTransform(page);
        if (!paintPage(painter, index))
            break;
    }
    painter.end();
    return Done{};
}

Error exportError(const char* key, const QString& message)
{
    return Error{message, QString::fromLatin1(key)};
}

// The labels drawn so far by all parts, and which parts are finished. The drawing threads
// only count labels; the exporting thread looks at the count a few times a second (waking it
// for every label cost a tenth of a long run) and at once when a part finishes.
class PartProgress {
public:
    explicit PartProgress(int parts) : m_finished(size_t(parts), false) {}
    void labelDone() { m_labels.fetch_add(1, std::memory_order_relaxed); }
    void partFinished(size_t part)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished[part] = true;
        }
        m_changed.notify_one();
    }
    // Waits a moment or until `part` has finished; gives the labels done and whether it has.
    std::pair<int, bool> waitFor(size_t part)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return m_finished[part]; });
        return {m_labels.load(std::memory_order_relaxed), m_finished[part]};
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<int> m_labels = 0;
    std::vector<bool> m_finished;
};

} // namespace

Status writeExactPdf(QSizeF pageMm, std::int64_t pageCount, const PdfPagePainter& paintPage, QIODevice& out,
                     const std::optional<PrintCalibration>& calibration)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tagsmith-pages-XXXXXX.part"));
    if (!file.open())
        return Error{QStringLiteral("Could not create a temporary file: %1").arg(file.errorString()),
                     QString::fromLatin1(kExportFailed)};
    PdfFonts fonts;
    PdfPart part(file);
    if (Status drawn = drawPart(pageMm, 0, pageCount, paintPage, part, fonts, calibration); !drawn)
        return drawn;
    if (!file.flush())
        return Error{QStringLiteral("Could not write a temporary file: %1").arg(file.errorString()),
                     QString::fromLatin1(kExportFailed)};
    try {
        return writePdfDocument(
            1, [&](std::size_t) { return PdfPartFile{&part, file.fileName()}; }, fonts, pageMm, out);
    } catch (const std::exception& error) {
        return Error{QString::fromUtf8(error.what()), QString::fromLatin1(kExportFailed)};
    }
}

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
    const double tagWidth = sheet.tagWidth > 0 ? sheet.tagWidth : design->width();
    const double tagHeight = sheet.tagHeight > 0 ? sheet.tagHeight : design->height();
    const bool singleLabel = isSingleCustomLabel(sheet);
    if (!(tagWidth > 0) || !(tagHeight > 0) || (!singleLabel && (!(sheet.width > 0) || !(sheet.height > 0))))
        return exportError(kExportFailed, QStringLiteral("The paper or label size is not above zero."));

    // One picture cache per export: each picture is loaded once and prepared once per size,
    // and the writer embeds a picture drawn again from the same QImage only once.
    PictureCache pictures;
    const PreloadOutcome preloaded = pictures.preload(pictureAddresses(*design, request.products),
                                                      {request.pictureBudgetMs, request.isCancelled});
    progress.report(kPreloadProgressEnd);
    if (preloaded.cancelled || cancelled())
        return exportError(kExportCancelled, QStringLiteral("Export cancelled"));

    const SheetPageContent content =
        makeSheetPageContent(*design, request.products, sheet, request.options.cutLines, &pictures, true,
                             request.options.fieldJob);
    const int labelCount = static_cast<int>(request.products.size());
    const auto pageCount = static_cast<int>(content.geometry.pageCount(labelCount));

    // Pages are drawn in parts on up to as many threads as there are cores, each part's pages
    // and pictures written to a temporary file of its own, and joined into the document by
    // the calling thread; the fonts are the document's, shared by every part. The parts run
    // on a pool of this export's own, so a busy global pool never holds them up.
    const int threadCount =
        std::clamp(pageCount / kMinPagesPerPart, 1, std::max(1, QThread::idealThreadCount()));
    // The join reads one part at a time: a run of many thousand pages holds neither its parts
    // nor the result.
    const int partCount = std::max(threadCount, (pageCount + kMaxPagesPerPart - 1) / kMaxPagesPerPart);
    std::vector<std::unique_ptr<QTemporaryFile>> files;
    std::vector<std::unique_ptr<PdfPart>> parts(static_cast<size_t>(partCount));
    for (int part = 0; part < partCount; ++part)
        files.push_back(std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                         QStringLiteral("/tagsmith-export-XXXXXX.part")));
    PdfFonts fonts;
    std::vector<Status> statuses(static_cast<size_t>(partCount), Status(Done{}));
    std::atomic<bool> stop = false;
    const auto stopped = [&] { return stop.load(std::memory_order_relaxed); };
    PartProgress partProgress(partCount);
    const auto labelDone = [&] { partProgress.labelDone(); };

    QThreadPool pool;
    pool.setMaxThreadCount(threadCount);
    for (int part = 0; part < partCount; ++part) {
        pool.start([&, part] {
            const auto index = static_cast<size_t>(part);
            QTemporaryFile& file = *files[index];
            if (stopped()) {
                // Cancelled before this part began.
            } else if (!file.open()) {
                statuses[index] = exportError(
                    kExportFailed,
                    QStringLiteral("Could not create a temporary file: %1").arg(file.errorString()));
            } else {
                try {
                    parts[index] = std::make_unique<PdfPart>(file);
                    statuses[index] = drawPart(
                        content.geometry.pageMm, std::int64_t(pageCount) * part / partCount,
                        std::int64_t(pageCount) * (part + 1) / partCount,
                        [&](QPainter& painter, std::int64_t page) {
                            return paintSheetPage(painter, content, page, stopped, labelDone);
                        },
                        *parts[index], fonts, request.options.calibration);
                } catch (const std::exception& error) {
                    statuses[index] = exportError(kExportFailed, QString::fromUtf8(error.what()));
                }
                if (statuses[index] && (!file.flush() || file.error() != QFileDevice::NoError))
                    statuses[index] = exportError(
                        kExportFailed,
                        QStringLiteral("Could not write a temporary file: %1").arg(file.errorString()));
                file.close();
            }
            partProgress.partFinished(index);
        });
    }
    PdfExport result;
    QBuffer memory(&result.bytes);
    QIODevice* output = request.output;
    if (!output) {
        memory.open(QIODevice::WriteOnly);
        output = &memory;
    }
    const qint64 start = output->pos();
    // The calling thread joins the parts while later ones are still drawn, each as soon as it
    // is finished, and handles progress and cancellation while it waits for one.
    bool wasCancelled = false;
    const auto partFile = [&](std::size_t part) {
        if (part > 0)
            files[part - 1]->remove(); // joined: its disk space goes back at once
        for (;;) {
            const auto [labels, finished] = partProgress.waitFor(part);
            progress.report(kPreloadProgressEnd +
                            (kPlacementProgressEnd - kPreloadProgressEnd) * labels / labelCount);
            if (cancelled()) {
                wasCancelled = true;
                stop = true;
                throw std::runtime_error("cancelled");
            }
            if (finished)
                break;
        }
        if (!statuses[part])
            throw std::runtime_error(statuses[part].error().message.toStdString());
        if (!parts[part])
            throw std::runtime_error("cancelled");
        return PdfPartFile{parts[part].get(), files[part]->fileName()};
    };
    const Status joined =
        writePdfDocument(size_t(partCount), partFile, fonts, content.geometry.pageMm, *output);
    if (!joined) {
        stop = true;
        pool.waitForDone();
        if (wasCancelled)
            return exportError(kExportCancelled, QStringLiteral("Export cancelled"));
        for (const auto& status : statuses) {
            if (!status)
                return exportError(kExportFailed, status.error().message);
        }
        return exportError(kExportFailed, joined.error().message);
    }
    result.fileSize = output->pos() - start;
    result.pageCount = pageCount;
    result.picturesLeftOut = preloaded.leftOut;
    result.counters = continuingCounterRanges(content);
    if (content.labelOptions.fields->usesTime)
        result.frozenNow = fieldText(FieldValue::ofDateTime(content.labelOptions.job->now));
    progress.report(100);
    return result;
}

} // namespace tagsmith
