#pragma once

#include "data/import_address.h"
#include "data/import_settings.h"
#include "i18n/locale_choice.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tagsmith::ui {

// The three import dialogs of the data manager. Each keeps its input while closed; the data
// manager runs the import and sets the busy state, during which the confirm button is disabled
// and says what is happening.
class ImportDialogBase : public QDialog {
    Q_OBJECT

public:
    ImportDialogBase(const LocaleController& locale, QWidget* parent);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QPushButton* importButton() const { return m_import; }
    virtual void retranslate() = 0;

Q_SIGNALS:
    void importRequested(const QString& input);

protected:
    virtual bool inputAcceptable() const = 0;
    virtual QString inputText() const = 0;
    virtual QString importText() const = 0;
    virtual QString busyText() const = 0;
    void refreshButtons();
    QWidget* buttonRow();

    const LocaleController& m_locale;
    QPushButton* m_cancel;
    QPushButton* m_import;
    bool m_busy = false;
};

// Under an address field: why Import is not ready yet ("Please enter a Google Sheet URL"), and
// for an address typed without "https://" a button that puts it in front.
class AddressHint : public QWidget {
    Q_OBJECT

public:
    AddressHint(QLineEdit* field, QWidget* parent);

    // Shows `message` for `problem` (nothing for None); NoScheme offers the field's text with
    // "https://" in front.
    void show(AddressProblem problem, const QString& message, const QString& offerPattern);
    QString message() const;
    QPushButton* offerButton() const { return m_offer; }

private:
    QLineEdit* m_field;
    QLabel* m_message;
    QPushButton* m_offer;
};

class UrlImportDialog : public ImportDialogBase {
    Q_OBJECT

public:
    UrlImportDialog(const LocaleController& locale, QWidget* parent);

    QLineEdit* input() const { return m_input; }
    AddressHint* hint() const { return m_hint; }
    void retranslate() override;

private:
    bool inputAcceptable() const override;
    QString inputText() const override;
    QString importText() const override;
    QString busyText() const override;
    void refreshHint();

    QLabel* m_label;
    QLineEdit* m_input;
    AddressHint* m_hint;
    QLabel* m_note;
};

class GoogleSheetsDialog : public ImportDialogBase {
    Q_OBJECT

public:
    GoogleSheetsDialog(const LocaleController& locale, const ImportSettings& settings, QWidget* parent);

    QLineEdit* input() const { return m_input; }
    AddressHint* hint() const { return m_hint; }
    void retranslate() override;

private:
    bool inputAcceptable() const override;
    QString inputText() const override;
    QString importText() const override;
    QString busyText() const override;
    void refreshHint();

    const ImportSettings& m_settings;
    QLabel* m_helpTitle;
    QLabel* m_steps;
    QLabel* m_label;
    QLineEdit* m_input;
    AddressHint* m_hint;
};

class PasteCsvDialog : public ImportDialogBase {
    Q_OBJECT

public:
    PasteCsvDialog(const LocaleController& locale, QWidget* parent);

    QPlainTextEdit* input() const { return m_input; }
    // The parser's complaint, shown under the box until the text changes.
    void showProblem(const QString& problem);
    QString problem() const;
    void retranslate() override;

private:
    bool inputAcceptable() const override;
    QString inputText() const override;
    QString importText() const override;
    QString busyText() const override;

    QLabel* m_description;
    QPlainTextEdit* m_input;
    QLabel* m_problem;
};

} // namespace tagsmith::ui
