/*
 * Shows label designs as cards to choose, search, save and delete. The cards are built once, on
 * the first show or the first search, whichever comes first; after that a change to the user's
 * designs rebuilds just their part. Each card is made by makeCard and listed in m_cards, the list
 * that texts, pictures and the mark of the current design work through, so a card being dropped
 * has to leave that list as well. Pictures come at once from the loader's memory or later by
 * signal, matched to the waiting cards by key. A search makes cards of its own and hides the other
 * sections, which stay built underneath.
 */
#include "ui/sidebar/templates_tab.h"

#include "catalog/choose_template.h"
#include "catalog/template_catalog.h"
#include "catalog/template_groups.h"
#include "catalog/template_search.h"
#include "catalog/thumbnail_disk_cache.h"
#include "editor/design_bounds.h"
#include "host/dialogs.h"
#include "i18n/message_format.h"
#include "ui/common/icons.h"
#include "ui/common/placed_pictures.h"
#include "ui/common/store_toast.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/sidebar/template_card.h"
#include "ui/sidebar/thumbnail_loader.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

Toast notice(ToastKind kind, const QString& title, const QString& description = {})
{
    Toast toast;
    toast.kind = kind;
    toast.title = title;
    toast.description = description;
    return toast;
}

// Bolds a copy of the label's own font, so family and size stay those of the surrounding
// interface. Callers in this code pass an empty text and fill it in when the language is applied
// or results are shown.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QGridLayout* cardGrid()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    // Both columns get the same stretch, so they share the spare width evenly. The callers place
    // card number index at row index / 2, column index % 2: the third card, index 2, lands in row
    // 1, column 0.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

TemplatesTab::TemplatesTab(EditorServices services, QWidget* parent)
    : QWidget(parent), m_services(services), m_loader(&ThumbnailLoader::instance()),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("templatesTab"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("templateSearch"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(uiIcon(u"search"), QLineEdit::LeadingPosition);
    m_layout->addWidget(m_search);
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(150);
    // Each change restarts the running timer, so a burst of typing costs one search: keys at 0,
    // 100 and 200 ms lead to a single run at about 350 ms.
    connect(m_search, &QLineEdit::textChanged, m_searchTimer, qOverload<>(&QTimer::start));
    connect(m_searchTimer, &QTimer::timeout, this, &TemplatesTab::search);
    // Enter takes the first design found.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // The timer may still be pending, so the cards on show can belong to an older text.
        // Searching now makes the first card match what is typed; an empty field leaves no result
        // cards, and Enter then does nothing.
        search();
        if (!m_resultCards.isEmpty())
            choose(m_resultCards.front());
    });

    m_results = new QWidget(this);
    m_results->setObjectName(QStringLiteral("searchResults"));
    auto* resultsLayout = new QVBoxLayout(m_results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_resultTitle = heading({}, m_results);
    m_resultTitle->setWordWrap(true);
    resultsLayout->addWidget(m_resultTitle);
    m_resultGrid = cardGrid();
    resultsLayout->addLayout(m_resultGrid);
    // Hidden explicitly, because buildUserCards reads this widget's isHidden() as the sign that no
    // search is on show.
    m_results->hide();
    m_layout->addWidget(m_results);

    auto* saveBox = new QFrame(this);
    m_saveBox = saveBox;
    saveBox->setObjectName(QStringLiteral("saveBox"));
    saveBox->setFrameShape(QFrame::StyledPanel);
    auto* saveLayout = new QVBoxLayout(saveBox);
    saveLayout->setContentsMargins(8, 8, 8, 8);
    auto* saveTop = new QHBoxLayout;
    m_saveTitle = heading({}, saveBox);
    m_save = new QPushButton(uiIcon(u"save"), {}, saveBox);
    m_save->setObjectName(QStringLiteral("saveDesign"));
    saveTop->addWidget(m_saveTitle, 1);
    saveTop->addWidget(m_save);
    saveLayout->addLayout(saveTop);
    m_saveDescription = new QLabel(saveBox);
    m_saveDescription->setWordWrap(true);
    m_saveDescription->setForegroundRole(QPalette::PlaceholderText);
    saveLayout->addWidget(m_saveDescription);
    m_layout->addWidget(saveBox);
    connect(m_save, &QPushButton::clicked, this, &TemplatesTab::save);

    m_userSection = new QWidget(this);
    auto* userLayout = new QVBoxLayout(m_userSection);
    userLayout->setContentsMargins(0, 0, 0, 0);
    m_userHeading = heading({}, m_userSection);
    userLayout->addWidget(m_userHeading);
    m_userGrid = cardGrid();
    userLayout->addLayout(m_userGrid);
    m_layout->addWidget(m_userSection);
    // The stretch has to stay the last item: buildSystemCards counts back from it to find where
    // the groups go.
    m_layout->addStretch(1);

    connect(&m_services.session, &EditorSession::userTemplatesChanged, this, [this] {
        // Before the first build a change can be ignored, since ensureBuilt reads the session's
        // list as it is then.
        if (m_built) {
            buildUserCards();
            requestThumbnails();
        }
    });
    connect(&m_services.document, &EditorDocument::templateChanged, this, &TemplatesTab::markCurrent);
    connect(m_loader, &ThumbnailLoader::thumbnailReady, this, &TemplatesTab::thumbnailReady);
    retranslate();
}

