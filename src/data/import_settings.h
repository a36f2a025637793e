#pragma once

#include "core/download.h"
#include "data/import_record.h"

#include <QString>
#include <QUrl>

namespace tagsmith {

// The settings of the import sources. The Google addresses are settings so that tests (and a
// mirror, should one ever be needed) can point them elsewhere.
struct ImportSettings {
    ImportLimits limits;
    DownloadLimits fetch; // the same bounds as every other download
    // Scheme and host (and port) of Google Sheets; a sheet address is this, "/spreadsheets/d/",
    // the id and more.
    QString googleSheetsBase = QStringLiteral("https://docs.google.com");
    QString googleSheetsHelpUrl = QStringLiteral("https://support.google.com/drive/answer/2494822?hl=en");
};

} // namespace tagsmith
