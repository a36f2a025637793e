#pragma once

#include "i18n/locale_choice.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QButtonGroup;
class QSpinBox;
class QToolButton;
class QHBoxLayout;

namespace tagsmith::ui {

// "Generate Multiple Labels by Quantity": a quantity column and whether rows without a valid
// quantity still give one label.
class ExpandDialog : public QDialog {
    Q_OBJECT

public:
    ExpandDialog(const LocaleController& locale, QWidget* parent);

    // Fills the column list; `chosen` is selected when it is one of them.
    void setColumns(const std::vector<std::string>& columns, const std::string& chosen, bool keepInvalid);
    QComboBox* columnBox() const { return m_columns; }
    QCheckBox* keepInvalidBox() const { return m_keepInvalid; }
    QPushButton* applyButton() const { return m_apply; }
    void retranslate();

Q_SIGNALS:
    void applyRequested(const QString& column, bool keepInvalid);
    void choiceChanged(const QString& column, bool keepInvalid);

private:
    QString chosenColumn() const;

    const LocaleController& m_locale;
    QLabel* m_description;
    QLabel* m_columnLabel;
    QComboBox* m_columns;
    QCheckBox* m_keepInvalid;
    QPushButton* m_cancel;
    QPushButton* m_apply;
};

// "Edit Item Details": one labelled input per grid column over a copy of the row.
class EditRowDialog : public QDialog {
    Q_OBJECT

public:
    using Values = std::vector<std::pair<std::string, QString>>;

    EditRowDialog(const LocaleController& locale, const Values& values, QWidget* parent);

    // The inputs' texts, column by column.
    Values values() const;
    QLineEdit* input(const std::string& column) const;
    QPushButton* saveButton() const { return m_save; }

private:
    std::vector<std::pair<std::string, QLineEdit*>> m_inputs;
    QPushButton* m_save;
};

// Previous, the page numbers with gaps, next, and "Go to page" for any page. One page button
// is the current one (checked) at any time, so a screen reader hears one current page.
class Pager : public QWidget {
    Q_OBJECT

public:
    explicit Pager(const LocaleController& locale, QWidget* parent = nullptr);

    void setPages(int pages, int current);
    // The texts of the items as shown: numbers and "…".
    QStringList itemTexts() const;
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* pageButton(int page) const;
    QSpinBox* goToPage() const { return m_goTo; }
    void retranslate();

Q_SIGNALS:
    void pageRequested(int page);

private:
    const LocaleController& m_locale;
    QToolButton* m_previous;
    QToolButton* m_next;
    QHBoxLayout* m_numbers;
    QButtonGroup* m_group;
    // Reused from one page to the next.
    std::vector<QPointer<QToolButton>> m_pageButtons;
    std::vector<QPointer<QLabel>> m_gaps;
    QLabel* m_goToLabel;
    QSpinBox* m_goTo;
    int m_pages = 0;
    int m_current = 1;
};

} // namespace tagsmith::ui
