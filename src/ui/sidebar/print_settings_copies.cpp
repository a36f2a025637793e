// The print settings' copies and start slot: what the export will print, and entries that
// show the value that applies once the field is left.

#include "i18n/message_format.h"
#include "ui/sidebar/print_settings_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

// Creates the widgets and their connections only. Texts, numbers and the quick buttons come from
// refreshCopies(), so m_quickLayout starts out empty.
void PrintSettingsTab::buildCopies(QVBoxLayout* layout)
{
    m_copiesTitle = new QLabel(this);
    QFont bold = m_copiesTitle->font();
    bold.setBold(true);
    m_copiesTitle->setFont(bold);
    m_copiesDescription = help();
    m_copies = new QLineEdit(this);
    m_copies->setObjectName(QStringLiteral("copies"));
    m_copies->setMaximumWidth(80);
    m_copiesLabel = label(m_copies);
    m_copiesProblem = problem("copiesProblem");
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("copiesSummary"));
    m_pages = help();
    m_pages->setObjectName(QStringLiteral("pageCount"));
    m_limit = help();
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(m_copies);
    copiesRow->addWidget(column({m_summary, m_pages}), 1);
    m_quickLayout = new QHBoxLayout;
    m_quickLayout->setSpacing(4);
    auto* copiesBox = new QVBoxLayout;
    copiesBox->setSpacing(4);
    copiesBox->addWidget(m_copiesTitle);
    copiesBox->addWidget(m_copiesDescription);
    copiesBox->addWidget(m_copiesLabel);
    copiesBox->addLayout(copiesRow);
    copiesBox->addWidget(m_copiesProblem);
    copiesBox->addWidget(m_limit);
    copiesBox->addLayout(m_quickLayout);
    layout->addLayout(copiesBox);
    // Each keystroke applies what the entry comes to; leaving the field shows it.
    connect(m_copies, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A message from an earlier entry no longer fits the text being typed; settleCopies()
        // decides anew when the field is left.
        m_copiesProblem->hide();
        // Only the value is used here. A problem with the entry is not reported while typing,
        // since a half-typed number may still become a valid one.
        const WholeEntry entry = copiesEntry(text.toStdString(), input());
        applyUpdate(copiesEntered(entry.value, input()));
    });
    // editingFinished comes with Return as well as with loss of focus, so both settle the entry.
    connect(m_copies, &QLineEdit::editingFinished, this, &PrintSettingsTab::settleCopies);
}

// All parts sit in one section widget, so that refreshStartSlot() can show or hide them with a
// single call.
void PrintSettingsTab::buildStartSlot(QVBoxLayout* layout)
{
    m_startSlot = new QLineEdit(this);
    m_startSlot->setObjectName(QStringLiteral("startSlot"));
    m_startSlot->setMaximumWidth(80);
    m_startLabel = label(m_startSlot);
    m_startProblem = problem("startSlotProblem");
    m_startHelp = help();
    m_startWarning = help();
    m_startWarning->setStyleSheet(QStringLiteral("color: #b45309;"));
    m_startSection = column({m_startLabel, m_startSlot, m_startProblem, m_startHelp, m_startWarning});
    layout->addWidget(m_startSection);
    connect(m_startSlot, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_startProblem->hide();
        // An empty field is on its way to a new number: the sheet waits for it.
        if (text.trimmed().isEmpty())
            return;
        // Parsed against the current input on each keystroke; as with the copies, a problem is
        // left for settleStartSlot() to report.
        const WholeEntry entry = startSlotEntry(text.toStdString(), input());
        applyUpdate(startSlotEntered(Json(entry.value), input()));
    });
    connect(m_startSlot, &QLineEdit::editingFinished, this, &PrintSettingsTab::settleStartSlot);
}

// Ends an entry in three steps: parse and apply it, show the number that now applies, then explain
// any difference. The problem is found in the text as typed, so the text has to be read before it
// is overwritten.
void PrintSettingsTab::settleCopies()
{
    const PrintPanelInput in = input();
    const WholeEntry entry = copiesEntry(m_copies->text().toStdString(), in);
    applyUpdate(copiesEntered(entry.value, in));
    // input() is called again because "in" was taken before the update; the field would otherwise
    // show the old number of copies.
    m_copies->setText(QString::number(copiesSummary(input()).copies));
    if (entry.problem == EntryProblem::None) {
        m_copiesProblem->hide();
        return;
    }
    // One set of values serves all three messages; each uses just the placeholders it contains.
    // "max" depends on the entry's context, "limit" is the fixed ceiling for an export.
    const MessageValues values{{QStringLiteral("max"), entry.maximum},
                               {QStringLiteral("limit"), MAX_PRINTED_LABELS}};
    QString why;
    // With product rows the maximum is per row, so the message gives both numbers; without rows
    // the export limit alone explains it. Any other problem gets the message with the whole range.
    if (entry.problem == EntryProblem::AboveMaximum)
        why = in.productCount > 0
                  ? t("editor.print_layout.copies_above_rows",
                      u"At most {max} copies of each row: one export prints at most {limit} labels.")
                  : t("editor.print_layout.copies_above", u"One export prints at most {limit} labels.");
    else
        why = t("editor.print_layout.copies_range", u"Copies are a whole number from 1 to {max}.");
    m_copiesProblem->setText(formatMessage(why, m_services.locale.locale(), values));
    m_copiesProblem->show();
}

