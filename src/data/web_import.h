#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "data/import_record.h"
#include "data/import_settings.h"

#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QObject;

namespace tagsmith {

using ImportDone = std::function<void(Result<ProductList>)>;

// --- Web address ---

// An address holding the Google Sheets host followed by "/spreadsheets" belongs in the Google
// Sheets import; the web-address dialog hands it over without downloading anything.
bool isGoogleSheetsAddress(const QString& address, const ImportSettings& settings = {});

// Chooses the reader of a downloaded document, first match wins: JSON when the address ends
// with ".json" or the content type names json; CSV (lenient) for ".csv" or csv; XML for
// ".xml", xml, or a body that begins with "<". The address suffix is compared in any letter
// case and, as typed, with its query: "data.json?x=1" is known only by its content type.
Result<ImportRecord> readWebDocument(const QString& address, const QString& contentType,
                                     const QByteArray& body, const ImportLimits& limits = {});

// Downloads the address and builds its rows. Failures: "Could not download the file: " and
// the cause when the document cannot be obtained, "Import failed: " and a description for everything else,
// "File appears to be empty" when it holds no records (the dialog closes on that one).
void importFromUrl(QNetworkAccessManager& network, const QString& address, const ImportSettings& settings,
                   QObject* context, ImportDone done);
// The blocking forms wait on their own event loop; a set `cancelled` makes them give up (the
// download is aborted) and fail at once.
Result<ProductList> importFromUrlBlocking(const QString& address, const ImportSettings& settings = {},
                                          const std::atomic_bool* cancelled = nullptr);

// --- Google Sheets ---

// The sheet id: the run of A-Z, a-z, 0-9, "-" and "_" after the first "/spreadsheets/d/".
std::optional<QString> googleSheetId(const QString& address);
// The pattern shown in the dialog and in its error: the host, then "/spreadsheets/d/...".
QString googleSheetAddressPattern(const ImportSettings& settings = {});
// The CSV export of the document's first tab; anything else in the user's address is ignored.
QUrl googleSheetExportUrl(const QString& sheetId, const ImportSettings& settings = {});

// Downloads the sheet's CSV export and builds its rows. A sheet not shared by link answers with
// a sign-in page instead of CSV, which fails like any download: "Failed to fetch data. Please
// ensure your sheet is 'Anyone with the link' accessible." (the view offers the help address of
// the settings with it). An empty input, an address without a sheet id and a sheet without
// records fail before or instead of the import. `done` may run before this returns when the
// input itself is wrong.
void importFromGoogleSheet(QNetworkAccessManager& network, const QString& address,
                           const ImportSettings& settings, QObject* context, ImportDone done);
Result<ProductList> importFromGoogleSheetBlocking(const QString& address,
                                                  const ImportSettings& settings = {},
                                                  const std::atomic_bool* cancelled = nullptr);

} // namespace tagsmith
