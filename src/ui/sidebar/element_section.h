#pragma once

#include "editor/element_edits.h"
#include "ui/sidebar/property_panel.h"

#include <QList>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tagsmith::ui {

class NumberEdit;

// One part of an element panel (content, text appearance, position...). It is built for a
// list of element ids: it shows what those elements share, a value they differ in shows
// empty, and an edit sets all of them as one undo step. A single element is a list of one.
class ElementSection : public PropertyPanel {
    Q_OBJECT

public:
    ElementSection(EditorServices services, ElementIds ids, QWidget* parent = nullptr);

    const ElementIds& ids() const { return m_ids; }

protected:
    using Edit = std::function<Template(const Template&, const ElementIds&)>;

    // The design's elements of the ids, in the design's order.
    std::vector<TemplateElement> elements() const;
    void edit(EditStep step, const Edit& change);
    // A number field's edit: one undo step per stretch of typing.
    void editField(EditStep step, bool firstOfStretch, const Edit& change);
    void editStyle(StyleField field, const StyleValue& value);
    void editStyleField(StyleField field, const StyleValue& value, bool firstOfStretch);
    // A shared value, or none when the elements differ.
    template <typename Get> auto shared(Get get) const { return sharedValue(elements(), get); }

private:
    ElementIds m_ids;
};

// The header: the kind and caption of one element, or how many are selected, and Delete.
class HeaderSection : public ElementSection {
    Q_OBJECT

public:
    HeaderSection(EditorServices services, ElementIds ids, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QLabel* m_title;
    QLabel* m_caption;
    QPushButton* m_delete;
};

// "Position & size": X, Y, width and height in millimetres with two decimals, the linked
// proportions of pictures and 2D codes, the turn (a field and 90° buttons), the mirror buttons
// of pictures and shapes, and the lock.
class GeometrySection : public ElementSection {
    Q_OBJECT

public:
    GeometrySection(EditorServices services, ElementIds ids, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    void editBox(BoxField field, double mm, bool firstOfStretch);

    std::array<NumberEdit*, 4> m_box{};
    QToolButton* m_aspect = nullptr;
    NumberEdit* m_rotation = nullptr;
    QToolButton* m_rotateLeft = nullptr;
    QToolButton* m_rotateRight = nullptr;
    QToolButton* m_flipHorizontal = nullptr;
    QToolButton* m_flipVertical = nullptr;
    QCheckBox* m_locked = nullptr;
};

} // namespace tagsmith::ui
