/*
 * Builds the strip of icon buttons and the stack of pages beside it, and keeps both in step with
 * the session's current tab. A click on a button first changes the session and then calls showTab,
 * which sets the checked button, the page and the heading together; a tab change announced by the
 * session arrives at the same method. A tab's enum value is its index among the buttons and the
 * pages, so the order of the tables here matters. A language change relabels the rail first and
 * then the pages, and the heading is read back from a button's tooltip.
 */
#include "ui/sidebar/sidebar.h"

#include "core/version.h"
#include "editor/help_links.h"
#include "i18n/locales.h"
#include "render/label_fonts.h"
#include "ui/common/icons.h"
#include "ui/common/open_link.h"
#include "ui/common/ui_text.h"
#include "ui/sidebar/data_tab.h"
#include "ui/sidebar/design_tab.h"
#include "ui/sidebar/guide_tab.h"
#include "ui/sidebar/print_settings_tab.h"
#include "ui/sidebar/templates_tab.h"

#include <QActionGroup>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

// Gives each rail button its tab by position. The icons, object names, labels and stacked pages
// follow the same order, and showTab uses the enum value itself as the index, so a new or moved
// tab has to change in each of these places and in the enum alike.
constexpr SidebarTab kTabs[] = {SidebarTab::Data, SidebarTab::Templates, SidebarTab::Design,
                                SidebarTab::Settings, SidebarTab::Guide};

// The button gets no tooltip or accessible name here. retranslateRail sets both, so that a
// language change can replace them.
QToolButton* railButton(const QString& icon, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(uiIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    return button;
}

// Puts the page in a holder that adds the margins; the layout makes the page a child of the
// holder, and the area takes over the holder. The holder follows the area's width, and with no
// horizontal scroll bar a page wider than the area is cut off, so pages must be able to shrink.
QScrollArea* scrolled(QWidget* page, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(area);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(12, 4, 12, 12);
    layout->addWidget(page);
    area->setWidget(holder);
    return area;
}

} // namespace

// The order at the end matters: retranslateRail needs the buttons, both menus and the heading to
// exist, and showTab needs the tooltips that retranslateRail has set.
Sidebar::Sidebar(EditorServices services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("sidebar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_rail = new QFrame(this);
    m_rail->setObjectName(QStringLiteral("sidebarRail"));
    m_rail->setBackgroundRole(QPalette::AlternateBase);
    m_rail->setAutoFillBackground(true);
    auto* rail = new QVBoxLayout(m_rail);
    rail->setContentsMargins(4, 8, 4, 8);
    rail->setSpacing(4);
    const QString icons[] = {QStringLiteral("database"), QStringLiteral("layout-template"),
                             QStringLiteral("palette"), QStringLiteral("printer"),
                             QStringLiteral("book-open")};
    const char* names[] = {"tab_data", "tab_templates", "tab_design", "tab_settings", "tab_guide"};
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i) {
        QToolButton* button = railButton(icons[i], names[i], m_rail);
        button->setCheckable(true);
        const SidebarTab tab = kTabs[i];
        // Toggled, not clicked: a screen reader's Toggle action checks the button without a
        // click. The open tab stays checked when clicked again.
        connect(button, &QToolButton::toggled, this, [this, tab, button](bool on) {
            // Tells a user's toggle from one caused by showTab. Clicking the open tab unchecks it
            // while it is still the session's, so it is checked again; that nested toggle finds
            // the tab current and stops.
            const bool current = m_services.session.sidebarTab() == tab;
            if (!on && current)
                button->setChecked(true);
            if (!on || current)
                return;
            // The session must change before showTab runs. showTab unchecks the old button, whose
            // own handler would otherwise still find its tab current and check itself again. If
            // the session's signal calls showTab as well, the second pass finds nothing to change.
            m_services.session.setSidebarTab(tab);
            showTab(tab);
        });
        rail->addWidget(button);
        m_tabButtons[i] = button;
    }
    // The stretch pushes history, language and help to the bottom of the rail.
    rail->addStretch(1);
    m_history = railButton(QStringLiteral("history"), "historyButton", m_rail);
    connect(m_history, &QToolButton::clicked, this, &Sidebar::historyRequested);
    m_language = railButton(QStringLiteral("languages"), "languageButton", m_rail);
    m_language->setPopupMode(QToolButton::InstantPopup);
    // The button is made the menu's parent because setMenu does not take ownership.
    m_languageMenu = new QMenu(m_language);
    m_language->setMenu(m_languageMenu);
    m_help = railButton(QStringLiteral("circle-help"), "helpButton", m_rail);
    m_help->setPopupMode(QToolButton::InstantPopup);
    m_helpMenu = new QMenu(m_help);
    m_help->setMenu(m_helpMenu);
    for (QToolButton* button : {m_history, m_language, m_help})
        rail->addWidget(button);
    // The menu arrow would crowd the rail's icons.
    m_rail->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"
                                         "QToolButton:checked { background: palette(highlight);"
                                         " color: palette(highlighted-text); border-radius: 6px; }"));
    layout->addWidget(m_rail);

    auto* panel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 8, 0, 0);
    panelLayout->setSpacing(4);
    m_heading = new QLabel(panel);
    m_heading->setObjectName(QStringLiteral("sidebarHeading"));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    m_heading->setFont(headingFont);
    m_heading->setContentsMargins(12, 0, 12, 4);
    panelLayout->addWidget(m_heading);
    m_stack = new QStackedWidget(panel);
    // The pages are created without a parent; scrolled hands each one to its holder in the loop
    // below.
    m_data = new DataTab(m_services);
    m_templates = new TemplatesTab(m_services);
    m_design = new DesignTab(m_services);
    m_settings = new PrintSettingsTab(m_services);
    m_guide = new GuideTab(m_services);
    // The order of this list sets the page index that showTab selects.
    for (QWidget* page : std::initializer_list<QWidget*>{m_data, m_templates, m_design, m_settings, m_guide})
        m_stack->addWidget(scrolled(page, m_stack));
    panelLayout->addWidget(m_stack, 1);
    layout->addWidget(panel, 1);
    connect(m_guide, &GuideTab::tourRequested, this, &Sidebar::tourRequested);

    // The rail takes 48 of this (a 40 wide button and a margin of 4 on each side), which leaves
    // the page at least 372.
    setMinimumWidth(420);
    connect(&m_services.session, &EditorSession::sidebarTabChanged, this, &Sidebar::showTab);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &Sidebar::retranslate);
    retranslateRail();
    showTab(m_services.session.sidebarTab());
}

