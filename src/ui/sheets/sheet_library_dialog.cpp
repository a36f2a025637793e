/*
 * Fills a two-group tree with the user's own sheets and the installed templates, narrows it by
 * search text, and hands back the sheet that was picked. Tree rows store no sheet, just a kind and
 * an index into m_mine or m_installed->templates, which sheetOf and filter look up. A change to
 * m_mine therefore has to go through reload, which rebuilds the rows with it. reload runs filter,
 * filter settles the current row, and selectionChanged sets the buttons from that row. Sheets are
 * edited, removed, imported and exported by the Actions callbacks, not here.
 */
#include "ui/sheets/sheet_library_dialog.h"

#include "i18n/message_format.h"
#include "ui/common/ui_text.h"
#include "ui/sheets/sheet_texts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

// The sheet's id as text. It outlives the rows, so reload uses it to find the same sheet again
// after a rebuild.
constexpr int kIdRole = Qt::UserRole;
// Set on sheet rows but not on the two group headings, so an invalid value marks a heading.
constexpr int kKindRole = Qt::UserRole + 1;
// Position in m_mine or in m_installed->templates, depending on the kind. It is meaningful just as
// long as that vector keeps its order.
constexpr int kIndexRole = Qt::UserRole + 2;

// Stored in the rows as int. Refused is an installed template without a sheet; its index still
// points into the templates, so the search can find it.
enum class Kind { Mine, Installed, Refused };

} // namespace

// The installed sheets are fetched once here and reload does not fetch them again, so they stay
// the same for the life of the dialog. All widgets must exist before reload runs at the end,
// because it reaches the search field, the status line and the buttons.
SheetLibraryDialog::SheetLibraryDialog(const LocaleController& locale, Actions actions, QWidget* parent)
    : QDialog(parent), m_locale(locale), m_actions(std::move(actions)), m_installed(installedSheets())
{
    setObjectName(QStringLiteral("sheetLibrary"));
    setWindowTitle(t("editor.sheets.library_title", u"Sheets"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("sheetSearch"));
    m_search->setPlaceholderText(
        t("editor.sheets.search_placeholder", u"Search by brand, part or description"));
    m_search->setAccessibleName(t("editor.sheets.search", u"Search sheets"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this] { filter(); });

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("sheetList"));
    m_list->setAccessibleName(t("editor.sheets.library_title", u"Sheets"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({t("editor.sheets.column_name", u"Sheet"),
                             t("editor.sheets.column_description", u"Description"),
                             t("editor.sheets.column_size", u"Labels")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setRootIsDecorated(true);
    m_list->setUniformRowHeights(true);
    layout->addWidget(m_list, 1);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    // Activating a heading or a refused template does nothing, because sheetOf yields no sheet for
    // either.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (auto sheet = sheetOf(item)) {
            m_chosen = std::move(sheet);
            accept();
        }
    });

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("sheetLibraryStatus"));
    m_status->setWordWrap(true);
    m_status->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_status);

    auto* buttons = new QDialogButtonBox(this);
    const auto button = [&](const char* name, const QString& text, QDialogButtonBox::ButtonRole role) {
        QPushButton* b = buttons->addButton(text, role);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_use = button("sheetUse", t("editor.sheets.use", u"Use"), QDialogButtonBox::AcceptRole);
    m_edit = button("sheetEdit", t("editor.sheets.edit", u"Edit…"), QDialogButtonBox::ActionRole);
    m_delete = button("sheetRemove", t("editor.sheets.delete", u"Delete"), QDialogButtonBox::ActionRole);
    QPushButton* import =
        button("sheetImport", t("editor.sheets.import", u"Import…"), QDialogButtonBox::ActionRole);
    m_export = button("sheetExport", t("editor.sheets.export", u"Export…"), QDialogButtonBox::ActionRole);
    button("sheetClose", t("editor.sheets.close", u"Close"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // m_chosen is filled before accept, so a caller woken by the closing dialog already finds the
    // sheet in chosen().
    connect(m_use, &QPushButton::clicked, this, [this] {
        m_chosen = sheetOf(m_list->currentItem());
        if (m_chosen)
            accept();
    });
    // sheetOf returns a copy, so the callback may call reload, which replaces m_mine, while it
    // still holds the reference it was given.
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (const auto sheet = sheetOf(m_list->currentItem()); sheet && m_actions.edit)
            m_actions.edit(*sheet);
    });
    // isMine is checked here as well as in selectionChanged, so an installed sheet is not passed
    // to remove even if the button's state lags behind.
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (const auto sheet = sheetOf(m_list->currentItem());
            sheet && isMine(m_list->currentItem()) && m_actions.remove)
            m_actions.remove(*sheet);
    });
    connect(import, &QPushButton::clicked, this, [this] {
        if (m_actions.import)
            m_actions.import();
    });
    // Exports the selected sheets that are the user's own. If there are none, all of m_mine goes
    // out: with three own sheets and an installed one selected, the callback gets the three.
    connect(m_export, &QPushButton::clicked, this, [this] {
        std::vector<LabelSheet> chosen;
        for (QTreeWidgetItem* item : m_list->selectedItems())
            if (isMine(item))
                if (auto sheet = sheetOf(item))
                    chosen.push_back(*sheet);
        if (chosen.empty())
            chosen = m_mine;
        if (!chosen.empty() && m_actions.exportSheets)
            m_actions.exportSheets(chosen);
    });
    reload();
}

