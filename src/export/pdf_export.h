#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "export/cut_lines.h"
#include "export/print_calibration.h"
#include "export/print_counters.h"
#include "fields/field_template.h"
#include "layout/print_settings.h"

#include <QByteArray>
#include <QSizeF>

class QIODevice;
class QPainter;

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

struct PdfExportOptions {
    std::string templateId;
    // The current design; wins over `templateId`.
    std::optional<Template> customTemplate;
    // The sheet in computed mode: the margins are the position of slot 1.
    PrintSettings paper;
    std::string fontFamilyOverride = "Times New Roman";
    CutLineStyle cutLines = CutLineStyle::Corner;
    // A printer's correction, for a PDF that goes to that printer: every finished page is
    // moved and scaled by it (see PrintCalibration). None: the pages as laid out.
    std::optional<PrintCalibration> calibration;
    // The job's frozen time, language and counter starts for the design's field templates;
    // none: the moment the export starts, in English, every counter at its start.
    std::shared_ptr<const FieldJob> fieldJob;
};

// Sixty addresses that never answer otherwise take 150 s, six at a time and 15 s each.
inline constexpr int kDefaultPictureBudgetMs = 20'000;

struct PdfExportRequest {
    // The print list, in print order (rows times copies).
    ProductList products;
    PdfExportOptions options;
    // Where `templateId` is looked up when there is no custom template.
    std::vector<Template> templates;
    // 0–100, from the thread the export runs on; called only when the value changes.
    std::function<void(int)> onProgress;
    // Polled between labels and while pictures load; true stops the export with no result.
    std::function<bool()> isCancelled;
    // How long all the pictures of the labels may take to load together; pictures that have
    // not arrived by then are left out of the labels (PdfExport::picturesLeftOut). 0: no
    // overall bound, only each picture's own limits.
    int pictureBudgetMs = kDefaultPictureBudgetMs;
    // Where the document goes as it is finished; none: into PdfExport::bytes. A long run
    // written to a file is never held in memory whole.
    QIODevice* output = nullptr;
};

struct PdfExport {
    QByteArray bytes; // empty when the request named an output device
    qint64 fileSize = 0;
    int pageCount = 0;
    int picturesLeftOut = 0; // pictures that had not loaded when the picture budget ran out
    // The continuing counters the labels printed, for the caller to store once the file is
    // kept (storeCounterEnds) and for the history record.
    std::vector<CounterRange> counters;
    // The frozen time today() and now() gave every label ("2025-03-01T09:30:00"), when the
    // design asks for it.
    std::optional<std::string> frozenNow;
};

// Error keys, for callers that tell the cases apart.
inline constexpr const char* kExportNothingToPrint = "export.nothing_to_print";
inline constexpr const char* kExportTemplateNotFound = "export.template_not_found";
inline constexpr const char* kExportCancelled = "export.cancelled";
inline constexpr const char* kExportFailed = "export.failed";

// Writes the print list as one PDF: every page exactly the paper's size (landscape when
// wider than tall), each label at its slot (the start slot shifts the first sheet only),
// cut lines around printed slots, one label per page on single-label paper. Every label is
// drawn by the label painter. Blocking and self-contained, so it can run on a worker thread
// (QtConcurrent::run); needs a QGuiApplication to exist. An empty print list, an unknown
// design or a cancellation give an error and no bytes.
Result<PdfExport> generatePriceTagPDF(const PdfExportRequest& request);

// Draws one page: the painter maps one unit to one millimetre of the page, its top-left corner
// at the origin. False stops the document there.
using PdfPagePainter = std::function<bool(QPainter& painter, std::int64_t page)>;

// A small document of `pageCount` pages drawn on this thread, every page `pageMm` and moved by
// `calibration` when given, written to `out` with exact page boxes and the print-at-100 %
// preference.
Status writeExactPdf(QSizeF pageMm, std::int64_t pageCount, const PdfPagePainter& paintPage, QIODevice& out,
                     const std::optional<PrintCalibration>& calibration = {});

} // namespace tagsmith