void TemplatesTab::setLoader(ThumbnailLoader* loader)
{
    // Without this a picture finished by the former loader would still reach thumbnailReady. The
    // tab keeps a plain pointer and never deletes the loader, so the loader must live as long as
    // the tab uses it.
    disconnect(m_loader, &ThumbnailLoader::thumbnailReady, this, &TemplatesTab::thumbnailReady);
    m_loader = loader;
    // These entries wait for answers from the former loader. Cards still without a picture are
    // asked for again at the next requestThumbnails, for instance when the tab is next shown.
    m_waiting.clear();
    connect(m_loader, &ThumbnailLoader::thumbnailReady, this, &TemplatesTab::thumbnailReady);
}

QString TemplatesTab::text(std::string_view key, QStringView english) const
{
    return uiText(m_services.locale, key, english);
}

void TemplatesTab::retranslate()
{
    m_search->setPlaceholderText(text("editor.window.search_designs_name", u"Search designs"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setToolTip(
        text("editor.window.search_designs", u"Search designs: name, size (62 mm), Avery number"));
    m_search->setAccessibleDescription(m_search->toolTip());
    m_saveTitle->setText(text("editor.templates.save_current", u"Save Current Design"));
    m_save->setText(text("editor.actions.save", u"Save"));
    m_save->setAccessibleName(m_saveTitle->text());
    m_saveDescription->setText(
        text("editor.templates.save_desc", u"Save your current design to 'My Templates' to use it later."));
    m_userHeading->setText(text("editor.templates.my_templates", u"My Templates"));
    // Group and category headings exist only once the cards are built; ensureBuilt calls this
    // method again after building, which gives them their first texts.
    if (!m_built)
        return;
    const std::vector<TemplateGroup> groups = groupSystemTemplates(systemTemplates());
    int shown = 0;
    for (const TemplateGroup& group : groups) {
        if (group.hidden())
            continue;
        // Headings are matched to groups by position, so hidden groups must be skipped here
        // exactly as in buildSystemCards. With groups A, B (hidden) and C, the heading of C is
        // number 1, not 2.
        if (shown < m_groupHeadings.size())
            m_groupHeadings[shown]->setText(
                text("editor.templates.filters." + group.key, QString::fromStdString(group.englishText)));
        ++shown;
    }
    for (const auto& [label, category] : m_categoryHeadings)
        label->setText(categoryName(category));
    // The result title and the result cards are made with their texts in place, so running the
    // search again puts them in the new language.
    if (!m_search->text().trimmed().isEmpty())
        search();
    for (TemplateCard* card : m_cards)
        setCardTexts(card);
}

void TemplatesTab::setCardTexts(TemplateCard* card) const
{
    card->setTexts(text("editor.templates.custom_caption", u"Custom"),
                   text("editor.sidebar.templates.delete_template", u"Delete Template"));
    // Says on the card itself that it cannot be opened, using the same size check with which
    // choose refuses it and requestThumbnails passes it over.
    if (const auto tooLarge = oversizedDesignNotice(card->design()))
        card->setUnopenable(text("editor.design_limits.too_large_caption", u"Too large to open"),
                            limitNoticeText(*tooLarge, m_services.locale));
}

void TemplatesTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The cards must exist before pictures are asked for. On later shows the build returns at once
    // and only cards still lacking a picture are asked for.
    ensureBuilt();
    requestThumbnails();
}

void TemplatesTab::ensureBuilt()
{
    if (m_built)
        return;
    // Set before the work, not after: retranslate stops early while this is false, and with text
    // in the search field it runs search, which calls back into ensureBuilt and would build
    // everything a second time.
    m_built = true;
    // Holds back painting until the cards have their texts and the current design is marked, so no
    // half-built list appears.
    setUpdatesEnabled(false);
    buildUserCards();
    buildSystemCards();
    retranslate();
    markCurrent();
    setUpdatesEnabled(true);
}

TemplateCard* TemplatesTab::makeCard(const Template& design, bool user)
{
    auto* card = new TemplateCard(design, user, this);
    // A design with the id "abc" is named "user_abc" or "card_abc", so a saved and a built-in
    // design of one id stay apart; showResults renames its cards to "found_abc".
    card->setObjectName(QString::fromStdString((user ? "user_" : "card_") + design.id()));
    connect(card, &TemplateCard::clicked, this, [this, card] { choose(card); });
    connect(card, &TemplateCard::deleteRequested, this, &TemplatesTab::remove);
    m_cards << card;
    return card;
}

void TemplatesTab::buildUserCards()
{
    // takeAt hands over the layout item but leaves its widget alone, so item and card are disposed
    // of separately.
    while (QLayoutItem* item = m_userGrid->takeAt(0)) {
        if (auto* card = qobject_cast<TemplateCard*>(item->widget())) {
            // Leaving m_cards first matters: thumbnailReady uses that list to tell whether a
            // waiting pointer may still be used.
            m_cards.removeAll(card);
            // Deleted later rather than here, because the rebuild may be running while this card's
            // own deleteRequested signal is still being handled.
            card->deleteLater();
        }
        delete item;
    }
    const std::vector<Template>& designs = m_services.session.userTemplates();
    // isHidden() tells whether the results were hidden on purpose; isVisible() would also be false
    // whenever the tab itself is not on screen.
    m_userSection->setVisible(!designs.empty() && m_results->isHidden());
    int index = 0;
    for (const Template& design : designs) {
        TemplateCard* card = makeCard(design, true);
        // Needed here because this method also runs alone after a change, without the retranslate
        // that gives the built-in cards their texts.
        setCardTexts(card);
        m_userGrid->addWidget(card, index / 2, index % 2);
        ++index;
    }
    markCurrent();
}

void TemplatesTab::buildSystemCards()
{
    // Before the stretch at the end.
    int position = m_layout->count() - 1;
    const auto addCards = [this](QWidget* section, QVBoxLayout* layout,
                                 const std::vector<Template>& designs) {
        QGridLayout* grid = cardGrid();
        int index = 0;
        for (const Template& design : designs) {
            TemplateCard* card = makeCard(design, false);
            // The card belongs to its section, so hiding the section during a search hides the
            // card with it.
            card->setParent(section);
            grid->addWidget(card, index / 2, index % 2);
            ++index;
        }
        layout->addLayout(grid);
    };
    for (const TemplateGroup& group : groupSystemTemplates(systemTemplates())) {
        if (group.hidden())
            continue;
        auto* section = new QWidget(this);
        section->setObjectName(QStringLiteral("group_") + QString::fromStdString(group.key));
        auto* layout = new QVBoxLayout(section);
        layout->setContentsMargins(0, 0, 0, 0);
        QLabel* title = heading({}, section);
        // Appended in the order of the groups that are shown, the order by which retranslate finds
        // each heading again.
        m_groupHeadings << title;
        layout->addWidget(title);
        // The long Standard group reads in the catalogue's categories.
        if (group.id == TemplateGroupId::Standard) {
            for (const CategorySection& part : sectionsByCategory(group.templates)) {
                auto* subtitle = new QLabel(section);
                subtitle->setObjectName(QStringLiteral("category_") + QString::fromStdString(part.category));
                subtitle->setForegroundRole(QPalette::PlaceholderText);
                subtitle->setContentsMargins(0, 6, 0, 0);
                m_categoryHeadings.append({subtitle, part.category});
                layout->addWidget(subtitle);
                addCards(section, layout, part.templates);
            }
        } else {
            addCards(section, layout, group.templates);
        }
        m_groupSections << section;
        // On the first build the layout holds five items: search, results, save box, user section
        // and stretch. The first group goes in at 4 and pushes the stretch to 5, the next goes in
        // at 5, and so on, which keeps the groups in order.
        m_layout->insertWidget(position++, section);
    }
}

QString TemplatesTab::categoryName(const std::string& category) const
{
    return text(categoryNameKey(category), QString::fromStdString(categoryEnglishName(category)));
}

void TemplatesTab::search()
{
    // Enter and a language change come here directly; a run still pending would only repeat the
    // same search.
    m_searchTimer->stop();
    const QString typed = m_search->text().trimmed();
    if (typed.isEmpty()) {
        clearResults();
        return;
    }
    // The category names and cards do not depend on the tab having been shown, so a search may
    // come first and build them itself.
    ensureBuilt();
    const CategoryName names = [this](const std::string& category) { return categoryName(category); };
    std::vector<std::pair<Template, bool>> found;
    // The user's own designs go in ahead of the built-in ones, so Enter prefers them. The flag
    // travels with each design because the card and choose treat the two kinds differently.
    for (const Template& design : searchTemplates(m_services.session.userTemplates(), typed, names))
        found.emplace_back(design, true);
    for (const Template& design : searchTemplates(systemTemplates(), typed, names))
        found.emplace_back(design, false);
    showResults(found);
}

void TemplatesTab::clearResults()
{
    for (TemplateCard* card : m_resultCards) {
        m_cards.removeAll(card);
        // Deletion waits for the event loop, so the card is hidden now to keep it from lingering
        // on screen.
        card->hide();
        card->deleteLater();
    }
    m_resultCards.clear();
    // Frees the layout items alone; their cards were dealt with above.
    while (QLayoutItem* item = m_resultGrid->takeAt(0))
        delete item;
    m_results->hide();
    m_saveBox->show();
    m_userSection->setVisible(!m_services.session.userTemplates().empty());
    for (QWidget* section : m_groupSections)
        section->show();
}

void TemplatesTab::showResults(const std::vector<std::pair<Template, bool>>& found)
{
    // Drops the former results first. This also brings the normal sections back, so they have to
    // be hidden after it, not before.
    clearResults();
    m_saveBox->hide();
    m_userSection->hide();
    for (QWidget* section : m_groupSections)
        section->hide();
    int index = 0;
    for (const auto& [design, user] : found) {
        TemplateCard* card = makeCard(design, user);
        card->setParent(m_results);
        card->setObjectName(QStringLiteral("found_") + QString::fromStdString(design.id()));
        setCardTexts(card);
        m_resultGrid->addWidget(card, index / 2, index % 2);
        m_resultCards << card;
        ++index;
    }
    const LocaleController& locale = m_services.locale;
    // With no hits the message quotes the trimmed text; otherwise the count picks the plural form:
    // 1 gives "1 design found", 3 gives "3 designs found".
    m_resultTitle->setText(
        found.empty()
            ? formatMessage(text("editor.window.no_design_found", u"No design matches “{query}”"),
                            locale.locale(), {{QStringLiteral("query"), m_search->text().trimmed()}})
            : formatMessage(text("editor.window.designs_found",
                                 u"{count, plural, one {# design found} other {# designs found}}"),
                            locale.locale(), {{QStringLiteral("count"), int(found.size())}}));
    m_results->show();
    markCurrent();
    requestThumbnails();
}

void TemplatesTab::requestThumbnails()
{
    const qreal ratio = devicePixelRatioF();
    for (TemplateCard* card : m_cards) {
        // A design too large to open is not drawn either (nor its text taken for the key).
        if (card->hasThumbnail() || oversizedDesignNotice(card->design()))
            continue;
        // Built from the same design, width and ratio as the loader builds its own key, so the key
        // in its signal finds this entry. Were one of them to differ, the card would wait forever.
        const QString key = thumbnailKey(card->design(), kThumbnailWidth, ratio);
        const QImage image = m_loader->thumbnail(card->design(), kThumbnailWidth, ratio);
        if (!image.isNull())
            card->setThumbnail(image);
        else if (!m_waiting.value(key).contains(card))
            m_waiting[key] << card;
    }
}

void TemplatesTab::thumbnailReady(const QString& key, const QImage& image)
{
    // The program's loader is shared, so keys nobody here waits for can arrive too.
    const auto it = m_waiting.find(key);
    if (it == m_waiting.end())
        return;
    for (TemplateCard* card : *it)
        if (m_cards.contains(card))
            card->setThumbnail(image);
    m_waiting.erase(it);
}

int TemplatesTab::cardsWaiting() const
{
    int waiting = 0;
    for (const TemplateCard* card : m_cards)
        waiting += card->hasThumbnail() ? 0 : 1;
    return waiting;
}

TemplateCard* TemplatesTab::cardFor(const std::string& id, bool userTemplate) const
{
    // Both id and kind must match. During a search a design can have two cards, and the one listed
    // first is returned; without a match the result is null.
    for (TemplateCard* card : m_cards)
        if (card->design().id() == id && card->isUserTemplate() == userTemplate)
            return card;
    return nullptr;
}

void TemplatesTab::markCurrent()
{
    const std::string current = m_services.document.state().design().id();
    // Compares ids alone, so a design's group card and its search card are both marked.
    for (TemplateCard* card : m_cards)
        card->setCurrent(card->design().id() == current);
}

void TemplatesTab::choose(const TemplateCard* card)
{
    // Checked before the session is asked, so a design that cannot be opened gives its notice
    // without going through mayChooseAnotherDesign.
    if (const auto tooLarge = oversizedDesignNotice(card->design())) {
        showLimitNotice(this, ToastKind::Error, *tooLarge, m_services.locale);
        return;
    }
    if (!m_services.session.mayChooseAnotherDesign())
        return;
    m_services.document.applyPrintOptions(
        chooseTemplate(card->design(), card->isUserTemplate(), m_services.document.printSettings()));
}

void TemplatesTab::save()
{
    // Adds no card itself: the list is rebuilt when the session reports that the user's designs
    // have changed.
    showToast(this,
              savedToTemplatesToast(m_services.session.saveToMyTemplates(QDateTime::currentMSecsSinceEpoch()),
                                    m_services.locale));
}

void TemplatesTab::remove(const std::string& id)
{
    host::ConfirmRequest request;
    request.title = text("editor.sidebar.templates.delete_template", u"Delete Template");
    request.text = QStringLiteral("Delete this template?");
    if (host::askConfirm(this, request))
        deleteAsked(id);
}

// A design that cannot be deleted stays, in the list as in the store; the toast says why and
// tries again when asked, without asking again.
void TemplatesTab::deleteAsked(const std::string& id)
{
    const Status deleted = m_services.session.deleteDesign(id);
    if (deleted) {
        showToast(this, notice(ToastKind::Success, QStringLiteral("Template deleted")));
        return;
    }
    // The toast may outlive the tab, so its retry holds a guarded pointer and does nothing once
    // the tab is gone. The id is captured by value because the reference ends with this call. A
    // retry that fails comes back here and shows a new toast.
    QPointer<TemplatesTab> tab(this);
    showToast(this, notDeletedToast(deleted.error(), m_services.locale, [tab, id] {
                  if (tab)
                      tab->deleteAsked(id);
              }));
}

} // namespace tagsmith::ui
