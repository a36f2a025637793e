#pragma once

#include "ui/common/editor_services.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <vector>

class QFrame;
class QToolButton;

namespace tagsmith::ui {

// One step of the step bar: a round badge with the step's number (a check mark once done)
// and the step's name, drawn as active, completed or pending. Where the bar is short of room
// the name shows in its short form ("Design") or not at all; the full name stays the button's
// text, accessible name and tooltip.
class StepButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Form { Full, Short, Badge };

    StepButton(int number, QWidget* parent = nullptr);

    void setState(StepState state);
    StepState state() const { return m_state; }
    void setShowsPrinter(bool on) { m_printer = on; }
    void setShortText(const QString& text);
    void setForm(Form form);
    Form form() const { return m_form; }
    // The name as drawn now (empty in the badge form).
    QString shownText() const;
    int widthFor(Form form) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_number;
    StepState m_state = StepState::Pending;
    bool m_printer = false;
    QString m_shortText;
    Form m_form = Form::Full;
};

// The header's four workflow steps: data, design, print layout, export, and after them the
// buttons added with addTrailingButton (Print). Clicking a step runs the session's operation
// for it; the export step asks the shell through exportRequested(). The bar fits its width
// (1024 px, German, Russian): first the lines between the steps shorten and the trailing
// buttons show their icon alone, then the steps take their short names, then the steps other
// than the active one show their badge alone, then every step does.
class StepBar : public QWidget {
    Q_OBJECT

public:
    explicit StepBar(EditorServices services, QWidget* parent = nullptr);

    StepButton* stepButton(WorkflowStep step) const { return m_buttons[std::size_t(step)]; }
    // A button after the export step that shows its icon alone when room is short (measured by
    // its default action; a hidden one takes no room).
    void addTrailingButton(QToolButton* button);
    // How compact the bar is now: 0 (everything in full) to 4 (badges alone).
    int compactness() const { return m_compactness; }
    void retranslate();
    void refresh();

Q_SIGNALS:
    void exportRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString hint(WorkflowStep step) const;
    // Picks the fullest form that fits the bar's width.
    void fit();
    int widthAt(int compactness) const;
    void applyCompactness(int compactness);

    EditorServices m_services;
    std::array<StepButton*, 4> m_buttons{};
    std::vector<QFrame*> m_lines;
    std::vector<QToolButton*> m_trailing;
    int m_compactness = 0;
    bool m_fitting = false;
};

} // namespace tagsmith::ui
