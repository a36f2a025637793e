/*
 * Checks when the feedback prompt may appear, what makes a message ready to send, and how a send
 * ends for different answers of the service. The prompt tests run on a fixed clock and a temporary
 * settings file, so no result depends on the real date. The sending tests use real HTTP against
 * local servers: sendAndWait() turns the asynchronous call into a blocking one and returns the
 * outcome, after which the server's recorded requests can be examined.
 */
#include "editor/feedback.h"

#include "core/key_value_store.h"
#include "editor/feedback_server.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// The one "now" of the tests; the recorded times below are counted back from it.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-12-15T12:00:00.000Z"), Qt::ISODateWithMs);

TEST(FeedbackPrompts, TimeWindowsByMode)
{
    struct Case {
        FeedbackMode mode;
        std::optional<QString> recorded;
        bool offered;
    };
    // Success needs more than three days since the last showing, down to the millisecond. For Help
    // the change lies between 23 and 25 hours. No record at all means the prompt may be shown.
    const Case cases[] = {
        {FeedbackMode::Success, std::nullopt, true},
        {FeedbackMode::Success, "2026-12-13T12:00:00.000Z", false}, // 2 days ago
        {FeedbackMode::Success, "2026-12-12T12:00:00.000Z", false}, // exactly 3 days: not more
        {FeedbackMode::Success, "2026-12-12T11:59:59.999Z", true},
        {FeedbackMode::Help, "2026-12-14T13:00:00.000Z", false}, // 23 hours ago
        {FeedbackMode::Help, "2026-12-14T11:00:00.000Z", true},  // 25 hours ago
        {FeedbackMode::Help, "yesterday", false},                // unreadable keeps it away
    };
    for (const Case& c : cases)
        EXPECT_EQ(shouldOfferFeedback(c.mode, c.recorded, kNow), c.offered)
            << feedbackModeName(c.mode) << " " << c.recorded.value_or("none").toStdString();
}

TEST(FeedbackPrompts, RecordsAreKeptAcrossRestartsOnTheSameStore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    // The clock lambdas capture this by reference, so assigning to it moves the time for prompts
    // that already exist.
    QDateTime now = kNow;
    {
        // The inner scope closes the store before the second one opens the same file, so what
        // follows rests on what was saved.
        LocalSettings settings(path);
        FeedbackPrompts prompts(&settings, [&now] { return now; });
        // A successful offer() also records the time, which is why the same call is refused right
        // after.
        EXPECT_TRUE(prompts.offer(FeedbackMode::Success));
        EXPECT_FALSE(prompts.offer(FeedbackMode::Success)); // the second export
        EXPECT_EQ(settings.value("last_feedback_shown_success"), QString("2026-12-15T12:00:00.000Z"));
    }
    // 23 hours is well inside the three days of Success. Help is offered all the same, because
    // each mode has its own record.
    now = kNow.addSecs(23 * 3600);
    LocalSettings settings(path);
    FeedbackPrompts prompts(&settings, [&now] { return now; });
    EXPECT_FALSE(prompts.offer(FeedbackMode::Success));
    EXPECT_TRUE(prompts.offer(FeedbackMode::Help)); // never shown before
    // One millisecond past three days from the first showing. It also proves that the refused
    // offer at 23 hours recorded nothing: otherwise barely more than two days would have passed.
    now = kNow.addDays(3).addMSecs(1);
    EXPECT_TRUE(prompts.shouldOffer(FeedbackMode::Success));
}

TEST(FeedbackMessage, ChecksAndBody)
{
    EXPECT_EQ(checkFeedback(std::nullopt, "text", "a@b.co"), FeedbackCheck::NothingToSend);
    // Text of nothing but white space counts as empty, as does the email address in the next
    // check.
    EXPECT_EQ(checkFeedback(FeedbackKind::Bug, "  \n ", "a@b.co"), FeedbackCheck::NothingToSend);
    EXPECT_EQ(checkFeedback(FeedbackKind::Bug, "text", "   "), FeedbackCheck::MissingEmail);
    EXPECT_EQ(checkFeedback(FeedbackKind::Bug, "text", "a@b.co"), FeedbackCheck::Ready);
    // Spaces around an address are tolerated, spaces inside it are not, and the domain needs a
    // dot.
    for (const char* good : {"ana@example.com", " x.y+z@mail.example.org "})
        EXPECT_TRUE(isWellFormedEmail(good)) << good;
    for (const char* bad : {"ana", "ana@", "@example.com", "ana@example", "a na@example.com", "a@@b.com"})
        EXPECT_FALSE(isWellFormedEmail(bad)) << bad;

    FeedbackMessage message{FeedbackKind::Feature,
                            "  More sheets \n",
                            " ana@example.com ",
                            "tagsmith://editor",
                            "Tagsmith/0.1.3",
                            "address-standard",
                            kNow};
    // Message and email are trimmed on the way into the body. Comparing the dumped text pins the
    // order of the keys as well as their values.
    const Json body = feedbackBody(message);
    EXPECT_EQ(body.dump(), R"({"type":"feature","message":"More sheets","email":"ana@example.com",)"
                           R"("context":{"url":"tagsmith://editor","userAgent":"Tagsmith/0.1.3",)"
                           R"("templateId":"address-standard","timestamp":"2026-12-15T12:00:00.000Z"}})");
    // The slash at the end of the base address must not be doubled in front of the path.
    EXPECT_EQ(feedbackEndpoint("https://example.org/").toString(), "https://example.org/api/user/feedback");
}