QString SheetLibraryDialog::t(std::string_view key, QStringView english) const
{
    return uiText(m_locale, key, english);
}

// Rebuilds both groups from fresh data and keeps the current sheet current if it still exists and
// matches the search.
void SheetLibraryDialog::reload()
{
    m_mine = mySheets();
    // Read before clear, which deletes the row. A heading has no id and gives an empty string, so
    // nothing is restored for it.
    const QString current =
        m_list->currentItem() ? m_list->currentItem()->data(0, kIdRole).toString() : QString();
    // This deletes the group rows too, so both group pointers must be set again before filter
    // walks them.
    m_list->clear();
    m_mineGroup = new QTreeWidgetItem(m_list, {t("editor.sheets.my_sheets", u"My sheets")});
    m_installedGroup =
        new QTreeWidgetItem(m_list, {t("editor.sheets.installed_sheets", u"Installed gLabels sheets")});
    for (QTreeWidgetItem* group : {m_mineGroup, m_installedGroup}) {
        // Leaving out the selectable flag keeps headings out of the selection while they can still
        // be expanded and collapsed.
        group->setFlags(Qt::ItemIsEnabled);
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
    }
    for (std::size_t i = 0; i < m_mine.size(); ++i) {
        const LabelSheet& s = m_mine[i];
        auto* item =
            new QTreeWidgetItem(m_mineGroup, {QString::fromStdString(s.name),
                                              QString::fromStdString(s.description), sheetSummary(s)});
        item->setData(0, kIdRole, QString::fromStdString(s.id));
        item->setData(0, kKindRole, int(Kind::Mine));
        item->setData(0, kIndexRole, qulonglong(i));
    }
    for (std::size_t i = 0; i < m_installed->templates.size(); ++i) {
        const GlabelsTemplate& g = m_installed->templates[i];
        // The third column holds the size summary for a printable template and the reason for a
        // refused one.
        auto* item = new QTreeWidgetItem(
            m_installedGroup, {QString::fromStdString(g.name()), QString::fromStdString(g.description),
                               g.sheet ? sheetSummary(*g.sheet) : refusalReasonText(m_locale, g)});
        item->setData(0, kIdRole, QString::fromStdString(g.id()));
        item->setData(0, kKindRole, int(g.sheet ? Kind::Installed : Kind::Refused));
        item->setData(0, kIndexRole, qulonglong(i));
        // Refused rows stay enabled so that their tooltip and text remain readable, but cannot be
        // selected. The tooltip repeats the reason for when the column cuts it off.
        if (!g.sheet) {
            item->setFlags(Qt::ItemIsEnabled);
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
            item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
            item->setToolTip(2, refusalReasonText(m_locale, g));
        }
    }
    m_mineGroup->setExpanded(true);
    m_installedGroup->setExpanded(true);
    // Must come before the search for the old row below, which relies on the hidden flags set
    // here. filter may make another row current; the loop then overrides that.
    filter();
    if (!current.isEmpty())
        for (QTreeWidgetItemIterator it(m_list); *it; ++it)
            if ((*it)->data(0, kIdRole).toString() == current && !(*it)->isHidden())
                m_list->setCurrentItem(*it);
    selectionChanged();
}

