/*
 * Builds a modal form that takes a kind, a message and an e-mail address, sends them over the
 * network and then shows a thank-you page. The handlers change m_kind, m_sending and m_sent and
 * then call refresh(), which derives from them what is visible, enabled and checked. send() checks
 * the input and sets m_sending, which blocks closing, changing the kind and sending again until
 * finishSending() clears it. After an accepted message, one timer closes the dialog and a second
 * one empties the form.
 */
#include "ui/feedback/feedback_dialog.h"

#include "core/maker_links.h"
#include "editor/help_links.h"
#include "ui/common/icons.h"
#include "ui/common/open_link.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtDebug>

namespace tagsmith::ui {
namespace {

// Ties a kind to its icon and to the colour the icon has while the kind is not chosen.
struct KindLook {
    FeedbackKind kind;
    const char16_t* icon;
    QColor colour;
};

// The order matters: the constructor and refresh() pair entry i with m_kindButtons[i], and
// kindButton() indexes the same array by the enum's value. The position of a kind here must
// therefore equal its value, and the labels in retranslate() must follow the same order.
const std::array<KindLook, 4>& kindLooks()
{
    static const std::array<KindLook, 4> looks{{
        {FeedbackKind::Suggestion, u"lightbulb", QColor(0xca, 0x8a, 0x04)},
        {FeedbackKind::Feature, u"thumbs-up", QColor(0x16, 0xa3, 0x4a)},
        {FeedbackKind::Bug, u"bug", QColor(0xdc, 0x26, 0x26)},
        {FeedbackKind::General, u"message-circle", QColor(0x25, 0x63, 0xeb)},
    }};
    return looks;
}

Toast notice(ToastKind kind, const QString& title)
{
    Toast toast;
    toast.kind = kind;
    toast.title = title;
    return toast;
}

QPixmap headerPixmap(QStringView icon, const QColor& colour)
{
    return uiIcon(icon, colour).pixmap(32, 32);
}

} // namespace

// Widgets made here without a parent get one when a layout or the page stack takes them in. Texts
// are left to retranslate(), so the constructor sets up only structure, fonts and connections.
FeedbackDialog::FeedbackDialog(EditorServices services, QWidget* parent)
    : QDialog(parent), m_services(services), m_serviceBase(makerLinks().feedbackServiceBase),
      m_network(new QNetworkAccessManager(this)), m_pages(new QStackedWidget(this)), m_headerIcon(new QLabel),
      m_title(new QLabel), m_description(new QLabel), m_tutorials(new QPushButton), m_form(new QWidget),
      m_message(new QPlainTextEdit), m_emailLabel(new QLabel), m_email(new QLineEdit),
      m_skip(new QPushButton), m_back(new QPushButton), m_send(new QPushButton), m_sentIcon(new QLabel),
      m_sentTitle(new QLabel), m_sentLine(new QLabel)
{
    setObjectName(QStringLiteral("feedbackDialog"));
    setModal(true);
    setMaximumWidth(450);
    setMinimumWidth(420);

    // The form page.
    auto* formPage = new QWidget;
    auto* column = new QVBoxLayout(formPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_headerIcon->setFixedSize(40, 40);
    m_headerIcon->setAlignment(Qt::AlignCenter);
    header->addWidget(m_headerIcon, 0, Qt::AlignTop);
    auto* headerTexts = new QVBoxLayout;
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);
    m_description->setWordWrap(true);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    headerTexts->addWidget(m_title);
    headerTexts->addWidget(m_description);
    header->addLayout(headerTexts, 1);
    column->addLayout(header);

    m_tutorials->setObjectName(QStringLiteral("tutorialsLink"));
    m_tutorials->setIcon(uiIcon(u"book-open"));
    m_tutorials->setCursor(Qt::PointingHandCursor);
    m_tutorials->setStyleSheet(QStringLiteral("text-align: left; padding: 8px 12px;"));
    // Enter sends the message; it never opens the browser, whichever button has the focus.
    m_tutorials->setAutoDefault(false);
    connect(m_tutorials, &QPushButton::clicked, this,
            [this] { openLink(toastTarget(), tutorialsAddress(), m_services.locale); });
    column->addWidget(m_tutorials);

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    // Fills a grid of two columns row by row: index 0 goes to row 0, column 0, and index 3 to row
    // 1, column 1.
    for (std::size_t i = 0; i < kindLooks().size(); ++i) {
        const KindLook& look = kindLooks()[i];
        auto* button = new QToolButton;
        button->setObjectName(QString::fromStdString("kind_" + feedbackKindName(look.kind)));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(24, 24));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(72);
        QFont small = button->font();
        small.setBold(true);
        small.setCapitalization(QFont::AllUppercase);
        small.setPointSizeF(small.pointSizeF() * 0.85);
        button->setFont(small);
        const FeedbackKind kind = look.kind;
        // A click toggles a checkable button by itself, but chooseKind() runs refresh(), which
        // sets the checked state from m_kind. Clicking the chosen kind again therefore leaves it
        // checked, and two kinds are never shown as chosen.
        connect(button, &QToolButton::clicked, this, [this, kind] { chooseKind(kind); });
        m_kindButtons[i] = button;
        grid->addWidget(button, int(i / 2), int(i % 2));
    }
    column->addLayout(grid);

    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(6);
    m_message->setFixedHeight(110);
    // Tab moves on to the e-mail field instead of putting a tab character into the message.
    m_message->setTabChangesFocus(true);
    form->addWidget(m_message);
    m_emailLabel->setBuddy(m_email);
    form->addSpacing(4);
    form->addWidget(m_emailLabel);
    form->addWidget(m_email);
    column->addWidget(m_form);
    // Each edit runs refresh(), so Send becomes available as soon as checkFeedback() finds the
    // input ready.
    connect(m_message, &QPlainTextEdit::textChanged, this, &FeedbackDialog::refresh);
    connect(m_email, &QLineEdit::textChanged, this, &FeedbackDialog::refresh);
    // Enter in this field calls send() even while the Send button is disabled, which is why send()
    // checks the input again and does not rely on the button's state.
    connect(m_email, &QLineEdit::returnPressed, this, &FeedbackDialog::send);

