#include "export/export_naming.h"

namespace tagsmith {

QString exportFileName(const std::string& templateId, const QDateTime& when)
{
    QString name = QStringLiteral("Tagwright");
    if (!templateId.empty())
        name += '_' + QString::fromStdString(templateId).replace('/', '-');
    // The editor's clock: local time, 24-hour, no seconds (two exports in one minute share a name).
    name += '_' + when.toLocalTime().toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".pdf");
    return name;
}

} // namespace tagsmith
