/*
 * Shows how many rows are loaded, a button that opens the data manager and a short tip. The
 * constructor creates the labels without texts, and retranslate fills them all in, so a language
 * change needs no new widgets. The same method runs on productsChanged, which keeps the count
 * current.
 */
#include "ui/sidebar/data_tab.h"

#include "i18n/message_format.h"
#include "ui/common/icons.h"
#include "ui/common/ui_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

DataTab::DataTab(EditorServices services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("dataTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 12, 12, 12);
    boxLayout->setSpacing(8);
    auto* top = new QHBoxLayout;
    m_title = new QLabel(box);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_badge = new QLabel(box);
    m_badge->setObjectName(QStringLiteral("itemsCount"));
    m_badge->setForegroundRole(QPalette::Highlight);
    top->addWidget(m_title, 1);
    top->addWidget(m_badge);
    boxLayout->addLayout(top);
    m_description = new QLabel(box);
    m_description->setWordWrap(true);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    boxLayout->addWidget(m_description);
    m_open = new QPushButton(uiIcon(u"table"), {}, box);
    m_open->setObjectName(QStringLiteral("openDataManager"));
    boxLayout->addWidget(m_open);
    layout->addWidget(box);

    m_tip = new QLabel(this);
    // Reuses the bold copy of the title's font, so both headings look alike.
    m_tip->setFont(bold);
    m_tipText = new QLabel(this);
    m_tipText->setWordWrap(true);
    m_tipText->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_tip);
    layout->addWidget(m_tipText);
    layout->addStretch(1);

    connect(m_open, &QPushButton::clicked, this, [this] { m_services.session.openDataManager(); });
    // Only the count depends on the rows, but retranslate sets it together with the texts, so no
    // separate update method is needed.
    connect(&m_services.document, &EditorDocument::productsChanged, this, &DataTab::retranslate);
    // Must follow the creation of the labels and the button, because retranslate uses them
    // unchecked.
    retranslate();
}

// Can be called repeatedly: it only replaces texts and reads the row count afresh from the
// document.
void DataTab::retranslate()
{
    const auto text = [this](std::string_view key, QStringView english) {
        return uiText(m_services.locale, key, english);
    };
    m_title->setText(text("editor.sidebar.data.current_data", u"Current Data"));
    // The count is filled into the translated pattern, which lets a translation place the number
    // where it needs it. With the English pattern, 12 rows read "12 Items".
    m_badge->setText(
        formatMessage(text("editor.sidebar.data.items_count", u"{count} Items"), m_services.locale.locale(),
                      {{QStringLiteral("count"), std::size_t(m_services.document.state().products().size())}},
                      u"{count} Items"));
    m_description->setText(
        text("editor.sidebar.data.description", u"Manage your item data and import from CSV/Excel."));
    m_open->setText(text("editor.sidebar.data.open_manager", u"Open Data Manager"));
    m_tip->setText(text("editor.sidebar.data.tip", u"Tip:"));
    m_tipText->setText(
        text("editor.sidebar.data.tip_desc", u"Open the Data Manager to import new files or map columns."));
}

} // namespace tagsmith::ui
