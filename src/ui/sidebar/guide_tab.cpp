/*
 * Builds all widgets once in the constructor and leaves their texts unset until retranslate()
 * runs, so one method serves both the first display and a later change of language. The numbered
 * steps come as data and are joined into one rich-text label. The tour button is only passed on as
 * tourRequested, while the tutorials button opens its link here.
 */
#include "ui/sidebar/guide_tab.h"

#include "editor/help_links.h"
#include "i18n/message_catalog.h"
#include "ui/common/icons.h"
#include "ui/common/open_link.h"

#include <QCommandLinkButton>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

GuideTab::GuideTab(EditorServices services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("guideTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 12, 12, 12);
    m_title = new QLabel(box);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_intro = new QLabel(box);
    m_intro->setWordWrap(true);
    m_intro->setForegroundRole(QPalette::PlaceholderText);
    m_tour = new QPushButton(uiIcon(u"play"), {}, box);
    m_tour->setObjectName(QStringLiteral("startTour"));
    boxLayout->addWidget(m_title);
    boxLayout->addWidget(m_intro);
    boxLayout->addWidget(m_tour);
    layout->addWidget(box);
    m_steps = new QLabel(this);
    m_steps->setWordWrap(true);
    // The format is fixed so that Qt does not guess it from the content; retranslate() therefore
    // has to escape the step texts.
    m_steps->setTextFormat(Qt::RichText);
    layout->addWidget(m_steps);
    m_tutorials = new QCommandLinkButton(this);
    m_tutorials->setIcon(uiIcon(u"graduation-cap"));
    m_tutorials->setObjectName(QStringLiteral("tutorials"));
    layout->addWidget(m_tutorials);
    layout->addStretch(1);
    // Signal to signal: the checked argument of clicked is dropped, and whoever listens to
    // tourRequested starts the tour.
    connect(m_tour, &QPushButton::clicked, this, &GuideTab::tourRequested);
    connect(m_tutorials, &QPushButton::clicked, this,
            [this] { openLink(this, tutorialsAddress(), m_services.locale); });
    retranslate();
}

// Replaces every text, so it can be called any number of times, but only once all the widgets
// exist.
void GuideTab::retranslate()
{
    const GuideTexts texts = guideTexts(m_services.locale.translations());
    m_title->setText(texts.title);
    m_intro->setText(texts.intro);
    m_tour->setText(texts.startTour);
    QString steps;
    int number = 1;
    // The number is filled in first, then title and text in a single arg() call, so a "%3" inside
    // a title stays as it is. Numbering starts at 1 and follows the list order.
    for (const TourStep& step : texts.steps)
        steps += QStringLiteral("<p><b>%1. %2</b><br>%3</p>")
                     .arg(number++)
                     .arg(step.title.toHtmlEscaped(), step.text.toHtmlEscaped());
    m_steps->setText(steps);
    m_tutorials->setText(texts.tutorialsTitle);
    m_tutorials->setDescription(texts.tutorialsDescription);
    m_tutorials->setAccessibleName(texts.tutorialsTitle);
}

} // namespace tagsmith::ui
