#pragma once

#include "ui/common/editor_services.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <string>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tagsmith::ui {

class TemplateCard;
class ThumbnailLoader;

// The templates tab: a search over the designs, "Save Current Design", "My Templates" and the
// built-in designs in their groups (the Standard group by category). Cards are built the first
// time the tab shows; their pictures come from the thumbnail loader and fill in as they are
// ready. While the search holds text, the designs it finds stand in place of the groups.
class TemplatesTab : public QWidget {
    Q_OBJECT

public:
    explicit TemplatesTab(EditorServices services, QWidget* parent = nullptr);

    void retranslate();
    // Builds the cards now (the tab builds them when first shown).
    void ensureBuilt();
    QList<TemplateCard*> cards() const { return m_cards; }
    TemplateCard* cardFor(const std::string& id, bool userTemplate) const;
    // Another loader than the program's one (benchmarks measure cold and warm caches).
    void setLoader(ThumbnailLoader* loader);
    // Cards whose picture is still on its way.
    int cardsWaiting() const;

    QLineEdit* searchField() const { return m_search; }
    // Runs the search typed so far now (typing runs it a moment after the last key).
    void search();
    // The cards the search found, in their order.
    QList<TemplateCard*> resultCards() const { return m_resultCards; }
    QLabel* resultSummary() const { return m_resultTitle; }

    // The thumbnails' width in logical pixels.
    static constexpr int kThumbnailWidth = 200;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUserCards();
    void buildSystemCards();
    void showResults(const std::vector<std::pair<Template, bool>>& found);
    void clearResults();
    TemplateCard* makeCard(const Template& design, bool user);
    void requestThumbnails();
    void thumbnailReady(const QString& key, const QImage& image);
    void markCurrent();
    void choose(const TemplateCard* card);
    void save();
    void remove(const std::string& id);
    void deleteAsked(const std::string& id);
    void setCardTexts(TemplateCard* card) const;
    QString text(std::string_view key, QStringView english) const;
    QString categoryName(const std::string& category) const;

    EditorServices m_services;
    ThumbnailLoader* m_loader;
    bool m_built = false;
    QVBoxLayout* m_layout;
    QLabel* m_saveTitle = nullptr;
    QLabel* m_saveDescription = nullptr;
    QPushButton* m_save = nullptr;
    QWidget* m_userSection = nullptr;
    QLabel* m_userHeading = nullptr;
    QGridLayout* m_userGrid = nullptr;
    QList<QLabel*> m_groupHeadings;
    QList<std::pair<QLabel*, std::string>> m_categoryHeadings;
    QList<QWidget*> m_groupSections;
    QLineEdit* m_search = nullptr;
    QTimer* m_searchTimer = nullptr;
    QWidget* m_saveBox = nullptr;
    QWidget* m_results = nullptr;
    QLabel* m_resultTitle = nullptr;
    QGridLayout* m_resultGrid = nullptr;
    QList<TemplateCard*> m_resultCards;
    QList<TemplateCard*> m_cards;
    QHash<QString, QList<TemplateCard*>> m_waiting; // thumbnail key -> cards
};

} // namespace tagsmith::ui
