#pragma once

#include "ui/common/editor_services.h"
#include "ui/sidebar/property_panel.h"

#include <QPointer>
#include <QWidget>

#include <string>

class QVBoxLayout;

namespace tagsmith::ui {

class AddElementsPanel;
class PropertyPanel;

// The design tab: "Add to canvas" above the properties of the selected element, or of the
// label when nothing is selected. The property panel is rebuilt only when the selected element
// or its type changes; any other change refreshes it.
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

    EditorServices m_services;
    QVBoxLayout* m_layout;
    AddElementsPanel* m_add = nullptr;
    QPointer<PropertyPanel> m_panel;
    // What the panel was built for: element id and type, or empty for the label.
    std::string m_panelId;
    std::string m_panelType;
};

} // namespace tagsmith::ui
