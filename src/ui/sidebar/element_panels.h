#pragma once

#include "editor/element_edits.h"
#include "ui/sidebar/property_panel.h"

#include <QList>

#include <string>

namespace tagsmith::ui {

class ElementSection;

// The properties of the selection: one panel per element kind, each made of the sections
// that kind has, and a panel for several elements showing what they share. Sections refresh
// with their panel; the panel is rebuilt only when the selection or a kind changes.
class ElementPanel : public PropertyPanel {
    Q_OBJECT

public:
    const ElementIds& elementIds() const { return m_ids; }

Q_SIGNALS:
    // A picture's "Upload" button: the sidebar asks for a replacement picture.
    void uploadRequested(const std::string& elementId);

protected:
    ElementPanel(EditorServices services, ElementIds ids, QWidget* parent);
    // Appends a section (the header, content, settings...) in its order.
    void add(ElementSection* section);
    // Binding, "Display as" and content: the sections of one element that shows a value.
    void addValueSections(const std::string& type);
    // Position & size, then the space below.
    void finish();
    void refresh() override;

private:
    ElementIds m_ids;
    QList<ElementSection*> m_sections;
};

class TextPanel : public ElementPanel {
    Q_OBJECT
public:
    TextPanel(EditorServices services, const std::string& id, QWidget* parent = nullptr);
};

// Linear codes ("barcode") and 2D codes ("qrcode").
class CodePanel : public ElementPanel {
    Q_OBJECT
public:
    CodePanel(EditorServices services, const std::string& id, const std::string& type,
              QWidget* parent = nullptr);
};

class PicturePanel : public ElementPanel {
    Q_OBJECT
public:
    PicturePanel(EditorServices services, const std::string& id, QWidget* parent = nullptr);
};

class ShapePanel : public ElementPanel {
    Q_OBJECT
public:
    ShapePanel(EditorServices services, const std::string& id, QWidget* parent = nullptr);
};

// Several elements: their position, size, turn and lock, and when they are all of one kind
// that kind's appearance.
class SelectionPanel : public ElementPanel {
    Q_OBJECT
public:
    SelectionPanel(EditorServices services, ElementIds ids, QWidget* parent = nullptr);
};

// The panel for these elements of the design (one or several); none when there are none.
ElementPanel* makeElementPanel(EditorServices services, const ElementIds& ids, QWidget* parent);

} // namespace tagsmith::ui