    auto* footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(m_skip);
    footer->addWidget(m_back);
    footer->addWidget(m_send);
    column->addLayout(footer);
    m_skip->setObjectName(QStringLiteral("feedbackSkip"));
    m_back->setObjectName(QStringLiteral("feedbackBack"));
    m_send->setObjectName(QStringLiteral("feedbackSend"));
    m_send->setDefault(true);
    // Only Send answers Enter: with Skip as the dialog's default, Enter on the first page (the
    // tutorials link focused) would close the dialog.
    m_skip->setAutoDefault(false);
    m_back->setAutoDefault(false);
    connect(m_skip, &QPushButton::clicked, this, &FeedbackDialog::reject);
    // Clearing the kind leads back to the choice of kinds. The message and address stay in their
    // hidden fields and show up again with the next kind.
    connect(m_back, &QPushButton::clicked, this, [this] { chooseKind(std::nullopt); });
    connect(m_send, &QPushButton::clicked, this, &FeedbackDialog::send);

    // The thank-you page.
    auto* sentPage = new QWidget;
    auto* sentColumn = new QVBoxLayout(sentPage);
    sentColumn->addStretch();
    m_sentIcon->setAlignment(Qt::AlignCenter);
    m_sentIcon->setPixmap(uiIcon(u"thumbs-up", QColor(0x16, 0xa3, 0x4a)).pixmap(48, 48));
    QFont sentFont = m_sentTitle->font();
    sentFont.setBold(true);
    sentFont.setPointSizeF(sentFont.pointSizeF() * 1.2);
    m_sentTitle->setFont(sentFont);
    m_sentTitle->setAlignment(Qt::AlignCenter);
    m_sentTitle->setWordWrap(true);
    m_sentLine->setAlignment(Qt::AlignCenter);
    m_sentLine->setWordWrap(true);
    sentColumn->addWidget(m_sentIcon);
    sentColumn->addWidget(m_sentTitle);
    sentColumn->addWidget(m_sentLine);
    sentColumn->addStretch();

