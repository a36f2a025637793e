#include "core/download.h"

#include "core/bounded_read.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <zlib.h>

#include <memory>

namespace tagsmith {

namespace {

// Qt's reply reads ahead of us without bound unless told otherwise; an endless answer then
// fills memory faster than our cap sees it.
constexpr qint64 kReadBufferBytes = qint64(1) << 20;
constexpr qsizetype kUnpackStep = 1 << 16;

QString secondsText(int ms)
{
    return QStringLiteral("%1 s").arg(ms / 1000.0);
}

QString bytesText(qint64 bytes)
{
    return QString::fromStdString(describeBytes(bytes));
}

// Unpacks a gzip or deflate answer as it arrives. Qt would unpack it too, but only tells of
// a bomb by a ratio, late, in words of its own, and with an internal warning on standard
// error; here the unpacked size is counted against the cap.
class Unpacker {
public:
    Unpacker()
    {
        // 15 + 32: a zlib or a gzip header, whichever comes.
        m_ready = inflateInit2(&m_stream, 15 + 32) == Z_OK;
    }
    ~Unpacker()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    Unpacker(const Unpacker&) = delete;
    Unpacker& operator=(const Unpacker&) = delete;

    // Appends what `packed` unpacks to, stopping once `out` passes `cap`. False when the
    // bytes are not a packed stream.
    bool unpack(const QByteArray& packed, QByteArray& out, qint64 cap)
    {
        if (!m_ready)
            return false;
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
        m_stream.avail_in = uInt(packed.size());
        bool more = m_stream.avail_in > 0;
        while (more && out.size() <= cap) {
            if (m_ended) {
                // Another gzip member follows the first.
                if (inflateReset(&m_stream) != Z_OK)
                    return false;
                m_ended = false;
            }
            const qsizetype at = out.size();
            out.resize(at + kUnpackStep);
            m_stream.next_out = reinterpret_cast<Bytef*>(out.data() + at);
            m_stream.avail_out = uInt(kUnpackStep);
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            out.resize(at + (kUnpackStep - qsizetype(m_stream.avail_out)));
            if (status == Z_DATA_ERROR && !m_triedRaw && m_stream.total_out == 0) {
                // Some servers send "deflate" without its zlib header.
                m_triedRaw = true;
                inflateEnd(&m_stream);
                m_stream = {};
                m_ready = inflateInit2(&m_stream, -15) == Z_OK;
                if (!m_ready)
                    return false;
                m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
                m_stream.avail_in = uInt(packed.size());
                continue;
            }
            if (status == Z_STREAM_END) {
                m_ended = true;
                more = m_stream.avail_in > 0;
            } else if (status == Z_BUF_ERROR) {
                more = false; // nothing more without more input
            } else if (status != Z_OK) {
                return false;
            } else {
                // Output may be pending even when the input is used up.
                more = m_stream.avail_in > 0 || m_stream.avail_out == 0;
            }
        }
        return true;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
    bool m_ended = false;
    bool m_triedRaw = false;
};

struct PendingDownload {
    QByteArray body;
    std::unique_ptr<Unpacker> unpacker; // for a packed answer
    bool encodingChecked = false;
    bool tooLarge = false;
    bool timedOut = false;
    QString refusal; // why the answer was stopped, when not for its size or time
};

// The cause of a failed transfer in plain words (Qt's texts are terse and partly technical).
QString transferFailure(const QNetworkReply& reply, const DownloadLimits& limits)
{
    switch (reply.error()) {
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("too many redirects (more than %1)").arg(limits.maxRedirects);
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("the address redirects from https to plain http, which is not followed");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the server refused the connection");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the server %1 was not found").arg(reply.url().host());
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer timeout: no bytes for that long
        return QStringLiteral("no answer within %1").arg(secondsText(limits.timeoutMs));
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection before the answer was complete");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("the secure connection failed (%1)").arg(reply.errorString());
    default:
        return reply.errorString();
    }
}

Download failed(Download::Failure failure, QString detail, const QUrl& url)
{
    Download result;
    result.failure = failure;
    result.detail = withoutPassword(std::move(detail), url);
    return result;
}

// Takes the bytes that arrived so far into the body, unpacked when the answer is packed.
// False once the answer must stop (too large, or packed in a way not asked for).
bool take(QNetworkReply& reply, PendingDownload& pending, qint64 cap)
{
    if (!pending.encodingChecked) {
        pending.encodingChecked = true;
        const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
        if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") {
            pending.unpacker = std::make_unique<Unpacker>();
        } else if (!encoding.isEmpty() && encoding != "identity") {
            pending.refusal = QStringLiteral("the server packed the answer as %1, which was not asked for")
                                  .arg(QString::fromLatin1(encoding));
            return false;
        }
    }
    const QByteArray bytes = reply.readAll();
    if (pending.unpacker) {
        if (!pending.unpacker->unpack(bytes, pending.body, cap)) {
            pending.refusal = QStringLiteral("the packed answer is damaged");
            return false;
        }
    } else {
        pending.body += bytes;
    }
    if (pending.body.size() > cap) {
        pending.tooLarge = true;
        pending.body = {};
        return false;
    }
    return true;
}

} // namespace

