/*
 * Builds the history record of a finished export, stores it together with the PDF, and decides
 * what to offer the user after saving. makeExportRecord extends the basic record with optional
 * metadata, and recordExport hands the result to the history store, repeating the save while the
 * store is locked.
 */
#include "export/export_recording.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtGlobal>

namespace tagsmith {

ExportRecord makeExportRecord(const QString& fileName, const std::string& templateId, int productCount,
                              const PdfExport& pdf, const QDateTime& when,
                              const std::optional<QString>& writtenTo)
{
    ExportRecord record = newPriceTagExportRecord(fileName.toStdString(), templateId, productCount,
                                                  pdf.pageCount, pdf.fileSize, when.toMSecsSinceEpoch());
    // Optional keys are added only when there is a value, so a reader can tell an absent one from
    // an empty one.
    if (writtenTo)
        record.metadata["path"] = writtenTo->toStdString();
    // What the labels' templates were filled with, so that a run can be told again.
    if (!pdf.counters.empty())
        record.metadata["counters"] = counterRangesJson(pdf.counters);
    if (pdf.frozenNow)
        record.metadata["now"] = *pdf.frozenNow;
    return record;
}

Status recordExport(ExportHistoryStore& history, const ExportRecord& record, const QByteArray& pdf,
                    std::chrono::milliseconds lockPatience)
{
    QElapsedTimer waited;
    waited.start();
    auto saved = history.save(record, pdf);
    // Only a locked store is worth another try; other errors end the loop at once. Patience is
    // checked before each sleep, so zero means a single attempt, and the last try can start after
    // the patience has run out.
    while (!saved && saved.error().key == QLatin1String(kStoreLocked) &&
           waited.elapsed() < lockPatience.count()) {
        QThread::msleep(100);
        saved = history.save(record, pdf);
    }
    if (!saved)
        qWarning("[Desktop Export] Failed to save export history: %s", qPrintable(saved.error().message));
    return saved;
}

SavedExportAction savedExportAction(const std::optional<QString>& saved, const QString& fileName)
{
    // An empty path is treated like a cancelled dialog.
    if (!saved || saved->isEmpty())
        return SavedExportAction::None;
    return *saved == fileName ? SavedExportAction::OpenFile : SavedExportAction::RevealInFileManager;
}

} // namespace tagsmith
