#pragma once

#include "ui/common/editor_services.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>

namespace tagsmith::ui {

// One step of the step bar: a round badge with the step's number (a check mark once done)
// and the step's name, drawn as active, completed or pending.
class StepButton : public QAbstractButton {
    Q_OBJECT

  public:
    StepButton(int number, QWidget* parent = nullptr);

    void setState(StepState state);
    StepState state() const { return m_state; }
    void setShowsPrinter(bool on) { m_printer = on; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_number;
    StepState m_state = StepState::Pending;
    bool m_printer = false;
};

// The header's four workflow steps: data, design, print layout, export. Clicking a step runs
// the session's operation for it; the export step asks the shell through exportRequested().
class StepBar : public QWidget {
    Q_OBJECT

  public:
    explicit StepBar(EditorServices services, QWidget* parent = nullptr);

    StepButton* stepButton(WorkflowStep step) const { return m_buttons[std::size_t(step)]; }
    void retranslate();
    void refresh();

  Q_SIGNALS:
    void exportRequested();

  private:
    QString hint(WorkflowStep step) const;

    EditorServices m_services;
    std::array<StepButton*, 4> m_buttons{};
};

} // namespace tagsmith::ui
