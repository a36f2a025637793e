// The data manager's search: a field over the grid that keeps the rows holding its text in
// one of the grid's columns, with the count of what it found.

#include "data/row_search.h"
#include "i18n/message_format.h"
#include "ui/common/icons.h"
#include "ui/common/ui_text.h"
#include "ui/data_manager/data_manager_panel.h"
#include "ui/data_manager/product_table_model.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace tagsmith::ui {

namespace {

// A long list is searched a moment after the last key, not on every one.
constexpr int kSearchDelayMs = 150;

} // namespace

// Creates the field, count label and timer that the other search methods use, so it must run
// before any of them except refreshSearchCount, which checks for the label first.
QWidget* DataManagerPanel::buildSearchRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_search = new QLineEdit(row);
    m_search->setObjectName(QStringLiteral("rowSearch"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(uiIcon(u"search"), QLineEdit::LeadingPosition);
    m_search->setMinimumWidth(200);
    m_search->setMaximumWidth(320);
    m_searchCount = new QLabel(row);
    m_searchCount->setObjectName(QStringLiteral("rowSearchCount"));
    m_searchCount->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_searchCount);
    layout->addWidget(m_search, 1);
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchDelayMs);
    // Starting a running timer restarts it, so keys typed at 0, 100 and 200 ms lead to one search,
    // at about 350 ms. Return skips the wait.
    connect(m_search, &QLineEdit::textChanged, m_searchTimer, qOverload<>(&QTimer::start));
    connect(m_searchTimer, &QTimer::timeout, this, [this] { setSearch(m_search->text()); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { setSearch(m_search->text()); });
    return row;
}

void DataManagerPanel::retranslateSearch()
{
    m_search->setPlaceholderText(uiText(m_services.locale, "editor.window.search_rows", u"Search rows"));
    m_search->setAccessibleName(m_search->placeholderText());
    refreshSearchCount();
}

// The field's text is the query that refreshMatches reads, so a query passed in by code is first
// written into the field.
void DataManagerPanel::setSearch(const QString& query)
{
    m_searchTimer->stop();
    if (m_search->text() != query)
        m_search->setText(query);
    // setText emits textChanged at once, which starts the timer again; without this second stop
    // the same search would run twice.
    m_searchTimer->stop();
    // A narrower result can have fewer pages than the one now open.
    m_grid.currentPage = 1;
    refreshMatches();
    refreshView();
}

// Drops the search without redrawing the grid or changing the page; that is left to the caller.
void DataManagerPanel::clearSearch()
{
    // Both are checked because they can disagree during the typing delay: text not yet searched,
    // or an emptied field whose old matches still stand.
    if (m_search->text().isEmpty() && !m_matches)
        return;
    m_search->clear();
    m_searchTimer->stop();
    m_matches.reset();
    refreshSearchCount();
}

std::size_t DataManagerPanel::shownRowCount() const
{
    return m_matches ? m_matches->size() : m_services.document.state().products().size();
}

// Matches are positions in the current list, so they go stale once rows are added, removed or
// reordered, and must then be found again.
void DataManagerPanel::refreshMatches()
{
    // Outer spaces go and inner runs shrink to one, so "  red   shoe " searches for "red shoe" and
    // blanks alone count as no search.
    const QString query = m_search->text().simplified();
    if (query.isEmpty()) {
        m_matches.reset();
        return;
    }
    m_matches = rowsMatching(m_services.document.state().products(), m_model->columns().keys, query);
}

void DataManagerPanel::refreshSearchCount()
{
    if (!m_searchCount)
        return;
    const LocaleController& locale = m_services.locale;
    m_searchCount->setVisible(m_matches.has_value());
    if (!m_matches)
        return;
    // With 3 matches in 120 rows the English text reads "3 of 120 rows".
    m_searchCount->setText(
        m_matches->empty()
            ? uiText(locale, "editor.window.no_row_found", u"No row holds this text")
            : formatMessage(uiText(locale, "editor.window.rows_found",
                                   u"{count, plural, one {# of {total} rows} other {# of {total} rows}}"),
                            locale.locale(),
                            {{QStringLiteral("count"), int(m_matches->size())},
                             {QStringLiteral("total"), int(m_services.document.state().products().size())}}));
    m_search->setAccessibleDescription(m_searchCount->text());
}

} // namespace tagsmith::ui
