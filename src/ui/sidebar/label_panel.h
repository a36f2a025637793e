#pragma once

#include "ui/sidebar/property_panel.h"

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
    void editBackground(const std::string& key, const Json& value, bool record = true);

    NumberEdit* m_width;
    NumberEdit* m_height;
    ColorSwatches* m_background;
    NumberEdit* m_radius;
    ColorSwatches* m_borderColor;
    NumberEdit* m_borderWidth;
};

} // namespace tagsmith::ui
