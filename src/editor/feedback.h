#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

class QNetworkAccessManager;
class QObject;

namespace tagsmith {

class LocalSettings;

// When the program asks for feedback: after a successful export, or after two minutes idle.
enum class FeedbackMode { Success, Help };
// What the user tells us about, in the order the dialog shows the choices.
enum class FeedbackKind { Suggestion, Feature, Bug, General };

inline constexpr qint64 kSuccessPromptWindowMs = 259'200'000; // 3 days
inline constexpr qint64 kHelpPromptWindowMs = 86'400'000;     // 24 hours
inline constexpr int kIdlePromptDelayMs = 120'000;
inline constexpr const char* kFeedbackPath = "/api/user/feedback";

std::string feedbackModeName(FeedbackMode mode); // "success", "help"
std::string feedbackKindName(FeedbackKind kind); // "suggestion", "feature", "bug", "general"
// The settings key holding when the prompt of `mode` was last shown.
QString feedbackShownKey(FeedbackMode mode);
// UTC with milliseconds: "2026-12-15T13:45:00.123Z".
QString feedbackTimestamp(const QDateTime& time);

// Whether the prompt may show now: never recorded, or recorded longer ago than the mode's
// window. A record that does not read as a time keeps the prompt away (nothing repairs it).
bool shouldOfferFeedback(FeedbackMode mode, const std::optional<QString>& recorded, const QDateTime& now);

// A prompt that is due waits until it cannot get in the way: no notice is on screen (the
// export's toast with its Show in Folder button stays usable), no dialog or menu is open, no
// drag is under way, and the user has not touched mouse or keys for a while.
inline constexpr qint64 kPromptQuietMs = 10'000;
struct PromptMoment {
    bool toastShowing = false;
    bool dialogOpen = false;
    bool buttonHeld = false;
    qint64 msSinceInput = 0;
};
bool promptMayShow(const PromptMoment& moment, qint64 quietMs = kPromptQuietMs);

// The prompt records in the local settings store. The clock is replaceable for tests.
class FeedbackPrompts {
public:
    using Clock = std::function<QDateTime()>;
    explicit FeedbackPrompts(LocalSettings* settings, Clock clock = {});

    bool shouldOffer(FeedbackMode mode) const;
    // When the prompt may show, records now as its time and returns true.
    bool offer(FeedbackMode mode);

private:
    QDateTime now() const;

    LocalSettings* m_settings;
    Clock m_clock;
    // Without a settings store (tests of single widgets) the records live for the run only.
    std::optional<QString> m_memory[2];
};

// What the user wrote, and where they were.
struct FeedbackMessage {
    FeedbackKind kind = FeedbackKind::General;
    QString message;
    QString email;
    QString screen; // which screen the user was on ("editor")
    QString client; // program, version and operating system
    QString templateId;
    QDateTime time;
};

// Why a message cannot go out yet: nothing to send (no kind, empty message) or no address.
enum class FeedbackCheck { Ready, NothingToSend, MissingEmail };
FeedbackCheck checkFeedback(const std::optional<FeedbackKind>& kind, const QString& message,
                            const QString& email);
// A plausible address: one "@", something before it, a dotted domain after it, no spaces.
bool isWellFormedEmail(const QString& email);

// The JSON body the feedback service receives (texts trimmed).
Json feedbackBody(const FeedbackMessage& message);
// The service's base address with the feedback path.
QUrl feedbackEndpoint(const QString& serviceBase);
// "Tagsmith/0.1.3 (Linux; Debian GNU/Linux 12)" — stands in for a browser's user agent.
QString feedbackClientName();

enum class FeedbackOutcome { Accepted, Refused, NoAnswer };

// POSTs the message as JSON. `done` runs once, later, with Accepted on any 2xx answer,
// Refused on any other answer (a redirect to another host or scheme among them: it is not
// followed) and NoAnswer when none came within `timeoutMs`, the connection failed, or the
// address is not http(s). It is not called when `context` is gone.
void sendFeedback(QNetworkAccessManager& network, const QUrl& endpoint, const FeedbackMessage& message,
                  QObject* context, std::function<void(FeedbackOutcome, QString detail)> done,
                  int timeoutMs = 20'000);

} // namespace tagsmith