struct Sent {
    // Stays empty if the callback never ran; that equals no outcome, so the caller's comparison
    // fails.
    std::optional<FeedbackOutcome> outcome;
    QString detail;
};

// Sends one fixed bug report and blocks until its callback has run. The callback writes to locals
// by reference, which works because the function stays in loop.exec() meanwhile.
Sent sendAndWait(const QUrl& endpoint, int timeoutMs = 5000)
{
    QNetworkAccessManager network;
    QObject context;
    QEventLoop loop;
    Sent sent;
    FeedbackMessage message{FeedbackKind::Bug,
                            "Crash on export",
                            "ana@example.com",
                            "tagsmith://editor",
                            feedbackClientName(),
                            "address-standard",
                            kNow};
    sendFeedback(
        network, endpoint, message, &context,
        [&](FeedbackOutcome outcome, const QString& detail) {
            sent = {outcome, detail};
            loop.quit();
        },
        timeoutMs);
    // A backstop longer than the send timeouts used here, so a callback that never comes cannot
    // hang the test. It also ends the loop if the callback ran before exec(), where its quit() has
    // no effect.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return sent;
}

TEST(FeedbackSending, FollowsNoRedirectAwayFromTheService)
{
    // The message and the user's address must not be sent on to whoever the answer names.
    test::FeedbackServer service;
    test::FeedbackServer elsewhere;
    // The target carries the real feedback path on a second recording server, so a redirect that
    // was followed would leave a request there.
    const QUrl elsewhereUrl(elsewhere.base() + QString::fromLatin1(kFeedbackPath));
    struct Case {
        const char* name;
        QByteArray location;
        std::size_t requestsElsewhere;
    };
    const Case cases[] = {
        // Another port on the same machine is another host as far as the service goes.
        {"another host", elsewhereUrl.toEncoded(), 0},
        {"another name for the host",
         "http://localhost:" + QByteArray::number(elsewhereUrl.port()) + kFeedbackPath, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.redirectTo(c.location);
        const Sent sent = sendAndWait(feedbackEndpoint(service.base()));
        // The unfollowed 307 is itself the final answer, and counts as a refusal.
        EXPECT_EQ(sent.outcome, FeedbackOutcome::Refused);
        EXPECT_EQ(elsewhere.requests().size(), c.requestsElsewhere);
    }
}

TEST(FeedbackSending, AcceptedRefusedAndNoAnswer)
{
    test::FeedbackServer server;
    const Sent accepted = sendAndWait(feedbackEndpoint(server.base()));
    EXPECT_EQ(accepted.outcome, FeedbackOutcome::Accepted);
    // Stops the test here if nothing arrived, since front() needs an element.
    ASSERT_EQ(server.requests().size(), 1u);
    // Refers into the server's own list, which may move when another request is added, so it is
    // read before the next send.
    const auto& request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/user/feedback");
    EXPECT_EQ(request.contentType, "application/json");
    const Json body = Json::parse(request.body.toStdString());
    EXPECT_EQ(body["type"], "bug");
    EXPECT_EQ(body["message"], "Crash on export");
    EXPECT_EQ(body["context"]["templateId"], "address-standard");
    EXPECT_TRUE(body["context"].contains("userAgent"));

    // Acceptance is not tied to status 200.
    server.answerWith("201 Created");
    EXPECT_EQ(sendAndWait(feedbackEndpoint(server.base())).outcome, FeedbackOutcome::Accepted);
    server.answerWith("500 Internal Server Error");
    const Sent refused = sendAndWait(feedbackEndpoint(server.base()));
    EXPECT_EQ(refused.outcome, FeedbackOutcome::Refused);
    EXPECT_EQ(refused.detail, "HTTP 500");

    // An empty status line keeps the server silent, so the short 300 ms limit is what ends this
    // send.
    server.answerWith({});
    EXPECT_EQ(sendAndWait(feedbackEndpoint(server.base()), 300).outcome, FeedbackOutcome::NoAnswer);

    // Nobody listening on the port.
    QTcpServer closed;
    // Listening and closing again yields a port number that was free a moment ago.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_EQ(sendAndWait(QUrl(QStringLiteral("http://127.0.0.1:%1/api/user/feedback").arg(port))).outcome,
              FeedbackOutcome::NoAnswer);
    // An address that is not HTTP ends as no answer, and the file is not reported as an accepted
    // send.
    EXPECT_EQ(sendAndWait(QUrl(QStringLiteral("file:///etc/passwd"))).outcome, FeedbackOutcome::NoAnswer);
}

} // namespace
