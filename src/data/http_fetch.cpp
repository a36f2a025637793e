/*
 * Downloads one http or https document without blocking the caller, and turns the ways it can end
 * into a single FetchResult. fetchDocument starts the request and hangs its handlers on the reply;
 * they share one PendingFetch, where the body grows and where a handler that aborts the transfer
 * first records why. For a request that was started, the finished handler alone reads that record
 * and reports the outcome. fetchDocumentBlocking runs the same path inside a local event loop and
 * returns what was reported.
 */
#include "data/http_fetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace tagsmith {

namespace {

// Shared by the handlers of one reply. The two flags tell the finished handler why a transfer was
// aborted, which the reply's error cannot: abort() leaves the same cancelled error in both cases.
struct PendingFetch {
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
};

// Qt's reply reads ahead of us without bound unless told otherwise; an endless answer then
// fills memory faster than our cap sees it.
constexpr qint64 kReadBufferBytes = qint64(1) << 20;

// Dividing by 1000.0 keeps fractions: 30000 gives "30 s" and 1500 gives "1.5 s".
QString secondsText(int ms)
{
    return QStringLiteral("%1 s").arg(ms / 1000.0);
}

// The cause of a failed transfer in plain words (Qt's texts are terse and partly technical).
QString transferFailure(const QNetworkReply& reply, const FetchOptions& options)
{
    switch (reply.error()) {
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("too many redirects (more than %1)").arg(options.maxRedirects);
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("the address redirects from https to plain http, which is not followed");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the server refused the connection");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the server %1 was not found").arg(reply.url().host());
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer timeout: no bytes for that long
        return QStringLiteral("no answer within %1").arg(secondsText(options.timeoutMs));
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection before the answer was complete");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("the secure connection failed (%1)").arg(reply.errorString());
    default:
        return reply.errorString();
    }
}

// The document stays empty, so a caller must look at ok() before using it.
FetchResult failed(FetchResult::Failure failure, QString detail)
{
    FetchResult result;
    result.failure = failure;
    result.detail = std::move(detail);
    return result;
}

} // namespace

void fetchDocument(QNetworkAccessManager& network, const QUrl& url, const FetchOptions& options,
                   QObject* context, std::function<void(FetchResult)> done)
{
    const QPointer<QObject> guard(context);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Reported through the event loop rather than from inside this call, so a bad address and
        // a real download look alike to the caller. The timer is bound to `context` and drops the
        // callback if that is destroyed first.
        QTimer::singleShot(0, context, [done = std::move(done)] {
            done(failed(FetchResult::Failure::NotObtained,
                        QStringLiteral("only http and https addresses can be downloaded")));
        });
        return;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(options.maxRedirects);
    request.setTransferTimeout(options.timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tagsmith"));
    QNetworkReply* reply = network.get(request);
    reply->setReadBufferSize(kReadBufferBytes);
    auto pending = std::make_shared<PendingFetch>();
    const qint64 cap = options.maxBytes;

    // The transfer timeout only notices silence; this one bounds the whole download.
    auto* deadline = new QTimer(reply);
    // A child of the reply, so it is deleted with it and cannot fire for a reply that is gone.
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, pending] {
        // Set before abort(), which itself emits finished: otherwise that handler would see only a
        // cancelled transfer.
        pending->timedOut = true;
        reply->abort();
    });
    deadline->start(options.timeoutMs);

    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, pending, cap] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Stops early when the announced length is already over the cap; a length equal to the cap
        // passes. Only 2xx answers count, so the announced length of an error page does not hide
        // its status. Without a Content-Length the running total in the next handler decides.
        if (status >= 200 && status < 300 && length.isValid() && length.toLongLong() > cap) {
            pending->tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, pending, cap] {
        pending->body += reply->readAll();
        if (pending->body.size() > cap) {
            pending->tooLarge = true;
            pending->body = {};
            reply->abort();
        }
    });
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, pending, guard, done = std::move(done), options, url] {
            // Scheduled first so that each return below frees the reply. The deletion waits for
            // the event loop, so the reply stays usable throughout this handler.
            reply->deleteLater();
            if (!guard)
                return;
            // Picks up bytes that came in after the last readyRead and applies the cap again,
            // because they were not counted there.
            if (!pending->tooLarge && reply->error() == QNetworkReply::NoError) {
                pending->body += reply->readAll();
                pending->tooLarge = pending->body.size() > options.maxBytes;
            }
            // The order of the checks from here on matters. Our own aborts come first, since they
            // leave an error on the reply too. The status comes next, since Qt also reports a 404
            // as a reply error and the status line says more. The transfer error comes last.
            if (pending->tooLarge) {
                done(failed(FetchResult::Failure::TooLarge,
                            QStringLiteral("the document is larger than %1, more than can be imported")
                                .arg(QString::fromStdString(describeBytes(options.maxBytes)))));
                return;
            }
            if (pending->timedOut) {
                done(failed(FetchResult::Failure::NotObtained,
                            pending->body.isEmpty()
                                ? QStringLiteral("no answer within %1").arg(secondsText(options.timeoutMs))
                                : QStringLiteral("the download did not finish within %1")
                                      .arg(secondsText(options.timeoutMs))));
                return;
            }
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            // A redirect still in hand is one that was not followed (too many, or to plain http).
            const bool redirectRefused =
                status >= 300 && status < 400 && reply->error() != QNetworkReply::NoError;
            // Status 0 means that no HTTP answer came, so the transfer error explains the failure
            // instead. A 302 left over after too many redirects goes there as well, while a 3xx
            // without a reply error is reported here by its status.
            if (status != 0 && (status < 200 || status >= 300) && !redirectRefused) {
                done(failed(FetchResult::Failure::NotObtained,
                            QStringLiteral("the server answered %1 %2").arg(status).arg(reason).trimmed()));
                return;
            }
            if (reply->error() != QNetworkReply::NoError) {
                done(failed(FetchResult::Failure::NotObtained, transferFailure(*reply, options)));
                return;
            }
            FetchResult result;
            result.document.body = std::move(pending->body);
            result.document.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
            result.document.finalUrl = reply->url().isValid() ? reply->url() : url;
            done(std::move(result));
        });
}

FetchResult fetchDocumentBlocking(const QUrl& url, const FetchOptions& options)
{
    // Declared first so that it is destroyed last; it owns the reply and deletes it if the
    // deferred deletion has not run by then.
    QNetworkAccessManager network;
    QEventLoop loop;
    FetchResult result;
    bool finished = false;
    fetchDocument(network, url, options, &loop, [&](FetchResult r) {
        result = std::move(r);
        finished = true;
        loop.quit();
    });
    // quit() has no effect on a loop that is not running yet, so after an early callback exec()
    // would wait for a second one that never comes.
    if (!finished)
        loop.exec();
    return result;
}

} // namespace tagsmith
