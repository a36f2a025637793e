/*
 * Sorts what a user types into an import dialog into ready addresses and the kinds of problem that
 * hold an import back. webAddressProblem does the general check, and sheetAddressProblem builds on
 * its answer by also asking for a sheet id.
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

QString withWebScheme(const QString& text)
{
    return QStringLiteral("https://") + text.trimmed();
}

AddressProblem webAddressProblem(const QString& text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return AddressProblem::Empty;
    if (isDownloadableAddress(typed))
        return AddressProblem::None;
    // "example.com/data.csv" and "www.example.com": a host with a dot before any "/", no scheme.
    const QString host = typed.section(QLatin1Char('/'), 0, 0);
    // "example.com/data.csv" passes with the host "example.com". "localhost/data.csv" has no dot
    // and "example.com:8080/a" has a colon, so both end as NotWeb.
    if (!typed.contains(QLatin1String("://")) && host.contains(QLatin1Char('.')) &&
        !host.contains(QLatin1Char(':')) && isDownloadableAddress(withWebScheme(typed)))
        return AddressProblem::NoScheme;
    return AddressProblem::NotWeb;
}

AddressProblem sheetAddressProblem(const QString& text)
{
    const AddressProblem web = webAddressProblem(text);
    if (web == AddressProblem::Empty)
        return web;
    // The id is looked for in the completed address, so a sheet address lacking only its scheme
    // still reports NoScheme.
    const QString address = web == AddressProblem::NoScheme ? withWebScheme(text) : text;
    if (web != AddressProblem::NotWeb && !googleSheetId(address))
        return AddressProblem::NotSheet;
    return web;
}

} // namespace tagsmith
