/*
 * Builds the support, website and tutorials addresses from makerLinks() afresh on each call and
 * keeps no state.
 */
#include "editor/help_links.h"

#include "core/maker_links.h"

#include <QUrl>
#include <QUrlQuery>

namespace tagsmith {

QString supportMailAddress(const QString& subject)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(makerLinks().supportMail);
    QUrlQuery query;
    // Encoded first, so an "&" in the subject becomes "%26" and cannot start another query item.
    query.addQueryItem(QStringLiteral("subject"), QString::fromUtf8(QUrl::toPercentEncoding(subject)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString websiteAddress()
{
    return makerLinks().site;
}

QString websiteDomain()
{
    return QUrl(makerLinks().site).host();
}

QString tutorialsAddress()
{
    QString site = makerLinks().site;
    // Keeps "//docs" out of the result, however many slashes the site ends with.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QStringLiteral("/docs/tutorials");
}

} // namespace tagsmith
