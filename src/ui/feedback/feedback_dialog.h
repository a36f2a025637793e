#pragma once

#include "editor/feedback.h"
#include "ui/common/editor_services.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace tagsmith::ui {

// Asks the user for feedback: after an export ("success") or when they seem stuck ("help").
// The user picks one of four kinds, writes a message and an e-mail address and sends them
// to the maker's feedback service. The dialog lives as long as the window: closing it without
// sending keeps the choice and the texts for the next time.
class FeedbackDialog : public QDialog {
    Q_OBJECT

  public:
    explicit FeedbackDialog(EditorServices services, QWidget* parent = nullptr);
    ~FeedbackDialog() override;

    void setMode(FeedbackMode mode);
    FeedbackMode mode() const { return m_mode; }
    // Where the message goes (the maker's service unless set; tests use 127.0.0.1).
    void setServiceBase(const QString& base) { m_serviceBase = base; }
    void setRequestTimeout(int ms) { m_timeoutMs = ms; }
    // How long the thank-you panel stays, and when the emptied form is ready again.
    void setSentDelays(int closeAfterMs, int clearAfterMs);

    std::optional<FeedbackKind> chosenKind() const { return m_kind; }
    bool sending() const { return m_sending; }
    bool sent() const { return m_sent; }

    QToolButton* kindButton(FeedbackKind kind) const { return m_kindButtons[std::size_t(kind)]; }
    QPlainTextEdit* messageEdit() const { return m_message; }
    QLineEdit* emailEdit() const { return m_email; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* skipButton() const { return m_skip; }

    void retranslate();

  Q_SIGNALS:
    void sendFinished(tagsmith::FeedbackOutcome outcome);

  public Q_SLOTS:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void chooseKind(std::optional<FeedbackKind> kind);
    void send();
    void finishSending(FeedbackOutcome outcome, const QString& detail);
    void refresh();
    void clearForm();
    QWidget* toastTarget();

    EditorServices m_services;
    FeedbackMode m_mode = FeedbackMode::Success;
    std::optional<FeedbackKind> m_kind;
    bool m_sending = false;
    bool m_sent = false;
    QString m_serviceBase;
    int m_timeoutMs = 20'000;
    int m_closeAfterMs = 2000;
    int m_clearAfterMs = 300;
    QNetworkAccessManager* m_network;

    QStackedWidget* m_pages;
    QLabel* m_headerIcon;
    QLabel* m_title;
    QLabel* m_description;
    QPushButton* m_tutorials;
    std::array<QToolButton*, 4> m_kindButtons{};
    QWidget* m_form;
    QPlainTextEdit* m_message;
    QLabel* m_emailLabel;
    QLineEdit* m_email;
    QPushButton* m_skip;
    QPushButton* m_back;
    QPushButton* m_send;
    QLabel* m_sentIcon;
    QLabel* m_sentTitle;
    QLabel* m_sentLine;
};

} // namespace tagsmith::ui
