#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

namespace tagsmith {

// How every download is bounded, rows and pictures alike: the whole answer must arrive within
// the timeout (not only without a silence that long), be no larger than the cap once unpacked,
// and reach its document in at most so many redirects.
struct DownloadLimits {
    int timeoutMs = 30'000;
    qint64 maxBytes = qint64(64) << 20;
    int maxRedirects = 5;
};

struct Download {
    enum class Failure {
        None,
        NotObtained, // no connection, refused, timed out, an error status, a redirect not followed
        TooLarge,    // the answer is, or unpacks to, more than the cap
    };
    Failure failure = Failure::None;
    // The cause in plain words ("the server answered 404 Not Found", "no answer within 30 s",
    // "the answer unpacks to more than 64 MB"), never holding a password of the address.
    QString detail;
    QByteArray body;     // unpacked
    QString contentType; // empty when the answer named none
    QUrl finalUrl;       // after redirects

    bool ok() const { return failure == Failure::None; }
};

// Starts a plain GET of an http(s) address within the limits. Redirects are followed up to the
// limit, never from https to plain http. The answer may come packed (gzip, deflate): it is
// unpacked here as it arrives and stopped as soon as it passes the cap. `done` is called exactly
// once, later, on the manager's thread, unless `context` is destroyed first. Returns the reply,
// which the caller may abort (then `done` reports the answer as not obtained), or null when the
// address is not one to download.
QNetworkReply* startDownload(QNetworkAccessManager& network, const QUrl& url, const DownloadLimits& limits,
                             QObject* context, std::function<void(Download)> done);

// The same, waiting for the answer in a local event loop (needs a QCoreApplication).
Download downloadBlocking(const QUrl& url, const DownloadLimits& limits = {});

// An address as it may be shown or written to the log: a password in it becomes "***".
QString redactedAddress(const QString& address);
// `text` with every spelling of `address`'s password replaced by "***", for messages that
// quote the address (Qt's error texts do).
QString withoutPassword(QString text, const QUrl& address);

} // namespace tagsmith