QString Sidebar::text(std::string_view key, QStringView english) const
{
    return uiText(m_services.locale, key, english);
}

// Runs at each show, not just the first, so registerBundledFonts has to bear repeated calls.
void Sidebar::showEvent(QShowEvent* event)
{
    // The label fonts are registered when the sidebar first shows, before the font list needs them.
    registerBundledFonts();
    QWidget::showEvent(event);
}

// A hidden rail still works: its buttons keep their checked state and the tooltips from which
// showTab takes the heading.
void Sidebar::setRailVisible(bool visible)
{
    m_rail->setVisible(visible);
}

// Call this with the tab the session already holds. Checking the button of another tab would run
// its toggled handler, which would then change the session.
void Sidebar::showTab(SidebarTab tab)
{
    const auto index = std::size_t(tab);
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons[i]->setChecked(i == index);
    m_stack->setCurrentIndex(int(index));
    m_heading->setText(m_tabButtons[index]->toolTip());
}

// The print settings page has its texts renewed through showModel, where the other pages have a
// retranslate of their own.
void Sidebar::retranslate()
{
    retranslateRail();
    m_data->retranslate();
    m_templates->retranslate();
    m_design->retranslate();
    m_settings->showModel();
    m_guide->retranslate();
}

void Sidebar::retranslateRail()
{
    // Same order as kTabs, because the loop below assigns the labels by index.
    const QString labels[] = {
        text("editor.sidebar.tabs.data", u"Data Source"), text("editor.tabs.templates", u"Templates"),
        text("editor.tabs.design", u"Design"), text("editor.sidebar.tabs.settings", u"Print Settings"),
        text("editor.sidebar.tabs.guide", u"Guide")};
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i) {
        m_tabButtons[i]->setToolTip(labels[i]);
        m_tabButtons[i]->setAccessibleName(labels[i]);
    }
    const QString history = text("editor.sidebar.tabs.history", u"History");
    m_history->setToolTip(history);
    m_history->setAccessibleName(history);
    const QString language = text("editor.sidebar.language", u"Language");
    m_language->setToolTip(language);
    m_language->setAccessibleName(language);
    const QString help = text("editor.help.label", u"Help");
    m_help->setToolTip(help);
    m_help->setAccessibleName(help);
    buildLanguageMenu();
    buildHelpMenu();
    // The heading is a copy of the tooltip, so it has to be set again once the tooltips have
    // changed.
    m_heading->setText(m_tabButtons[std::size_t(m_services.session.sidebarTab())]->toolTip());
}

