/*
 * Decides from an address's text whether it can be imported; the sheet check builds on the
 * download check and also needs a sheet id in the text.
 */
#include "data/import_address.h"

#include "data/web_import.h"

#include <QUrl>

namespace tagsmith {

bool isDownloadableAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isGoogleSheetImportAddress(const QString& text)
{
    return isDownloadableAddress(text) && googleSheetId(text).has_value();
}

} // namespace tagsmith
