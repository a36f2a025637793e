#include "export/export_recording.h"

#include <QtGlobal>

namespace tagsmith {

ExportRecord makeExportRecord(const QString& fileName, const std::string& templateId, int productCount,
                              const PdfExport& pdf, const QDateTime& when)
{
    return newPriceTagExportRecord(fileName.toStdString(), templateId, productCount, pdf.pageCount,
                                   pdf.fileSize, when.toMSecsSinceEpoch());
}

Status recordExport(ExportHistoryStore& history, const ExportRecord& record, const QByteArray& pdf)
{
    auto saved = history.save(record, pdf);
    if (!saved)
        qWarning("[Desktop Export] Failed to save export history: %s", qPrintable(saved.error().message));
    return saved;
}

} // namespace tagsmith
