#pragma once

#include "layout/label_sheet.h"

#include <QWidget>

namespace tagsmith::ui {

// The sheet being edited drawn to scale: the paper, every label in its shape, and the
// dimensions the editor asks for (paper size, label size, top and left margins, pitch across
// and down). Labels that break a rule (outside the paper, overlapping) are drawn in red.
class SheetDrawing : public QWidget {
    Q_OBJECT

public:
    explicit SheetDrawing(QWidget* parent = nullptr);

    void setSheet(const LabelSheet& sheet, bool faulty);
    const LabelSheet& sheet() const { return m_sheet; }

    QSize sizeHint() const override { return {300, 380}; }
    QSize minimumSizeHint() const override { return {200, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LabelSheet m_sheet;
    bool m_faulty = false;
};

} // namespace tagsmith::ui
