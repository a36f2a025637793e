#pragma once

#include "data/import_settings.h"

#include <QString>

namespace tagsmith {

// An address the web import can download: http or https with a host, surrounding spaces aside.
// The web-address dialog enables Import only for such an address.
bool isDownloadableAddress(const QString& text);

// A Google Sheets address the sheet import can read: a downloadable address holding a sheet id.
bool isGoogleSheetImportAddress(const QString& text);

// Why an import dialog's Import button is not ready for its input yet.
enum class AddressProblem {
    None,     // it can import
    Empty,    // nothing typed
    NoScheme, // "example.com/data.csv": a web address once "https://" is put in front
    NotWeb,   // another scheme ("ftp:", "file:") or no address at all
    NotSheet, // a web address without a Google Sheets document id
};
AddressProblem webAddressProblem(const QString& text);
AddressProblem sheetAddressProblem(const QString& text);
// The input with "https://" in front, for an input whose problem is NoScheme.
QString withWebScheme(const QString& text);

} // namespace tagsmith
