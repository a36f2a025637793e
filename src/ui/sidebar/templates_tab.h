#pragma once

#include "ui/common/editor_services.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <string>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tagsmith::ui {

class TemplateCard;
class ThumbnailLoader;

// The templates tab: "Save Current Design", "My Templates" and the built-in designs in their
// groups. Cards are built the first time the tab shows; their pictures come from the
// thumbnail loader and fill in as they are ready.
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

    // The thumbnails' width in logical pixels.
    static constexpr int kThumbnailWidth = 200;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUserCards();
    void buildSystemCards();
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
    QList<TemplateCard*> m_cards;
    QHash<QString, QList<TemplateCard*>> m_waiting; // thumbnail key -> cards
};

} // namespace tagsmith::ui
