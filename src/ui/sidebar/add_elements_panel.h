#pragma once

#include "ui/common/editor_services.h"

#include <QWidget>

#include <optional>
#include <string>

class QGridLayout;
class QLabel;
class QPushButton;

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

private:
    QString text(std::string_view key, QStringView english) const;
    void placeColumn(const std::string& column);
    void applyPlacement(const Template& design, const std::string& selectId);

    EditorServices m_services;
    QLabel* m_badge;
    QPushButton* m_suggested;
    QWidget* m_chips;
    QGridLayout* m_chipGrid;
};

} // namespace tagsmith::ui
