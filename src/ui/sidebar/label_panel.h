/*
 * Declares a panel whose fields edit the design through two private methods, one for background
 * values and one for the size.
 */
#pragma once

#include "editor/element_edits.h"
#include "ui/sidebar/property_panel.h"

#include <optional>

class QCheckBox;

namespace tagsmith::ui {

class ColorSwatches;
class NumberEdit;

// "Canvas Properties": the label's own size, background and border, shown while no element
// is selected.
class LabelPanel : public PropertyPanel {
    Q_OBJECT

public:
    explicit LabelPanel(EditorServices services, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    void editBackground(BackgroundField field, const StyleValue& value, bool firstOfStretch = true);
    // An empty side means "keep the current one"; sizes are in millimetres.
    void editSize(std::optional<double> widthMm, std::optional<double> heightMm, bool firstOfStretch);

    NumberEdit* m_width;
    NumberEdit* m_height;
    ColorSwatches* m_background;
    NumberEdit* m_radius;
    ColorSwatches* m_borderColor;
    NumberEdit* m_borderWidth;
    QCheckBox* m_scaleContent;
    // The design at the start of the current stretch of size typing; empty until the first size
    // edit.
    std::optional<Template> m_stretchBase;
};

} // namespace tagsmith::ui
