/*
 * Decides when to ask for feedback, checks what the user entered, and posts it to the service as
 * JSON. FeedbackPrompts keeps one timestamp per mode, in the settings store or in memory, and
 * offer() both tests that record and renews it. The sending half shares no state with the prompts:
 * feedbackBody() shapes the message, and sendFeedback() posts it and answers through a callback
 * from the event loop.
 */
#include "editor/feedback.h"

#include "core/key_value_store.h"
#include "core/version.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimeZone>
#include <QtDebug>

namespace tagsmith {

std::string feedbackModeName(FeedbackMode mode)
{
    return mode == FeedbackMode::Success ? "success" : "help";
}

std::string feedbackKindName(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::Suggestion:
        return "suggestion";
    case FeedbackKind::Feature:
        return "feature";
    case FeedbackKind::Bug:
        return "bug";
    case FeedbackKind::General:
        return "general";
    }
    return "general";
}

QString feedbackShownKey(FeedbackMode mode)
{
    return QString::fromLatin1(kFeedbackShownSettingPrefix) + QString::fromStdString(feedbackModeName(mode));
}

QString feedbackTimestamp(const QDateTime& time)
{
    // Converting to UTC first makes the stored text independent of the user's time zone, so a
    // record still compares correctly after the zone changes.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

bool shouldOfferFeedback(FeedbackMode mode, const std::optional<QString>& recorded, const QDateTime& now)
{
    if (!recorded)
        return true;
    const QDateTime shown = QDateTime::fromString(*recorded, Qt::ISODateWithMs);
    if (!shown.isValid())
        return false;
    const qint64 window = mode == FeedbackMode::Success ? kSuccessPromptWindowMs : kHelpPromptWindowMs;
    // The comparison is strict: exactly 86'400'000 ms after a help prompt the answer is still
    // false. A record that lies in the future gives a negative span and also keeps the prompt
    // away.
    return shown.msecsTo(now) > window;
}

FeedbackPrompts::FeedbackPrompts(LocalSettings* settings, Clock clock)
    : m_settings(settings), m_clock(std::move(clock))
{
}

QDateTime FeedbackPrompts::now() const
{
    // An empty std::function tests as false, so the default Clock argument selects the system
    // clock.
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

bool promptMayShow(const PromptMoment& moment, qint64 quietMs)
{
    return !moment.toastShowing && !moment.dialogOpen && !moment.buttonHeld && moment.msSinceInput >= quietMs;
}

bool FeedbackPrompts::shouldOffer(FeedbackMode mode) const
{
    const std::optional<QString> recorded =
        m_settings ? m_settings->value(feedbackShownKey(mode)) : m_memory[int(mode)];
    return shouldOfferFeedback(mode, recorded, now());
}

bool FeedbackPrompts::offer(FeedbackMode mode)
{
    if (!shouldOffer(mode))
        return false;
    // The time is stored as soon as the offer is granted, whatever the user then does, so a second
    // offer() within the window returns false. A caller that wants a quiet moment has to test
    // promptMayShow() before calling this, or the window is used up without a prompt.
    const QString stamp = feedbackTimestamp(now());
    if (m_settings)
        m_settings->setValue(feedbackShownKey(mode), stamp);
    else
        m_memory[int(mode)] = stamp;
    return true;
}

FeedbackCheck checkFeedback(const std::optional<FeedbackKind>& kind, const QString& message,
                            const QString& email)
{
    // The message is tested before the address, so a wholly empty form reports NothingToSend and
    // not MissingEmail. Text of spaces alone counts as empty, in line with the trimming in
    // feedbackBody().
    if (!kind || message.trimmed().isEmpty())
        return FeedbackCheck::NothingToSend;
    if (email.trimmed().isEmpty())
        return FeedbackCheck::MissingEmail;
    return FeedbackCheck::Ready;
}

bool isWellFormedEmail(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@]+@[^\s@.]+(\.[^\s@.]+)+$)"));
    return pattern.match(email.trimmed()).hasMatch();
}

Json feedbackBody(const FeedbackMessage& message)
{
    return Json{{"type", feedbackKindName(message.kind)},
                {"message", message.message.trimmed().toStdString()},
                {"email", message.email.trimmed().toStdString()},
                {"context",
                 {{"url", message.screen.toStdString()},
                  {"userAgent", message.client.toStdString()},
                  {"templateId", message.templateId.toStdString()},
                  {"timestamp", feedbackTimestamp(message.time).toStdString()}}}};
}

QUrl feedbackEndpoint(const QString& serviceBase)
{
    QString base = serviceBase;
    // kFeedbackPath begins with a slash, so every trailing slash of the base is removed to leave
    // exactly one at the join.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QString::fromLatin1(kFeedbackPath));
}

QString feedbackClientName()
{
    return QStringLiteral("Tagsmith/%1 (%2; %3)")
        .arg(QString::fromLatin1(programVersion()), QSysInfo::kernelType(), QSysInfo::prettyProductName());
}

void sendFeedback(QNetworkAccessManager& network, const QUrl& endpoint, const FeedbackMessage& message,
                  QObject* context, std::function<void(FeedbackOutcome, QString)> done, int timeoutMs)
{
    const QString scheme = endpoint.scheme().toLower();
    if (!endpoint.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Answer later, as a real request would.
        QMetaObject::invokeMethod(
            context,
            [done, endpoint] {
                done(FeedbackOutcome::NoAnswer, QStringLiteral("not a web address: ") + endpoint.toString());
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    // The message and the user's address go to the service and nowhere else: a redirect to
    // another host, or from https to plain http, is not followed (the answer then counts as
    // refused).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    const std::string body = feedbackBody(message).dump();
    QNetworkReply* reply = network.post(request, QByteArray::fromStdString(body));
    // Naming context as the receiver ends this connection when context is destroyed, so done is
    // not run for a window that is gone. The reply is released with deleteLater() because its own
    // signal is still being delivered here.
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done] {
        reply->deleteLater();
        // The status attribute is set once an HTTP response has arrived. A 404 therefore counts as
        // Refused, while a failed connection has no status and becomes NoAnswer with the network
        // error's text.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            const int code = status.toInt();
            if (code >= 200 && code < 300)
                done(FeedbackOutcome::Accepted, QString());
            else
                done(FeedbackOutcome::Refused, QStringLiteral("HTTP %1").arg(code));
            return;
        }
        done(FeedbackOutcome::NoAnswer, reply->errorString());
    });
    // A reply still running when the context goes is dropped with it.
    QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
}

} // namespace tagsmith
