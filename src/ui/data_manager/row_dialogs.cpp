/*
 * Builds three widgets of the data manager in code: a dialog that picks a quantity column, a
 * dialog with one text field per value, and a page bar. None of them changes rows or pages itself:
 * the first and the last emit signals with the user's choice, and the second hands its texts out
 * through values(). Setters that fill an input from outside block its signals first, so that only
 * the user's own changes are reported. The column dialog and the page bar keep their translated
 * texts in retranslate(), which their constructors call last, when the child widgets exist.
 */
#include "ui/data_manager/row_dialogs.h"

#include "data/column_rules.h"
#include "data/data_manager_state.h"
#include "ui/common/icons.h"
#include "ui/common/ui_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

// --- ExpandDialog ---

ExpandDialog::ExpandDialog(const LocaleController& locale, QWidget* parent)
    : QDialog(parent), m_locale(locale), m_description(new QLabel(this)), m_columnLabel(new QLabel(this)),
      m_columns(new QComboBox(this)), m_keepInvalid(new QCheckBox(this)), m_cancel(new QPushButton(this)),
      m_apply(new QPushButton(this))
{
    setModal(true);
    setMinimumWidth(480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    m_description->setWordWrap(true);
    m_columnLabel->setBuddy(m_columns);
    QFont bold = m_columnLabel->font();
    bold.setBold(true);
    m_columnLabel->setFont(bold);
    layout->addWidget(m_description);
    layout->addSpacing(4);
    layout->addWidget(m_columnLabel);
    layout->addWidget(m_columns);
    layout->addWidget(m_keepInvalid);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);
    m_apply->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Apply only emits the choice and leaves the dialog open; closing it is up to the receiver.
    // The column is tested here as well because the button starts out enabled, over an empty list,
    // until setColumns() has run.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (!chosenColumn().isEmpty())
            Q_EMIT applyRequested(chosenColumn(), m_keepInvalid->isChecked());
    });
    // Shared by the combo box and the check box, so a change of either reports both values
    // together. Going back to the placeholder disables Apply and reports an empty column.
    const auto changed = [this] {
        m_apply->setEnabled(!chosenColumn().isEmpty());
        Q_EMIT choiceChanged(chosenColumn(), m_keepInvalid->isChecked());
    };
    connect(m_columns, &QComboBox::currentIndexChanged, this, changed);
    connect(m_keepInvalid, &QCheckBox::toggled, this, changed);
    retranslate();
}

// Index 0 is the placeholder and -1 an empty list, so both give an empty string. Real columns
// start at index 1 and carry their key as item data.
QString ExpandDialog::chosenColumn() const
{
    return m_columns->currentIndex() > 0 ? m_columns->currentData().toString() : QString();
}

void ExpandDialog::setColumns(const std::vector<std::string>& columns, const std::string& chosen,
                              bool keepInvalid)
{
    // Clearing and refilling the box moves its current index several times; unblocked, each move
    // would emit choiceChanged with a choice the user never made.
    const QSignalBlocker block(m_columns);
    m_columns->clear();
    m_columns->addItem(uiText(m_locale, "product_list.expand_by_qty_placeholder", u"Select a column..."));
    for (const auto& column : columns)
        m_columns->addItem(QString::fromStdString(column), QString::fromStdString(column));
    // findData gives -1 for a column that is not in the list, which max turns into the
    // placeholder. With the columns sku and qty, a chosen "qty" is found at index 2, while a
    // chosen "size" gives -1 and so index 0.
    m_columns->setCurrentIndex(std::max(0, m_columns->findData(QString::fromStdString(chosen))));
    const QSignalBlocker blockCheck(m_keepInvalid);
    m_keepInvalid->setChecked(keepInvalid);
    // The handler that normally keeps the button in step was blocked above, so its state is set by
    // hand.
    m_apply->setEnabled(!chosenColumn().isEmpty());
}

void ExpandDialog::retranslate()
{
    setWindowTitle(
        uiText(m_locale, "product_list.expand_by_qty_title", u"Generate Multiple Labels by Quantity"));
    m_description->setText(
        uiText(m_locale, "product_list.expand_by_qty_desc",
               u"Select a column that contains the quantity. Each row will be duplicated that "
               u"many times. Rows with 0 or invalid quantities will be skipped."));
    m_columnLabel->setText(uiText(m_locale, "product_list.expand_by_qty_column_label", u"Quantity Column"));
    // Read back from the label, so the label's text has to be set first.
    m_columns->setAccessibleName(m_columnLabel->text());
    // Before the first setColumns() there is no item to rename. Afterwards item 0 is the
    // placeholder, the one entry with a translated text; the others show column keys and stay as
    // they are.
    if (m_columns->count() > 0)
        m_columns->setItemText(
            0, uiText(m_locale, "product_list.expand_by_qty_placeholder", u"Select a column..."));
    m_keepInvalid->setText(uiText(m_locale, "product_list.expand_by_qty_keep_invalid",
                                  u"If quantity is empty or invalid, still generate 1 label"));
    m_cancel->setText(uiText(m_locale, "product_list.expand_by_qty_cancel", u"Cancel"));
    m_apply->setText(uiText(m_locale, "product_list.expand_by_qty_apply", u"Apply"));
}