    m_pages->addWidget(formPage);
    m_pages->addWidget(sentPage);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 16);
    outer->addWidget(m_pages);

    // Both lines need everything above: retranslate() and the refresh() it ends with use the
    // widgets and go through m_kindButtons without testing for null.
    connect(&m_services.locale, &LocaleController::localeChanged, this, &FeedbackDialog::retranslate);
    retranslate();
}

FeedbackDialog::~FeedbackDialog() = default;

// The delays are read when each timer starts, so they must be set before the answer arrives to
// apply to both.
void FeedbackDialog::setSentDelays(int closeAfterMs, int clearAfterMs)
{
    m_closeAfterMs = closeAfterMs;
    m_clearAfterMs = clearAfterMs;
}

// Changes only the header's icon, title and description; a kind already chosen and texts already
// typed are kept.
void FeedbackDialog::setMode(FeedbackMode mode)
{
    m_mode = mode;
    retranslate();
}

// Sets the texts for the current language and mode, and can run at any time, also during a
// request. It ends with refresh() because the wording of the Send button depends on m_sending as
// well as on the language.
void FeedbackDialog::retranslate()
{
    const LocaleController& locale = m_services.locale;
    const bool success = m_mode == FeedbackMode::Success;
    setWindowTitle(uiText(locale, "help.give_feedback", u"Give Feedback"));
    m_headerIcon->setPixmap(success ? headerPixmap(u"thumbs-up", QColor(0x16, 0xa3, 0x4a))
                                    : headerPixmap(u"circle-help", QColor(0x25, 0x63, 0xeb)));
    m_title->setText(success
                         ? uiText(locale, "help.feedback_success_title", u"Success! How was your experience?")
                         : uiText(locale, "help.feedback_help_title", u"Need help or have a suggestion?"));
    m_description->setText(
        success
            ? uiText(locale, "help.feedback_success_desc",
                     u"We're glad you successfully generated your labels. Your feedback helps us improve!")
            : uiText(locale, "help.feedback_help_desc",
                     u"It looks like you've been here for a while. Is there anything we can do to make your "
                     u"experience better?"));
    const GuideTexts guide = guideTexts(locale.translations());
    // In a button's text a single ampersand marks a shortcut key, so the texts are converted for
    // display, while the accessible name and description below take them unchanged.
    m_tutorials->setText(
        literalAmpersands(guide.tutorialsTitle + QLatin1Char('\n') + guide.tutorialsDescription));
    m_tutorials->setAccessibleName(guide.tutorialsTitle);
    m_tutorials->setAccessibleDescription(guide.tutorialsDescription);

    // Entry i labels m_kindButtons[i], so the order must match kindLooks().
    static const std::array<std::pair<const char*, const char16_t*>, 4> labels{{
        {"help.feedback_suggestion", u"Suggestion"},
        {"help.feedback_feature", u"Feature Request"},
        {"help.feedback_bug", u"Report a Bug"},
        {"help.feedback_general", u"General Feedback"},
    }};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QString text = uiText(locale, labels[i].first, labels[i].second);
        m_kindButtons[i]->setText(text);
        m_kindButtons[i]->setAccessibleName(text);
    }
    m_message->setPlaceholderText(
        uiText(locale, "help.feedback_form_placeholder", u"Please tell us more about your feedback..."));
    m_message->setAccessibleName(m_message->placeholderText());
    m_emailLabel->setText(uiText(locale, "help.feedback_email_label", u"Your email"));
    m_email->setPlaceholderText(uiText(locale, "help.feedback_email_placeholder", u"name@example.com"));
    m_email->setAccessibleName(m_emailLabel->text());
    m_skip->setText(uiText(locale, "help.feedback_skip", u"Maybe later"));
    m_back->setText(QStringLiteral("Back"));
    m_sentTitle->setText(uiText(locale, "help.feedback_success_toast", u"Thank you!"));
    m_sentLine->setText(QStringLiteral("Your feedback helps us make Tagoria better for everyone."));
    refresh();
}

