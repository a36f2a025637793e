#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "export/cut_lines.h"
#include "export/print_calibration.h"
#include "export/sheet_page_painter.h"
#include "host/printing.h"
#include "i18n/message_catalog.h"
#include "layout/print_settings.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tagsmith {
class LocalSettings;
class PictureCache;
} // namespace tagsmith

namespace tagsmith::ui {

// What to print: the same things an export takes.
struct PrintRunRequest {
    Template design;
    ProductList labels;  // the print list
    PrintSettings paper; // computed mode
    CutLineStyle cutLines = CutLineStyle::Corner;
    QString printer; // empty: the system's default printer
    bool calibrate = true;
    int jobCopies = 1; // copies of the whole job, made by the printer
    bool collate = false;
    // Instead of the labels, the calibration sheet on paper of this size.
    std::optional<QSizeF> calibrationSheet;
    // The frozen time and language of the labels' field templates; none: now, in the
    // translations' language, the continuing counters going on from the stored values.
    std::shared_ptr<const FieldJob> fieldJob;
};

// Error keys besides the print job's own.
inline constexpr const char* kNoPrinter = "print.no_printer";
inline constexpr const char* kUnknownPrinter = "print.unknown_printer";
inline constexpr const char* kPaperRefused = "print.paper_refused";

// One print run, from the request to the print service, for the window and the command line
// alike. open() sets the job up on the printer (the exact paper, the job's name); the window
// then shows the print dialog on job(); settle() checks the paper the printer has now, looks
// up the calibration and names the labels in the unprintable margin; send() draws the pages
// through the sheet painter (the same pages the PDF gets) and hands them over.
class PrintRun {
public:
    static Result<std::unique_ptr<PrintRun>> open(PrintRunRequest request, Translations translations,
                                                  LocalSettings* settings);
    ~PrintRun();

    host::PrintJob& job() { return *m_job; }
    std::int64_t pageCount() const;
    std::int64_t labelCount() const { return std::int64_t(m_request.labels.size()); }
    QSizeF paperMm() const { return m_geometry.pageMm; }
    QString jobName() const { return m_jobName; }
    QString printerName() const { return m_job->printerName(); }

    // The printer's page checked against the paper (set once more when it differs, then
    // refused), the calibration for printer, paper and tray, the margin warnings.
    Status settle();
    const QStringList& marginWarnings() const { return m_marginWarnings; }
    const std::optional<QString>& calibrationWarning() const { return m_calibrationWarning; }
    const std::optional<PrintCalibration>& calibration() const { return m_calibration; }

    // Blocking, for a worker thread. Progress 0-100. Once the printer has the job, the
    // continuing counters are stored for the next run.
    Result<host::SubmittedJob> send(const std::function<void(int)>& progress,
                                    const std::function<bool()>& cancelled);

private:
    PrintRun(PrintRunRequest request, Translations translations, LocalSettings* settings);
    Status checkPrinterTakesPaper() const;

    PrintRunRequest m_request;
    Translations m_translations;
    LocalSettings* m_settings;
    SheetGeometry m_geometry;
    QString m_jobName;
    std::unique_ptr<host::PrintJob> m_job;
    QStringList m_marginWarnings;
    std::optional<QString> m_calibrationWarning;
    std::optional<PrintCalibration> m_calibration;
};

} // namespace tagsmith::ui
