#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "data/import_settings.h"

#include <QString>

namespace tagsmith {

// Rows for a headless run (`tagsmith export --data ...`): a local file of any supported
// format (chosen by its suffix, in any letter case), "-" for CSV on standard input, or an
// http(s) address downloaded like the web-address source (a Google Sheets address is read
// through its CSV export). Blocks until done; downloads keep to the timeout and size cap of
// the settings. Needs a QCoreApplication for downloads.
Result<ProductList> importRowsForBatch(const QString& pathOrUrl);
Result<ProductList> importRowsForBatch(const QString& pathOrUrl, const ImportSettings& settings);

} // namespace tagsmith
