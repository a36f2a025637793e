#pragma once

#include "data/import_settings.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QObject;

namespace tagsmith {

struct FetchedDocument {
    QByteArray body;
    QString contentType; // empty when the answer named none
    QUrl finalUrl;       // after redirects
};

struct FetchResult {
    enum class Failure {
        None,
        NotObtained, // no connection, refused, timed out, an error status, too many redirects
        TooLarge,    // the answer is larger than the cap
    };
    Failure failure = Failure::None;
    QString detail; // the cause in plain words: "the server answered 404 Not Found", "no answer within 30 s"
    FetchedDocument document;

    bool ok() const { return failure == Failure::None; }
};

// Starts a plain GET of an http(s) address, bounded by the options (timeout, size cap, number
// of redirects; a redirect from https to http is refused). `done` is called exactly once, later,
// on the manager's thread, unless `context` is destroyed first.
void fetchDocument(QNetworkAccessManager& network, const QUrl& url, const FetchOptions& options,
                   QObject* context, std::function<void(FetchResult)> done);

// The same, waiting for the answer in a local event loop (needs a QCoreApplication).
FetchResult fetchDocumentBlocking(const QUrl& url, const FetchOptions& options);

} // namespace tagsmith
