#pragma once

#include "core/result.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace tagsmith::host {

// The printers of the system's print service (CUPS on Linux and macOS), as they are now.
struct PrinterDescription {
    QString name;
    bool isDefault = false;
    QSizeF defaultPaperMm;
    QString state; // "idle", "printing", "stopped" or "error"
    std::vector<QSizeF> paperSizesMm;
    bool customSizes = false;
    QSizeF customMinMm;
    QSizeF customMaxMm;
};

std::vector<PrinterDescription> installedPrinters();
std::optional<PrinterDescription> findPrinter(const QString& name);

// What the print dialog is asked with; the dialog changes the printer in place (which printer,
// copies, collation, page range, the printer's own options).
struct PrintDialogRequest {
    QPrinter& printer;
    QString title;
    int pageCount = 1;
};

// The print dialog in force: Qt's own unless a test replaced it. True when the user chose to
// print. Tests answer it the way a user would (another printer, a page range, other paper)
// and the code after it runs as it does for the user.
using PrintDialogHook = std::function<bool(QWidget* parent, const PrintDialogRequest& request)>;
PrintDialogHook& printDialogHook();
void resetPrintDialogHook();

// A job accepted by the print service.
struct SubmittedJob {
    int jobId = 0; // 0 where the print service does not tell
    int pages = 0;
};

inline constexpr const char* kPrintCancelled = "print.cancelled";
inline constexpr const char* kPrintFailed = "print.failed";

// One print job on one printer, its page exactly the paper asked for: full-page mode (the
// origin is the paper's corner, nothing is shifted by the printer's margins) and a page size
// matched exactly, always upright. On CUPS the job asks for no scaling (print-scaling=none,
// fit-to-page off), so the queue's filters print every millimetre where it was drawn.
class PrintJob {
public:
    // An empty name picks the system's default printer.
    explicit PrintJob(const QString& printerName = {});
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    bool isValid() const;
    QString printerName() const;
    QPrinter& printer() { return *m_printer; }

    void setPaper(QSizeF paperMm);
    // The page the printer has set up now (the dialog may have changed it), upright as sent.
    QSizeF pageSizeMm() const;
    // Where the printer cannot print at the current paper, at each edge.
    QMarginsF unprintableMarginsMm() const;
    // The tray (input slot) the printer's options name; empty for the printer's default.
    QString tray() const;
    void setDocumentName(const QString& name);
    // Copies of the whole job, made by the printer.
    void setCopies(int copies, bool collate);

    // Through printDialogHook(); true to print.
    bool askOptions(QWidget* parent, const QString& title, int pageCount);
    // The pages (from 0) the dialog's page range asks for, in printing order.
    std::vector<std::int64_t> pagesToPrint(std::int64_t pageCount) const;

    // Paints the pages and hands the job to the print service. Each page is painted with the
    // painter mapping one unit to one millimetre of the paper, first through `pageTransformMm`
    // (a calibration). `paintPage` false, or `cancelled` true between pages, stops: nothing
    // is printed (on CUPS the job is held and cancelled at once). `onPage` runs after each.
    // Blocking; may run on a worker thread once the dialog is over.
    Result<SubmittedJob> print(const std::vector<std::int64_t>& pages,
                               const std::function<bool(QPainter&, std::int64_t)>& paintPage,
                               const QTransform& pageTransformMm, const std::function<bool()>& cancelled,
                               const std::function<void(int done)>& onPage);

private:
    void setCupsOptions(bool hold);

    std::unique_ptr<QPrinter> m_printer;
};

} // namespace tagsmith::host