// --- EditRowDialog ---

EditRowDialog::EditRowDialog(const LocaleController& locale, const Values& values, QWidget* parent)
    : QDialog(parent), m_save(new QPushButton(this))
{
    setModal(true);
    setWindowTitle(uiText(locale, "product_list.dialog_edit_title", u"Edit Item Details"));
    setMinimumWidth(440);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* scroll = new QScrollArea(this);
    // Lets the fields follow the width of the scroll area, so that a taller form scrolls only
    // downwards as the dialog is resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* fields = new QWidget(scroll);
    auto* form = new QFormLayout(fields);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->setContentsMargins(0, 0, 8, 0);
    // Each input starts with a copy of its value, so typing changes nothing outside the dialog.
    // m_inputs keeps the order of the pairs, which values() relies on to give them back in the
    // same order.
    for (const auto& [key, value] : values) {
        auto* input = new QLineEdit(value, fields);
        const QString label = editFieldLabel(key);
        input->setAccessibleName(label);
        form->addRow(label, input);
        m_inputs.emplace_back(key, input);
    }
    scroll->setWidget(fields);
    layout->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(uiText(locale, "import_dialog.cancel", u"Cancel"), this);
    m_save->setText(uiText(locale, "product_list.save_changes", u"Save changes"));
    m_save->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    // Taller than 60 % of the window, the fields scroll.
    const int limit = parent ? parent->window()->height() * 6 / 10 : 600;
    // Under a window 900 high the limit is 540: fields 700 high want 800 and get 540, fields 40
    // high want 140 and get 160. A window 200 high would give a limit of 120, below the lower
    // bound; the inner max raises it to 160, since std::clamp needs its bounds in order.
    const int wanted = fields->sizeHint().height() + 100;
    resize(480, std::clamp(wanted, 160, std::max(160, limit)));
}

// Gives every pair the dialog was built with, changed or not. To find what was edited, a caller
// has to compare with the values it passed in.
EditRowDialog::Values EditRowDialog::values() const
{
    Values result;
    for (const auto& [key, input] : m_inputs)
        result.emplace_back(key, input->text());
    return result;
}

// Null when the dialog has no input for that column, so callers must test the result.
QLineEdit* EditRowDialog::input(const std::string& column) const
{
    for (const auto& [key, input] : m_inputs)
        if (key == column)
            return input;
    return nullptr;
}

// --- Pager ---