// The first call builds the submenu. Later calls find it by its object name and change just its
// title and check marks; the language names stay as they were added.
void Sidebar::buildLanguageMenu()
{
    // Updated in place: the language is changed from one of these actions, which must outlive
    // its own signal.
    const QString title = text("editor.sidebar.language", u"Language");
    if (auto* languages = m_languageMenu->findChild<QMenu*>(QStringLiteral("languageSubmenu"))) {
        languages->setTitle(title);
        for (QAction* action : languages->actions())
            action->setChecked(action->data().toString() == m_services.locale.locale());
        return;
    }
    QMenu* languages = m_languageMenu->addMenu(uiIcon(u"languages"), title);
    languages->setObjectName(QStringLiteral("languageSubmenu"));
    // The group is exclusive, so choosing one language unchecks the previous one.
    auto* group = new QActionGroup(languages);
    for (const auto& [code, name] : languageNames()) {
        QAction* action = languages->addAction(name);
        action->setObjectName(QStringLiteral("locale_") + code);
        action->setData(code);
        action->setCheckable(true);
        action->setChecked(code == m_services.locale.locale());
        group->addAction(action);
        const QString chosen = code;
        // Connected to triggered, which setChecked does not send, so updating the check marks
        // above never sets the locale again. The lambda keeps its own copy of the code, as the
        // loop's variables are gone by then.
        connect(action, &QAction::triggered, this, [this, chosen] { m_services.locale.setLocale(chosen); });
    }
}

// Rebuilt from scratch for each language. Clearing deletes the menu's old actions and their
// connections with them, so no entry fires twice. Unlike the language menu this can be done during
// a language change, since no entry here sets the language.
void Sidebar::buildHelpMenu()
{
    m_helpMenu->clear();
    m_helpMenu->addSection(QString::fromLatin1(programName()));
    QAction* version =
        m_helpMenu->addAction(QStringLiteral("Version ") + QString::fromLatin1(programVersion()));
    // Disabled because the entry only informs; the same goes for the domain at the end of the
    // menu.
    version->setEnabled(false);
    m_helpMenu->addSeparator();
    QAction* support =
        m_helpMenu->addAction(uiIcon(u"mail"), text("editor.shell.contact_support", u"Contact Support"));
    support->setObjectName(QStringLiteral("contactSupport"));
    connect(support, &QAction::triggered, this, [this] {
        openLink(this, supportMailAddress(QString::fromLatin1(kSupportMailSubject)), m_services.locale);
    });
    QAction* mail =
        m_helpMenu->addAction(uiIcon(u"mail"), text("editor.help.feedback_send", u"Send Feedback"));
    mail->setObjectName(QStringLiteral("mailFeedback"));
    connect(mail, &QAction::triggered, this, [this] {
        openLink(this, supportMailAddress(QString::fromLatin1(kFeedbackMailSubject)), m_services.locale);
    });
    QAction* feedback =
        m_helpMenu->addAction(uiIcon(u"message-square"), text("editor.help.give_feedback", u"Give Feedback"));
    feedback->setObjectName(QStringLiteral("giveFeedback"));
    connect(feedback, &QAction::triggered, this, &Sidebar::feedbackRequested);
    QAction* tour = m_helpMenu->addAction(uiIcon(u"play"), text("editor.help.start_tour", u"Start Tour"));
    tour->setObjectName(QStringLiteral("startTour"));
    connect(tour, &QAction::triggered, this, &Sidebar::tourRequested);
    QAction* website = m_helpMenu->addAction(uiIcon(u"globe"), QStringLiteral("Visit Website"));
    website->setObjectName(QStringLiteral("visitWebsite"));
    connect(website, &QAction::triggered, this,
            [this] { openLink(this, websiteAddress(), m_services.locale); });
    QAction* domain = m_helpMenu->addAction(websiteDomain());
    domain->setEnabled(false);
}

} // namespace tagsmith::ui