// An empty kind returns to the first step. While a message is being sent the call does nothing, so
// the form keeps showing the kind that is on its way.
void FeedbackDialog::chooseKind(std::optional<FeedbackKind> kind)
{
    if (m_sending)
        return;
    m_kind = kind;
    // Must come before the focus is set: the message field sits in m_form, which stays hidden
    // until refresh() sees a chosen kind.
    refresh();
    if (kind)
        m_message->setFocus();
    else if (QToolButton* first = m_kindButtons[0])
        first->setFocus();
}

// Brings the widgets in line with m_kind, m_sending, m_sent and the typed texts. It changes none
// of these itself, so it can be called again at any time; code that changes one of them has to
// call it afterwards.
void FeedbackDialog::refresh()
{
    for (std::size_t i = 0; i < m_kindButtons.size(); ++i) {
        const KindLook& look = kindLooks()[i];
        // An empty m_kind equals no kind, so before a choice is made all buttons are unchecked.
        const bool chosen = m_kind == look.kind;
        QToolButton* button = m_kindButtons[i];
        button->setChecked(chosen);
        button->setEnabled(!m_sending);
        const QColor accent = palette().color(QPalette::Highlight);
        button->setIcon(uiIcon(look.icon, chosen ? accent : look.colour));
        // Border and padding add up to 8 px in both styles, 2 + 6 when chosen and 1 + 7 when not,
        // so the content does not shift when the choice changes.
        button->setStyleSheet(chosen
                                  ? QStringLiteral("QToolButton { border: 2px solid %1; border-radius: 8px;"
                                                   " color: %1; padding: 6px; }")
                                        .arg(accent.name())
                                  : QStringLiteral("QToolButton { border: 1px solid palette(mid);"
                                                   " border-radius: 8px; padding: 7px; }"));
    }
    // The first step shows Skip alone; once a kind is chosen, Back, Send and the form take its
    // place.
    const bool chosen = m_kind.has_value();
    m_form->setVisible(chosen);
    m_skip->setVisible(!chosen);
    m_back->setVisible(chosen);
    m_send->setVisible(chosen);
    m_back->setEnabled(!m_sending);
    // Read-only instead of disabled: the text stays legible and selectable, but cannot differ from
    // what is being sent.
    m_message->setReadOnly(m_sending);
    m_email->setReadOnly(m_sending);
    // The same check as in send(). The separate test for a well-formed address is made only there,
    // so Send may be enabled while the address is still to be rejected.
    const bool ready =
        checkFeedback(m_kind, m_message->toPlainText(), m_email->text()) == FeedbackCheck::Ready;
    m_send->setEnabled(!m_sending && ready);
    m_send->setIcon(m_sending ? uiIcon(u"loader-circle") : QIcon());
    m_send->setText(m_sending ? uiText(m_services.locale, "help.feedback_sending", u"Sending...")
                              : uiText(m_services.locale, "help.feedback_send", u"Send Feedback"));
    m_send->setAccessibleName(m_send->text());
    m_pages->setCurrentIndex(m_sent ? 1 : 0);
    // Showing or hiding the form changes the height needed, so the dialog is fitted to its content
    // again.
    adjustSize();
}

// Prefers the parent, because a toast shown on the dialog would vanish with it when it closes
// after a successful send. The dialog serves only when it has no parent.
QWidget* FeedbackDialog::toastTarget()
{
    return parentWidget() ? parentWidget() : this;
}

