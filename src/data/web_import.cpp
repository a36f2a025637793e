/*
 * Fetches product data from a web address or a Google Sheet and turns it into product rows. An
 * import starts a download, sorts its outcome into failures, web pages and data, parses the data
 * into a record, and passes that through finishImport before marking the rows as from the web. The
 * outcome, rows or an error, goes to the done callback. The blocking variants run the same imports
 * on a local event loop until the callback has fired or the caller's flag cancels the wait.
 */
#include "data/web_import.h"

#include "data/csv_reader.h"
#include "data/finish_import.h"
#include "data/import_messages.h"
#include "data/json_records.h"
#include "data/web_rows.h"
#include "data/xml_records.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTimer>

namespace tagsmith {

namespace {

// Looks at the raw bytes, before any decoding, so a UTF-8 byte-order mark has to be skipped by
// hand ahead of the whitespace.
bool beginsWithAngle(const QByteArray& body)
{
    qsizetype i = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // The cast keeps bytes above 0x7F from turning negative where char is signed, which would give
    // a meaningless code point.
    while (i < body.size() && QChar::isSpace(uchar(body[i])))
        ++i;
    return i < body.size() && body[i] == '<';
}

// A web page (a sign-in page, an error page answered with 200) served in place of the data.
bool looksLikeHtml(const Download& document)
{
    // Also true for an XHTML type, as "application/xhtml+xml" contains "html".
    if (document.contentType.contains(QLatin1String("html"), Qt::CaseInsensitive))
        return true;
    // A type that does not mention HTML is not taken at its word: the first 512 bytes are checked
    // too, ignoring leading whitespace and case.
    const QByteArray start = document.body.left(512).trimmed().toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html");
}

// QUrl reports -1 when the base names no port. An explicit one is kept, so a base on port 8080
// gives the host followed by ":8080".
QString hostPart(const ImportSettings& settings)
{
    const QUrl base(settings.googleSheetsBase);
    return base.port() < 0 ? base.host() : base.host() + QLatin1Char(':') + QString::number(base.port());
}

// Runs an import on this thread's own event loop. A set `cancelled` ends the wait within
// 50 ms; the download is then aborted as the network manager goes.
template <typename Start> Result<ProductList> waitFor(const std::atomic_bool* cancelled, Start&& start)
{
    constexpr int kCancelCheckMs = 50;
    QNetworkAccessManager network;
    QEventLoop loop;
    std::optional<Result<ProductList>> result;
    start(network, &loop, [&](Result<ProductList> r) {
        result.emplace(std::move(r));
        loop.quit();
    });
    // The callback may already have run inside start, as importFromGoogleSheet does for an empty
    // address. Its quit came before exec and has no effect on it, so entering the loop now would
    // wait for a second call that never comes.
    if (result)
        return std::move(*result);
    QTimer check;
    // Without a flag the timer is never started, and the wait lasts until the callback delivers.
    if (cancelled) {
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (cancelled->load())
                loop.quit();
        });
        check.start(kCancelCheckMs);
    }
    loop.exec();
    // A result that did arrive wins over a flag set at the same moment.
    if (!result)
        return Error{QStringLiteral("the import was cancelled"), {}};
    return std::move(*result);
}

} // namespace

// A plain text search, so an address typed without its scheme is recognised as well.
bool isGoogleSheetsAddress(const QString& address, const ImportSettings& settings)
{
    return address.contains(hostPart(settings) + QStringLiteral("/spreadsheets"));
}

