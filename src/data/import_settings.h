#pragma once

#include "data/import_record.h"

#include <QString>
#include <QUrl>

namespace tagsmith {

// How downloads are bounded: an answer must arrive within the timeout, be no larger than the
// cap, and reach its document in at most so many redirects.
struct FetchOptions {
    int timeoutMs = 30'000;
    qint64 maxBytes = qint64(64) << 20;
    int maxRedirects = 5;
};

// The settings of the import sources. The Google addresses are settings so that tests (and a
// mirror, should one ever be needed) can point them elsewhere.
struct ImportSettings {
    ImportLimits limits;
    FetchOptions fetch;
    // Scheme and host (and port) of Google Sheets; a sheet address is this, "/spreadsheets/d/",
    // the id and more.
    QString googleSheetsBase = QStringLiteral("https://docs.google.com");
    QString googleSheetsHelpUrl = QStringLiteral("https://support.google.com/drive/answer/2494822?hl=en");
};

} // namespace tagsmith
