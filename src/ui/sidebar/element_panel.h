/*
 * Declares a sidebar panel tied to one element by the id and type it is constructed with. The
 * build methods are split by section, and the widgets they share with refresh() are kept as raw
 * pointers that start null. Changes leave through edit(), which adds the stored id and hands them
 * to updateElement(); editStyle() is a thin layer on top of it for style values.
 */
#pragma once

#include "ui/sidebar/property_panel.h"

#include <QList>

#include <array>
#include <string>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace tagsmith::ui {

class ColorButton;
class NumberEdit;

// The properties of one selected element: header, binding, "Display as", content, the
// settings of its type, alignment, position and size. Built for one element id and type.
class ElementPanel : public PropertyPanel {
    Q_OBJECT

public:
    ElementPanel(EditorServices services, std::string elementId, std::string type, QWidget* parent = nullptr);

    // Returns a reference into the panel, so a caller that may outlive the panel must copy the
    // string.
    const std::string& elementId() const { return m_id; }
    const std::string& type() const { return m_type; }

Q_SIGNALS:
    // The image's "Upload" button: the sidebar asks for a replacement picture.
    void uploadRequested(const std::string& elementId);

protected:
    void refresh() override;

private:
    void buildHeader();
    void buildBinding();
    void buildDisplayAs();
    void buildContent();
    void buildTextAppearance();
    void buildBarcodeSettings();
    void buildQrSettings();
    void buildImageSettings();
    void buildShapeSettings();
    void buildAlignment();
    void buildPositionSize();
    // Filling in m_id here keeps callers from addressing another element; record is passed on
    // unchanged.
    void edit(const Json& changes, bool record = true) { updateElement(m_id, changes, record); }
    // Nests the values under "style" before sending: {"opacity": 0.5} goes out as {"style":
    // {"opacity": 0.5}}, so top-level keys belong in edit() instead.
    void editStyle(const Json& style, bool record = true) { edit(Json{{"style", style}}, record); }

    std::string m_id;
    std::string m_type;

    // A widget pointer stays null until a build method assigns it, so test it before use wherever
    // that section may not have been built.
    QLabel* m_title = nullptr;
    QLabel* m_caption = nullptr;
    QComboBox* m_binding = nullptr;
    QList<QToolButton*> m_displayAs;
    QLineEdit* m_src = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_codeText = nullptr;
    QComboBox* m_font = nullptr;
    NumberEdit* m_fontSize = nullptr;
    ColorButton* m_color = nullptr;
    // The empty braces set all four pointers to null; without them the array would hold
    // indeterminate values.
    std::array<QToolButton*, 4> m_styleToggles{};
    QComboBox* m_format = nullptr;
    NumberEdit* m_textSize = nullptr;
    ColorButton* m_background = nullptr;
    QCheckBox* m_showText = nullptr;
    QComboBox* m_errorCorrection = nullptr;
    QComboBox* m_fit = nullptr;
    NumberEdit* m_radius = nullptr;
    NumberEdit* m_opacity = nullptr;
    QComboBox* m_shapeKind = nullptr;
    QToolButton* m_horizontal = nullptr;
    QToolButton* m_vertical = nullptr;
    QWidget* m_lineDirection = nullptr;
    ColorButton* m_fill = nullptr;
    ColorButton* m_border = nullptr;
    NumberEdit* m_borderWidth = nullptr;
    NumberEdit* m_borderRadius = nullptr;
    QComboBox* m_dash = nullptr;
    QList<QToolButton*> m_hAlign;
    QList<QToolButton*> m_vAlign;
    std::array<NumberEdit*, 4> m_geometry{};
};

} // namespace tagsmith::ui
