#pragma once

#include "data/import_settings.h"

#include <QString>

namespace tagsmith {

// An address the web import can download: http or https with a host, surrounding spaces aside.
// The web-address dialog enables Import only for such an address.
bool isDownloadableAddress(const QString& text);

// A Google Sheets address the sheet import can read: a downloadable address holding a sheet id.
bool isGoogleSheetImportAddress(const QString& text);

} // namespace tagsmith
