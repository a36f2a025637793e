/*
 * Shows which preview page is on screen and lets the user step back and forth. The page number
 * lives in the editor session, not here: a click only asks the session for another page, and the
 * label and buttons follow when the session reports the change. Changes to the document that can
 * alter the page count lead to the same refresh.
 */
#include "ui/preview/page_navigator.h"

#include "i18n/message_format.h"
#include "ui/common/icons.h"
#include "ui/common/ui_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace tagsmith::ui {

PageNavigator::PageNavigator(EditorServices services, QWidget* parent)
    : QFrame(parent), m_services(services), m_previous(new QToolButton(this)), m_page(new QLabel(this)),
      m_next(new QToolButton(this))
{
    setObjectName(QStringLiteral("pageNavigator"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    m_previous->setIcon(uiIcon(u"chevron-left"));
    m_next->setIcon(uiIcon(u"chevron-right"));
    for (auto* button : {m_previous, m_next}) {
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
    }
    m_page->setAlignment(Qt::AlignCenter);
    row->addWidget(m_previous);
    row->addWidget(m_page);
    row->addWidget(m_next);

    EditorSession& session = m_services.session;
    // Pages count from 0, and stepping back stops there. Stepping forward has no limit of its own
    // and relies on refresh disabling the button on the last page.
    connect(m_previous, &QToolButton::clicked, this,
            [this] { m_services.session.setPreviewPage(std::max(0, m_services.session.previewPage() - 1)); });
    connect(m_next, &QToolButton::clicked, this,
            [this] { m_services.session.setPreviewPage(m_services.session.previewPage() + 1); });
    connect(&session, &EditorSession::previewPageChanged, this, &PageNavigator::refresh);
    connect(&m_services.document, &EditorDocument::sheetChanged, this, &PageNavigator::refresh);
    connect(&m_services.document, &EditorDocument::productsChanged, this, &PageNavigator::refresh);
    connect(&m_services.document, &EditorDocument::printChoicesChanged, this, &PageNavigator::refresh);
    connect(&m_services.document, &EditorDocument::templateChanged, this, &PageNavigator::refresh);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &PageNavigator::retranslate);
    retranslate();
}

QString PageNavigator::pageText() const
{
    return m_page->text();
}

// Adds 1 for display: with three pages, page 0 reads "Page 1 / 3" with only Next enabled, and on
// page 2 the test 3 < 3 fails, so Next is disabled.
void PageNavigator::refresh()
{
    const auto total = m_services.document.pageCount();
    const int page = m_services.session.previewPage();
    const QString pattern =
        uiText(m_services.locale, "editor.actions.page_info", u"Page {current} / {total}");
    m_page->setText(
        formatMessage(pattern, m_services.locale.locale(),
                      {{QStringLiteral("current"), page + 1}, {QStringLiteral("total"), qint64(total)}},
                      u"Page {current} / {total}"));
    m_previous->setEnabled(page > 0);
    m_next->setEnabled(page + 1 < total);
    // With no page or a single one there is nothing to step through, so the whole bar hides.
    setVisible(total > 1);
}

// The page label is translated as well, so refresh has to rebuild it here.
void PageNavigator::retranslate()
{
    const QString previous = uiText(m_services.locale, "editor.preview.previous_page", u"Previous page");
    const QString next = uiText(m_services.locale, "editor.preview.next_page", u"Next page");
    m_previous->setToolTip(previous);
    m_previous->setAccessibleName(previous);
    m_next->setToolTip(next);
    m_next->setAccessibleName(next);
    refresh();
}

} // namespace tagsmith::ui
