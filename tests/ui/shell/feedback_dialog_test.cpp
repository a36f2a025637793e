/*
 * Simulated clicks and key strokes drive the feedback dialog while a local test server answers its
 * requests. The fixture opens the dialog before a test body starts; the test then fills in the
 * form, sends it and compares the request body, the newest toast and the form's remaining
 * contents. Success empties the form, while a failure or the Back button keeps what was typed.
 */
#include "ui/ui_fixture.h"

#include "editor/feedback_server.h"
#include "ui/common/toast_area.h"
#include "ui/feedback/feedback_dialog.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

// The server is declared first and so destroyed last, after the window. The window comes before
// the two pointers because their initialisers take its address.
class FeedbackDialogTest : public UiFixture {
  protected:
    FeedbackDialogTest() : toasts(new ToastArea(&window)), dialog(new FeedbackDialog(services(), &window))
    {
        window.resize(1000, 700);
        window.show();
        dialog->setServiceBase(server.base());
        dialog->setRequestTimeout(400);
        dialog->setSentDelays(100, 30);
        dialog->setMode(FeedbackMode::Help);
        dialog->open();
    }

    // Typing adds to what a field already holds instead of replacing it, so a second call on a
    // filled form would double the texts.
    void fillIn(FeedbackKind kind, const QString& message, const QString& email)
    {
        QTest::mouseClick(dialog->kindButton(kind), Qt::LeftButton);
        QTest::keyClicks(dialog->messageEdit(), message);
        QTest::keyClicks(dialog->emailEdit(), email);
    }

    QString lastToast() const
    {
        const auto shown = toasts->visibleToasts();
        return shown.empty() ? QString() : shown.back().title;
    }

    test::FeedbackServer server;
    QMainWindow window;
    ToastArea* toasts;
    FeedbackDialog* dialog;
};

TEST_F(FeedbackDialogTest, ABugReportIsSentThankedAndTheFormEmptied)
{
    EXPECT_TRUE(dialog->skipButton()->isVisible());
    EXPECT_FALSE(dialog->sendButton()->isVisible());
    fillIn(FeedbackKind::Bug, "  The export hangs  ", "ana@example.com");
    EXPECT_TRUE(dialog->sendButton()->isVisible());
    EXPECT_FALSE(dialog->skipButton()->isVisible());
    ASSERT_TRUE(dialog->sendButton()->isEnabled());
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    // Checked before any waitFor(), while the request is still on its way.
    EXPECT_TRUE(dialog->sending());
    EXPECT_EQ(dialog->sendButton()->text(), "Sending...");
    dialog->reject(); // cannot be closed while sending
    EXPECT_TRUE(dialog->isVisible());

    EXPECT_TRUE(waitFor([&] { return dialog->sent(); }));
    ASSERT_EQ(server.requests().size(), 1u);
    const Json body = Json::parse(server.requests()[0].body.toStdString());
    EXPECT_EQ(body["type"], "bug");
    // The message was typed with two spaces at both ends and arrives trimmed.
    EXPECT_EQ(body["message"], "The export hangs");
    EXPECT_EQ(body["email"], "ana@example.com");
    EXPECT_EQ(lastToast(), "Thank you! Your feedback has been sent.");
    EXPECT_TRUE(waitFor([&] { return !dialog->isVisible(); }));
    EXPECT_TRUE(waitFor([&] { return !dialog->sent(); }));
    // The form is inspected after sent() has gone back to false; right after the toast the texts
    // may still be there.
    EXPECT_FALSE(dialog->chosenKind().has_value());
    EXPECT_TRUE(dialog->messageEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(dialog->emailEdit()->text().isEmpty());
}

TEST_F(FeedbackDialogTest, FailuresKeepTheTexts)
{
    struct Case {
        QByteArray status;
        const char* toast;
    };
    for (const Case& c : {Case{"500 Internal Server Error", "Failed to send feedback. Please try again later."},
                          Case{"", "An error occurred. Please try again."}}) {
        server.answerWith(c.status);
        // Round one fills in the form. In round two the kind is still chosen, so the kept texts
        // are sent again; typing them anew would give "More sheetsMore sheets".
        if (!dialog->chosenKind())
            fillIn(FeedbackKind::Suggestion, "More sheets", "ana@example.com");
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return !dialog->sending(); }));
        EXPECT_EQ(lastToast(), c.toast);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->sent());
        EXPECT_EQ(dialog->messageEdit()->toPlainText(), "More sheets");
        EXPECT_EQ(dialog->emailEdit()->text(), "ana@example.com");
    }
}

TEST_F(FeedbackDialogTest, TheFormAsksForAWellFormedAddressAndBackKeepsTheMessage)
{
    fillIn(FeedbackKind::General, "Hello", "");
    EXPECT_FALSE(dialog->sendButton()->isEnabled()); // no address yet
    // Not empty any more, but still no full address: Return must not get round the check that
    // guards the Send button.
    QTest::keyClicks(dialog->emailEdit(), "ana@");
    QTest::keyClick(dialog->emailEdit(), Qt::Key_Return);
    EXPECT_FALSE(dialog->sending());
    EXPECT_TRUE(server.requests().empty());

    QTest::mouseClick(dialog->backButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->chosenKind().has_value());
    EXPECT_TRUE(dialog->skipButton()->isVisible());
    // Another kind than the first one, which shows that the message does not depend on the chosen
    // kind.
    QTest::mouseClick(dialog->kindButton(FeedbackKind::Feature), Qt::LeftButton);
    EXPECT_EQ(dialog->chosenKind(), FeedbackKind::Feature);
    EXPECT_EQ(dialog->messageEdit()->toPlainText(), "Hello");
    EXPECT_TRUE(dialog->kindButton(FeedbackKind::Feature)->isChecked());
}

} // namespace
} // namespace tagsmith::ui::testing
