#pragma once

#include "ui/sidebar/element_section.h"

class QCheckBox;
class QComboBox;
class QToolButton;

namespace tagsmith::ui {

// "Fit to box": the text shrinks to fit down to its smallest size, takes at most so many
// lines, ends in "…" when it still does not fit, and prints at one size with the other texts
// of its group.
class TextFitSection : public ElementSection {
    Q_OBJECT

public:
    TextFitSection(EditorServices services, ElementIds ids, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    void editGroup();

    QCheckBox* m_shrink;
    NumberEdit* m_minSize;
    NumberEdit* m_maxLines;
    QToolButton* m_ellipsis;
    QComboBox* m_group;
};

} // namespace tagsmith::ui
