/*
 * Builds the list a user confirms before fixes are written: one table line for each cell change,
 * then one for each design change. It changes nothing in the document and keeps neither of the
 * lists it is given; the constructor copies their texts into table items, and the caller learns of
 * the decision through accepted or rejected and does the writing.
 */
#include "ui/check/fix_list_dialog.h"

#include "i18n/message_format.h"
#include "ui/common/ui_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

// Leaving out Qt::ItemIsEditable makes the cell read-only in itself, and the tooltip gives the
// whole text where a narrow column cuts it short. The table owns the item once setItem has taken
// it.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}

} // namespace

FixListDialog::FixListDialog(EditorServices services, const std::vector<RowFix>& rows,
                             const std::vector<DesignChange>& design, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(this)), m_apply(nullptr)
{
    setObjectName(QStringLiteral("fixListDialog"));
    const LocaleController& locale = services.locale;
    setWindowTitle(uiText(locale, "preflight.fixes.title", u"Fix before printing"));
    // One number for the plural texts, the table's lines, the Apply button and the height, so both
    // lists have to be in it.
    const int count = int(rows.size() + design.size());
    auto* intro = new QLabel(
        formatMessage(
            uiText(locale, "preflight.fixes.intro",
                   u"{count, plural, one {This change is} other {These # changes are}} made when you "
                   u"apply. Edit ▸ Undo takes {count, plural, one {it} other {them}} back."),
            locale.locale(), {{QStringLiteral("count"), count}}),
        this);
    intro->setWordWrap(true);

    const QStringList headers{uiText(locale, "preflight.fixes.row", u"Row"),
                              uiText(locale, "preflight.fixes.column", u"Column"),
                              uiText(locale, "preflight.fixes.before", u"Before"),
                              uiText(locale, "preflight.fixes.after", u"After")};
    m_table->setColumnCount(int(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    // Has to come before the cells are filled: QTableWidget has no place for an item in a row it
    // does not have yet.
    m_table->setRowCount(count);
    m_table->setAccessibleName(uiText(locale, "preflight.fixes.list", u"Changes"));
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    int line = 0;
    for (const RowFix& fix : rows) {
        // RowFix counts rows from 0 and the list from 1, so row 3 is shown as 4.
        m_table->setItem(line, 0, cell(QString::number(fix.row + 1)));
        m_table->setItem(line, 1, cell(QString::fromStdString(fix.column)));
        m_table->setItem(line, 2, cell(QString::fromStdString(fix.before)));
        m_table->setItem(line, 3, cell(QString::fromStdString(fix.after)));
        ++line;
    }
    // line goes on from the last cell change: after 2 cell changes the first design change goes
    // into table row 2.
    for (const DesignChange& change : design) {
        m_table->setItem(line, 0, cell(QStringLiteral("–")));
        m_table->setItem(line, 1, cell(change.element));
        m_table->setItem(line, 2, cell(change.before));
        m_table->setItem(line, 3, cell(change.after));
        ++line;
    }

    auto* buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(
        formatMessage(uiText(locale, "preflight.fixes.apply",
                             u"{count, plural, one {Apply the fix} other {Apply # fixes}}"),
                      locale.locale(), {{QStringLiteral("count"), count}}),
        QDialogButtonBox::AcceptRole);
    m_apply->setObjectName(QStringLiteral("applyFixes"));
    m_apply->setDefault(true);
    m_apply->setEnabled(count > 0);
    buttons->addButton(uiText(locale, "editor.import_dialog.cancel", u"Cancel"),
                       QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    // Five changes give a height of 160 + 28 * 5 = 300; from 13 changes on the cap of 520 holds
    // and the table scrolls.
    resize(620, std::min(520, 160 + 28 * count));
}

} // namespace tagsmith::ui
