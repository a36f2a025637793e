#pragma once

#include "ui/common/editor_services.h"
#include "ui/sidebar/property_panel.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace tagsmith::ui {

class AddElementsPanel;
class PropertyPanel;

// The design tab: "Add to canvas" above the properties of the selected elements, or of the
// label when nothing is selected. The property panel is rebuilt only when the selection or the
// kind of a selected element changes; any other change refreshes it.
class DesignTab : public QWidget {
    Q_OBJECT

public:
    explicit DesignTab(EditorServices services, QWidget* parent = nullptr);

    void retranslate();
    PropertyPanel* propertyPanel() const { return m_panel; }
    AddElementsPanel* addPanel() const { return m_add; }

private:
    void sync();
    void rebuildPanel();
    // What the panel is built for: each selected element's id and kind.
    std::vector<std::pair<std::string, std::string>> panelKey() const;

    EditorServices m_services;
    QVBoxLayout* m_layout;
    AddElementsPanel* m_add = nullptr;
    QPointer<PropertyPanel> m_panel;
    std::vector<std::pair<std::string, std::string>> m_panelKey;
};

} // namespace tagsmith::ui