// Returns a copy of the row's sheet, or nothing for null, a heading, a refused template or an
// index past the end.
std::optional<LabelSheet> SheetLibraryDialog::sheetOf(const QTreeWidgetItem* item) const
{
    // A heading would otherwise read as kind 0 and index 0, which is the first of the user's own
    // sheets.
    if (!item || !item->data(0, kKindRole).isValid())
        return std::nullopt;
    const auto index = std::size_t(item->data(0, kIndexRole).toULongLong());
    switch (Kind(item->data(0, kKindRole).toInt())) {
    case Kind::Mine:
        // reload replaces m_mine before it clears the old rows, so a row can briefly carry an
        // index beyond a shortened list.
        return index < m_mine.size() ? std::optional(m_mine[index]) : std::nullopt;
    case Kind::Installed:
        return index < m_installed->templates.size() ? m_installed->templates[index].sheet : std::nullopt;
    case Kind::Refused:
        break;
    }
    return std::nullopt;
}

// Needs the same validity check as sheetOf, since a missing kind converts to 0, the value of
// Kind::Mine.
bool SheetLibraryDialog::isMine(const QTreeWidgetItem* item) const
{
    return item && item->data(0, kKindRole).isValid() && Kind(item->data(0, kKindRole).toInt()) == Kind::Mine;
}

// Hides rows that do not match, counts the installed ones for the status line and makes sure a
// usable row is current. The indexes are used unchecked, which holds because reload creates rows
// and m_mine together.
void SheetLibraryDialog::filter()
{
    const QString search = m_search->text();
    int shownInstalled = 0, printable = 0;
    for (QTreeWidgetItem* group : {m_mineGroup, m_installedGroup}) {
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* item = group->child(i);
            const auto index = std::size_t(item->data(0, kIndexRole).toULongLong());
            bool shown = false;
            if (group == m_mineGroup) {
                const LabelSheet& s = m_mine[index];
                shown =
                    matchesSheetSearch(s.brand, s.productCode, s.name + " " + s.description, s.id, search);
            } else {
                const GlabelsTemplate& g = m_installed->templates[index];
                shown = matchesSheetSearch(g.brand, g.part, g.description, g.id(), search);
                // A bool adds 0 or 1. If five templates match and three of them have a sheet, the
                // status says 5 shown and 3 printable.
                shownInstalled += shown;
                printable += shown && g.sheet;
            }
            item->setHidden(!shown);
        }
    }
    if (m_installed->folders.isEmpty())
        m_status->setText(
            t("editor.sheets.no_database",
              u"No gLabels template database is installed. Import a template file with Import…"));
    else
        m_status->setText(formatMessage(
            t("editor.sheets.library_status",
              u"{shown} installed templates shown, {printable} of them can be printed."),
            m_locale.locale(),
            {{QStringLiteral("shown"), shownInstalled}, {QStringLiteral("printable"), printable}},
            u"{shown} installed templates shown, {printable} of them can be printed."));
    // The first sheet found is ready to use with Enter; none when the search found none.
    const QTreeWidgetItem* current = m_list->currentItem();
    // A current row that is still visible and usable is kept, so typing further does not move the
    // choice.
    if (!current || current->isHidden() || !sheetOf(current)) {
        QTreeWidgetItem* first = nullptr;
        // The iterator goes top to bottom, so a matching own sheet wins over an installed one.
        // Without a match, first stays null and the current row is cleared.
        for (QTreeWidgetItemIterator it(m_list); *it && !first; ++it)
            if (!(*it)->isHidden() && sheetOf(*it))
                first = *it;
        m_list->setCurrentItem(first);
    }
    // Called directly because no selection signal comes when the current row stays the same,
    // though m_mine may have changed.
    selectionChanged();
}

// Use and Edit need a sheet in the current row and Delete needs an own one. Export depends on
// m_mine alone, since it falls back to the whole list.
void SheetLibraryDialog::selectionChanged()
{
    const QTreeWidgetItem* item = m_list->currentItem();
    const bool usable = sheetOf(item).has_value();
    m_use->setEnabled(usable);
    m_edit->setEnabled(usable);
    m_delete->setEnabled(isMine(item));
    m_export->setEnabled(!m_mine.empty());
}

} // namespace tagsmith::ui