// Works like settleCopies(), with one difference from typing: an empty field is not skipped here
// but goes through startSlotEntry() like any other text, and the field then shows the slot that
// applies.
void PrintSettingsTab::settleStartSlot()
{
    const PrintPanelInput in = input();
    const WholeEntry entry = startSlotEntry(m_startSlot->text().toStdString(), in);
    applyUpdate(startSlotEntered(Json(entry.value), in));
    // Reads the input afresh, so the number shown already includes the update just applied.
    m_startSlot->setText(QString::number(shownStartSlot(input())));
    if (entry.problem == EntryProblem::None) {
        m_startProblem->hide();
        return;
    }
    const QString why =
        entry.problem == EntryProblem::AboveMaximum
            ? t("editor.print_layout.start_above", u"This sheet has {max} label positions.")
            : t("editor.print_layout.start_range", u"A label position is a whole number from 1 to {max}.");
    m_startProblem->setText(
        formatMessage(why, m_services.locale.locale(), {{QStringLiteral("max"), entry.maximum}}));
    m_startProblem->show();
}

// Fills the copies section from one summary, so that the number, the label total, the page count
// and the quick buttons agree with each other. The quick buttons are built anew on each call, as
// their number and values come from that summary.
void PrintSettingsTab::refreshCopies(const PrintPanelInput& in)
{
    const CopiesSummary copies = copiesSummary(in);
    m_copiesTitle->setText(t("editor.settings.print_quantity", u"Print Copies"));
    m_copiesDescription->setText(in.productCount > 0
                                     ? t("editor.settings.print_quantity_products_desc",
                                         u"Global multiplier for the current label list. Quantity-column "
                                         u"expansion remains in Data Source.")
                                     : t("editor.settings.print_quantity_single_desc",
                                         u"Total copies of this design to place across the selected paper."));
    setLabel(m_copiesLabel, copies.perLabel
                                ? t("editor.settings.copies_per_item", u"Copies per current label")
                                : t("editor.settings.total_labels", u"Total labels"));
    // While the field has focus its text belongs to the user: rewriting it would move the cursor
    // and replace a half-typed entry. settleCopies() sets the text when editing ends.
    if (!m_copies->hasFocus())
        m_copies->setText(QString::number(copies.copies));
    const QString locale = m_services.locale.locale();
    // The summary text comes first and the plural message follows it directly. In the English text
    // a total of 1 gives "1 label" and 12 gives "12 labels".
    m_summary->setText(QString::fromStdString(copiesSummaryText(copies, in.productCount)) +
                       formatMessage(t("editor.print_layout.label_count",
                                       u"{count, plural, one {# label} other {# labels}}"),
                                     locale, {{QStringLiteral("count"), qint64(copies.totalLabels)}}));
    m_pages->setText(
        formatMessage(t("editor.print_layout.page_count", u"{count, plural, one {# page} other {# pages}}"),
                      locale, {{QStringLiteral("count"), qint64(copies.pages)}}));
    m_limit->setText(formatMessage(
        t("editor.settings.print_quantity_limit", u"Maximum {max} printed labels in one export."), locale,
        {{QStringLiteral("max"), MAX_PRINTED_LABELS}}, u"Maximum {max} printed labels in one export."));
    // deleteLater() waits for the event loop, so a button survives a refresh that is started from
    // its own clicked signal. Its pointer leaves m_quick at once.
    for (QPushButton* button : m_quick)
        button->deleteLater();
    m_quick.clear();
    // takeAt() hands over the layout item, which has to be deleted here; the button in it is a
    // separate object. This also removes the stretch added at the end of the last refresh, which
    // would otherwise pile up.
    while (QLayoutItem* item = m_quickLayout->takeAt(0))
        delete item;
    const std::string fillText = t("editor.settings.fill_one_page", u"Fill 1 page").toStdString();
    for (const QuickCopies& quick : copies.quickButtons) {
        auto* button = new QPushButton(QString::fromStdString(quickCopiesText(quick, fillText)), this);
        button->setObjectName(QStringLiteral("quick_") + QString::number(quick.value));
        // Copied because the lambda outlives "quick", which refers to an element of the local
        // summary.
        const int amount = quick.value;
        connect(button, &QPushButton::clicked, this, [this, amount] {
            // Only printQuantity is set in this update; the click does not go through
            // copiesEntry() as typed text does.
            PrintOptionsUpdate update;
            update.printQuantity = amount;
            applyUpdate(update);
        });
        m_quickLayout->addWidget(button);
        m_quick << button;
    }
    m_quickLayout->addStretch(1);
}

// Visibility depends on the layout state as well as on the input, so it is worked out on every
// refresh. The texts are set even while the section is hidden.
void PrintSettingsTab::refreshStartSlot(const PrintPanelInput& in)
{
    m_startSection->setVisible(startSlotShown(m_state, in));
    setLabel(m_startLabel, t("editor.settings.start_printing_at_label", u"Start printing at label"));
    if (!m_startSlot->hasFocus())
        m_startSlot->setText(QString::number(shownStartSlot(in)));
    m_startHelp->setText(
        t("editor.settings.start_printing_help",
          u"Use this when the first labels on the sheet have already been used. Enter 6 to skip the "
          u"first 5 label positions."));
    m_startWarning->setText(
        t("editor.settings.partial_sheet_warning",
          u"Partially used sheets can peel, curl, or drift in some printers. Test on plain paper "
          u"first."));
}

} // namespace tagsmith::ui