Pager::Pager(const LocaleController& locale, QWidget* parent)
    : QWidget(parent), m_locale(locale), m_previous(new QToolButton(this)), m_next(new QToolButton(this)),
      m_numbers(new QHBoxLayout), m_group(new QButtonGroup(this)), m_goToLabel(new QLabel(this)),
      m_goTo(new QSpinBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(4);
    layout->addStretch(1);
    layout->addWidget(m_previous);
    layout->addLayout(m_numbers);
    layout->addWidget(m_next);
    layout->addSpacing(16);
    layout->addWidget(m_goToLabel);
    layout->addWidget(m_goTo);
    layout->addStretch(1);
    m_group->setExclusive(true);
    m_goToLabel->setBuddy(m_goTo);
    m_goTo->setObjectName(QStringLiteral("goToPage"));
    // Without this, typing 12 would ask for page 1 on the first digit. Now the value counts once
    // it is confirmed with Enter, by leaving the box or by a step.
    m_goTo->setKeyboardTracking(false);
    m_goTo->setMinimum(1);
    connect(m_goTo, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != m_current)
            Q_EMIT pageRequested(page);
    });
    m_numbers->setSpacing(4);
    m_previous->setIcon(uiIcon(u"chevron-left"));
    m_next->setIcon(uiIcon(u"chevron-right"));
    // The arrows only ask for a page. m_current stays as it is until the owner answers with
    // setPages(), which also disables the arrows at both ends so that they do not ask for a page
    // outside the range.
    connect(m_previous, &QToolButton::clicked, this, [this] { Q_EMIT pageRequested(m_current - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { Q_EMIT pageRequested(m_current + 1); });
    retranslate();
}

// Shows the given state without emitting pageRequested. The number row is laid out anew on each
// call, but its buttons and gap labels come from two pools that grow when needed and hide what is
// left over. With 0 pages and current 1 both arrows are disabled.
void Pager::setPages(int pages, int current)
{
    m_pages = pages;
    m_current = current;
    m_previous->setEnabled(current > 1);
    m_next->setEnabled(current < pages);
    {
        // Both calls below can change the value. With 9 in the box and a new state of 4 pages at
        // page 2, setMaximum would cut the value to 4 and the handler would ask for page 4.
        const QSignalBlocker quiet(m_goTo);
        m_goTo->setMaximum(std::max(1, pages));
        m_goTo->setValue(current);
    }
    // takeAt passes the layout item to the caller, hence the delete. The widget inside is not
    // deleted with it: it stays a child of the pager, ready to be used again.
    while (QLayoutItem* item = m_numbers->takeAt(0))
        delete item;
    // While the window is taken down, a last commit may ask for pages its buttons are gone for.
    const auto gone = [](const auto& w) { return w.isNull(); };
    m_pageButtons.erase(std::remove_if(m_pageButtons.begin(), m_pageButtons.end(), gone),
                        m_pageButtons.end());
    m_gaps.erase(std::remove_if(m_gaps.begin(), m_gaps.end(), gone), m_gaps.end());
    std::size_t buttons = 0, gaps = 0;
    // A 0 in the list stands for a gap, other values are page numbers. The two counters say how
    // much of each pool is used: a list 1, 0, 5, 6 takes one gap and three buttons, and a further
    // button left from an earlier call is hidden after the loop.
    for (const int page : pagerItems(pages, current)) {
        if (page == 0) {
            if (gaps == m_gaps.size()) {
                auto* gap = new QLabel(QStringLiteral("…"), this);
                gap->setForegroundRole(QPalette::PlaceholderText);
                m_gaps.push_back(gap);
            }
            QLabel* gap = m_gaps[gaps++].data();
            m_numbers->addWidget(gap);
            gap->show();
            continue;
        }
        if (buttons == m_pageButtons.size()) {
            auto* button = new QToolButton(this);
            button->setCheckable(true);
            button->setMinimumWidth(32);
            m_group->addButton(button);
            // Connected once per button, although the button shows other pages later. The page is
            // therefore read from the property at the click and not captured here.
            connect(button, &QToolButton::clicked, this, [this, button] {
                const int chosen = button->property("page").toInt();
                if (chosen != m_current)
                    Q_EMIT pageRequested(chosen);
                else
                    button->setChecked(true);
            });
            m_pageButtons.push_back(button);
        }
        QToolButton* button = m_pageButtons[buttons++].data();
        button->setProperty("page", page);
        button->setText(QString::number(page));
        // pageButton() finds the button by this name, so it has to follow the page on each reuse.
        button->setObjectName(QStringLiteral("page_%1").arg(page));
        // In the exclusive group, checking the current page's button unchecks the previous one.
        // The group does not let its checked button be unchecked alone.
        button->setChecked(page == current);
        button->setAutoRaise(page != current);
        button->setAccessibleName(uiText(m_locale, "actions.page_info", u"Page {current} / {total}")
                                      .replace(QStringLiteral("{current}"), QString::number(page))
                                      .replace(QStringLiteral("{total}"), QString::number(pages)));
        m_numbers->addWidget(button);
        // A reused button may have been hidden by an earlier call, and a new child of a visible
        // widget stays hidden until it is shown.
        button->show();
    }
    for (std::size_t i = buttons; i < m_pageButtons.size(); ++i) {
        m_pageButtons[i]->hide();
        // Without its name a hidden spare is no longer found by pageButton() under the page it
        // last stood for.
        m_pageButtons[i]->setObjectName(QString());
    }
    for (std::size_t i = gaps; i < m_gaps.size(); ++i)
        m_gaps[i]->hide();
}

// Walks the layout and not the pools, so hidden spares are left out and the texts come in the
// order shown.
QStringList Pager::itemTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_numbers->count(); ++i) {
        QWidget* widget = m_numbers->itemAt(i)->widget();
        if (auto* button = qobject_cast<QToolButton*>(widget))
            texts << button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
    }
    return texts;
}

// Null for a page that has no button at the moment, such as one behind a gap.
QToolButton* Pager::pageButton(int page) const
{
    return findChild<QToolButton*>(QStringLiteral("page_%1").arg(page));
}

void Pager::retranslate()
{
    const QString previous = uiText(m_locale, "product_list.previous_page", u"Previous page");
    const QString next = uiText(m_locale, "product_list.next_page", u"Next page");
    m_previous->setToolTip(previous);
    m_previous->setAccessibleName(previous);
    m_next->setToolTip(next);
    m_next->setAccessibleName(next);
    m_goToLabel->setText(uiText(m_locale, "editor.window.go_to_page", u"Go to page"));
    m_goTo->setAccessibleName(m_goToLabel->text());
    // The page buttons' accessible names are translated too and are written in setPages(), so the
    // same state is applied again.
    setPages(m_pages, m_current);
}

} // namespace tagsmith::ui