QString withoutPassword(QString text, const QUrl& address)
{
    const QString password = address.password(QUrl::FullyDecoded);
    if (password.isEmpty())
        return text;
    for (const QString& spelled :
         {address.password(QUrl::FullyEncoded), address.password(QUrl::PrettyDecoded), password}) {
        const QString userInfo =
            address.userName(QUrl::FullyEncoded) + QLatin1Char(':') + spelled + QLatin1Char('@');
        text.replace(userInfo, address.userName(QUrl::FullyEncoded) + QStringLiteral(":***@"));
        const QString prettyUserInfo =
            address.userName(QUrl::PrettyDecoded) + QLatin1Char(':') + spelled + QLatin1Char('@');
        text.replace(prettyUserInfo, address.userName(QUrl::PrettyDecoded) + QStringLiteral(":***@"));
    }
    return text;
}

QString redactedAddress(const QString& address)
{
    return withoutPassword(address, QUrl(address.trimmed()));
}

QNetworkReply* startDownload(QNetworkAccessManager& network, const QUrl& url, const DownloadLimits& limits,
                             QObject* context, std::function<void(Download)> done)
{
    const QPointer<QObject> guard(context);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        QTimer::singleShot(0, context, [done = std::move(done), url] {
            done(failed(Download::Failure::NotObtained,
                        QStringLiteral("only http and https addresses can be downloaded"), url));
        });
        return nullptr;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    request.setTransferTimeout(limits.timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tagsmith"));
    // Asked for here, the packed forms are left to us to unpack (see Unpacker).
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    QNetworkReply* reply = network.get(request);
    reply->setReadBufferSize(kReadBufferBytes);
    auto pending = std::make_shared<PendingDownload>();
    const qint64 cap = limits.maxBytes;

    // The transfer timeout only notices silence; this one bounds the whole download.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, pending] {
        pending->timedOut = true;
        reply->abort();
    });
    deadline->start(limits.timeoutMs);

    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, pending, cap] {
        // The length of a packed answer is its packed size: a sign, not a bound.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status < 300 && length.isValid() && length.toLongLong() > cap) {
            pending->tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, pending, cap] {
        if (!pending->tooLarge && pending->refusal.isEmpty() && !take(*reply, *pending, cap))
            reply->abort();
    });
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, pending, guard, done = std::move(done), limits, url] {
            reply->deleteLater();
            if (!guard)
                return;
            if (!pending->tooLarge && pending->refusal.isEmpty() && reply->error() == QNetworkReply::NoError)
                take(*reply, *pending, limits.maxBytes);
            if (pending->tooLarge) {
                done(failed(
                    Download::Failure::TooLarge,
                    pending->unpacker
                        ? QStringLiteral("the answer unpacks to more than %1").arg(bytesText(limits.maxBytes))
                        : QStringLiteral("the answer is larger than %1").arg(bytesText(limits.maxBytes)),
                    url));
                return;
            }
            if (!pending->refusal.isEmpty()) {
                done(failed(Download::Failure::NotObtained, pending->refusal, url));
                return;
            }
            if (pending->timedOut) {
                done(failed(Download::Failure::NotObtained,
                            pending->body.isEmpty()
                                ? QStringLiteral("no answer within %1").arg(secondsText(limits.timeoutMs))
                                : QStringLiteral("the download did not finish within %1")
                                      .arg(secondsText(limits.timeoutMs)),
                            url));
                return;
            }
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            // A redirect still in hand is one that was not followed (too many, or to plain http).
            const bool redirectRefused =
                status >= 300 && status < 400 && reply->error() != QNetworkReply::NoError;
            if (status != 0 && (status < 200 || status >= 300) && !redirectRefused) {
                done(failed(Download::Failure::NotObtained,
                            QStringLiteral("the server answered %1 %2").arg(status).arg(reason).trimmed(),
                            url));
                return;
            }
            if (reply->error() != QNetworkReply::NoError) {
                done(failed(Download::Failure::NotObtained, transferFailure(*reply, limits), url));
                return;
            }
            Download result;
            result.body = std::move(pending->body);
            result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
            result.finalUrl = reply->url().isValid() ? reply->url() : url;
            done(std::move(result));
        });
    return reply;
}

Download downloadBlocking(const QUrl& url, const DownloadLimits& limits)
{
    QNetworkAccessManager network;
    QEventLoop loop;
    Download result;
    bool finished = false;
    startDownload(network, url, limits, &loop, [&](Download r) {
        result = std::move(r);
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return result;
}

} // namespace tagsmith