// Reached from the Send button and from Enter in the e-mail field. Input that fails a check leaves
// the form as it is, so the user can correct it and send again.
void FeedbackDialog::send()
{
    if (m_sending)
        return;
    switch (checkFeedback(m_kind, m_message->toPlainText(), m_email->text())) {
    // Returns without a message, since there is nothing yet to report on.
    case FeedbackCheck::NothingToSend:
        return;
    case FeedbackCheck::MissingEmail:
        showToast(toastTarget(),
                  notice(ToastKind::Error, QStringLiteral("Please enter your email so we can contact you.")));
        return;
    case FeedbackCheck::Ready:
        break;
    }
    if (!isWellFormedEmail(m_email->text())) {
        // The field reports it, as a form's e-mail input does.
        m_email->setFocus();
        m_email->selectAll();
        QToolTip::showText(m_email->mapToGlobal(QPoint(0, m_email->height())),
                           QStringLiteral("Please enter a valid email address."), m_email);
        return;
    }
    // Set before the request starts, so that the form is locked first and finishSending(), which
    // clears the flag, cannot run ahead of it.
    m_sending = true;
    refresh();
    FeedbackMessage message;
    // Relies on checkFeedback() answering Ready only when a kind is chosen; an empty m_kind must
    // not be dereferenced.
    message.kind = *m_kind;
    message.message = m_message->toPlainText();
    message.email = m_email->text();
    message.screen = QStringLiteral("tagsmith://editor");
    message.client = feedbackClientName();
    message.templateId = QString::fromStdString(m_services.document.state().design().id());
    // Taken in UTC, so the time does not depend on the user's time zone.
    message.time = QDateTime::currentDateTimeUtc();
    // The callback uses this dialog, so it must not run after the dialog is destroyed. The time
    // limit is in milliseconds, 20 seconds unless setRequestTimeout() changed it.
    sendFeedback(
        *m_network, feedbackEndpoint(m_serviceBase), message, this,
        [this](FeedbackOutcome outcome, const QString& detail) { finishSending(outcome, detail); },
        m_timeoutMs);
}

// Ends what send() began. A refused or unanswered message leaves kind, text and address in place,
// and with m_sending cleared the user can press Send again at once; the detail goes to the log and
// not to the user.
void FeedbackDialog::finishSending(FeedbackOutcome outcome, const QString& detail)
{
    m_sending = false;
    switch (outcome) {
    case FeedbackOutcome::Accepted:
        m_sent = true;
        showToast(toastTarget(),
                  notice(ToastKind::Success, uiText(m_services.locale, "help.feedback_success_toast",
                                                    u"Thank you! Your feedback has been sent.")));
        // The steps follow one another: with the default delays the dialog closes after 2000 ms
        // and the form is emptied 300 ms later, at about 2300 ms. Emptying it only after closing
        // keeps the form from flashing up in place of the thank-you page. Both timers are bound to
        // the dialog and do not fire once it is destroyed.
        QTimer::singleShot(m_closeAfterMs, this, [this] {
            QDialog::reject();
            QTimer::singleShot(m_clearAfterMs, this, &FeedbackDialog::clearForm);
        });
        break;
    case FeedbackOutcome::Refused:
        qWarning().noquote() << "[Feedback] refused:" << detail;
        showToast(toastTarget(), notice(ToastKind::Error,
                                        QStringLiteral("Failed to send feedback. Please try again later.")));
        break;
    case FeedbackOutcome::NoAnswer:
        qWarning().noquote() << "Feedback error:" << detail;
        showToast(toastTarget(),
                  notice(ToastKind::Error, QStringLiteral("An error occurred. Please try again.")));
        break;
    }
    // Runs before the signal, so that receivers find the widgets already matching the new state.
    refresh();
    Q_EMIT sendFinished(outcome);
}

// Returns the dialog to its first step for the next use. Clearing the fields can trigger refresh()
// through their change signals; the call at the end makes sure it also runs when both were empty.
void FeedbackDialog::clearForm()
{
    m_sent = false;
    m_kind.reset();
    m_message->clear();
    m_email->clear();
    refresh();
}

// Skip and the Escape key end up here.
void FeedbackDialog::reject()
{
    if (m_sending)
        return; // a message on its way keeps the dialog open
    QDialog::reject();
}

// Applies the same rule to closing the window itself: the event is ignored while a message is
// being sent, and otherwise takes the usual path of QDialog.
void FeedbackDialog::closeEvent(QCloseEvent* event)
{
    if (m_sending) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tagsmith::ui
