#pragma once

#include "ui/common/editor_services.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace tagsmith::ui {

// "Add to canvas": buttons for fixed elements, "Add suggested layout" and a chip per
// available data column. Adding selects the new element and shows the single label.
class AddElementsPanel : public QWidget {
    Q_OBJECT

public:
    explicit AddElementsPanel(EditorServices services, QWidget* parent = nullptr);

    // Rebuilds the chips for the current rows and design (bound columns look green).
    void refreshColumns();
    // Asks for a picture; with `replaceElementId` the picture replaces that image's.
    void addImage(const std::optional<std::string>& replaceElementId = std::nullopt);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text(std::string_view key, QStringView english) const;
    // Three buttons a row where their names fit, else two ("Добавить изображение").
    void arrangeAddButtons();
    void placeColumn(const std::string& column);
    void applyPlacement(const Template& design, const std::string& selectId);

    EditorServices m_services;
    QLabel* m_badge;
    QGridLayout* m_addGrid;
    std::vector<QToolButton*> m_addButtons;
    int m_addColumns = 0;
    QPushButton* m_suggested;
    QWidget* m_chips;
    QGridLayout* m_chipGrid;
};

} // namespace tagsmith::ui