// Picks the parser from the ending of the address or the content type, trying JSON, then CSV, then
// XML; an address ending in ".json" is read as JSON even if served as "text/csv". One ending in
// ".csv?x=1" does not count as ".csv", so there the content type decides.
Result<ImportRecord> readWebDocument(const QString& address, const QString& contentType,
                                     const QByteArray& body, const ImportLimits& limits)
{
    const auto endsWith = [&](const char* suffix) {
        return address.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    };
    const auto typeHas = [&](const char* word) {
        return contentType.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    if (endsWith(".json") || typeHas("json"))
        return parseJsonRecords(body, limits);
    if (endsWith(".csv") || typeHas("csv"))
        return readCsv(body, CsvMode::Lenient, limits);
    // The look into the body comes last and catches XML served under a general type such as
    // "text/plain".
    if (endsWith(".xml") || typeHas("xml") || beginsWithAngle(body))
        return parseXmlRecords(body, limits);
    return Error{QString::fromLatin1(importMessage::kUnknownWebFormat), {}};
}

void importFromUrl(QNetworkAccessManager& network, const QString& address, const ImportSettings& settings,
                   QObject* context, ImportDone done)
{
    const QString typed = address.trimmed();
    // The callback may run after this function has returned, so it owns copies of the address and
    // limits and takes over done. Every path through it calls done once and stops.
    startDownload(network, QUrl(typed), settings.fetch, context,
                  [typed, limits = settings.limits, done = std::move(done)](Download fetched) {
                      // The log gets this redacted form, not the address as typed.
                      const QString shown = redactedAddress(typed);
                      if (fetched.failure == Download::Failure::NotObtained) {
                          qCWarning(lcImport).noquote()
                              << "Web import of" << shown << "failed:" << fetched.detail;
                          done(importMessage::webNotObtained(fetched.detail));
                          return;
                      }
                      if (!fetched.ok()) {
                          qCWarning(lcImport).noquote()
                              << "Web import of" << shown << "failed:" << fetched.detail;
                          done(importMessage::webImport(fetched.detail));
                          return;
                      }
                      // Never data, whatever the address promised: read as XML or CSV, a page
                      // became rows of markup.
                      if (looksLikeHtml(fetched)) {
                          qCWarning(lcImport).noquote() << "Web import of" << shown << "failed: a web page";
                          done(importMessage::webPageNotData());
                          return;
                      }
                      // The format is judged by the address the user typed together with the
                      // content type of the answer.
                      auto record = readWebDocument(typed, fetched.contentType, fetched.body, limits);
                      if (!record) {
                          qCWarning(lcImport).noquote()
                              << "Web import of" << shown << "failed:" << record.error().message;
                          done(importMessage::webImport(record.error().message));
                          return;
                      }
                      done(markedAsFromTheWeb(finishImport(std::move(record).value())));
                  });
}

Result<ProductList> importFromUrlBlocking(const QString& address, const ImportSettings& settings,
                                          const std::atomic_bool* cancelled)
{
    return waitFor(cancelled, [&](QNetworkAccessManager& network, QObject* context, ImportDone done) {
        importFromUrl(network, address, settings, context, std::move(done));
    });
}

std::optional<QString> googleSheetId(const QString& address)
{
    // The id ends at the first character outside the set: "/spreadsheets/d/AbC_1/edit" gives
    // "AbC_1".
    static const QRegularExpression pattern(QStringLiteral("/spreadsheets/d/([A-Za-z0-9_-]+)"));
    const auto match = pattern.match(address);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

QString googleSheetAddressPattern(const ImportSettings& settings)
{
    return settings.googleSheetsBase + QStringLiteral("/spreadsheets/d/...");
}

// Only the sheet id is carried over from the typed address; whatever follows it there, such as a
// tab, is dropped.
QUrl googleSheetExportUrl(const QString& sheetId, const ImportSettings& settings)
{
    return QUrl(settings.googleSheetsBase + QStringLiteral("/spreadsheets/d/") + sheetId +
                QStringLiteral("/export?format=csv"));
}

void importFromGoogleSheet(QNetworkAccessManager& network, const QString& address,
                           const ImportSettings& settings, QObject* context, ImportDone done)
{
    const QString typed = address.trimmed();
    // Both input errors are reported before any download starts, so done runs while the caller is
    // still inside this call.
    if (typed.isEmpty()) {
        done(importMessage::googleSheetInputEmpty());
        return;
    }
    const auto id = googleSheetId(typed);
    if (!id) {
        done(importMessage::googleSheetInvalidAddress(googleSheetAddressPattern(settings)));
        return;
    }
    startDownload(network, googleSheetExportUrl(*id, settings), settings.fetch, context,
                  [limits = settings.limits, done = std::move(done)](Download fetched) {
                      // A sign-in page arrives as a successful download, so it is checked here and
                      // reported like a sheet that could not be fetched. Read as CSV, it would
                      // turn into rows of markup.
                      if (fetched.failure == Download::Failure::NotObtained ||
                          (fetched.ok() && looksLikeHtml(fetched))) {
                          qCWarning(lcImport)
                              << "Google Sheet Fetch Error:"
                              << (fetched.ok() ? QStringLiteral("a sign-in page instead of CSV")
                                               : fetched.detail);
                          done(importMessage::googleSheetFetchFailed());
                          return;
                      }
                      if (!fetched.ok()) {
                          done(importMessage::googleSheetUnexpected(fetched.detail));
                          return;
                      }
                      auto record = readCsv(fetched.body, CsvMode::Lenient, limits);
                      if (!record) {
                          done(importMessage::googleSheetUnexpected(record.error().message));
                          return;
                      }
                      // A sheet that parses but holds no records gets a message of its own instead
                      // of an empty product list.
                      if (record->records.empty()) {
                          done(importMessage::googleSheetEmpty());
                          return;
                      }
                      done(markedAsFromTheWeb(finishImport(std::move(record).value())));
                  });
}

Result<ProductList> importFromGoogleSheetBlocking(const QString& address, const ImportSettings& settings,
                                                  const std::atomic_bool* cancelled)
{
    // The network manager and the context belong to waitFor and live only as long as its wait.
    return waitFor(cancelled, [&](QNetworkAccessManager& network, QObject* context, ImportDone done) {
        importFromGoogleSheet(network, address, settings, context, std::move(done));
    });
}

} // namespace tagsmith
