#pragma once

#include <QWidget>

#include <vector>

class QHBoxLayout;
class QToolButton;

namespace tagsmith::ui {

// The width `button` takes with its text beside its icon, whatever it shows now.
int widthBesideIcon(const QToolButton* button);

// A row of buttons with icon and text that shows their icons alone (the text as tooltip and
// accessible name, as before) while the row is narrower than the buttons with their texts:
// long languages and narrow windows keep every button whole instead of cutting their texts.
class ButtonRow : public QWidget {
    Q_OBJECT

public:
    explicit ButtonRow(QWidget* parent = nullptr);

    // Buttons stand in the order added, from the left.
    void addButton(QToolButton* button);
    // True while the buttons show their icons alone.
    bool iconsOnly() const { return m_iconsOnly; }
    // Call after a button's text changed (a language switch): the row fits itself again.
    void refit();

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int widthWithTexts() const;

    QHBoxLayout* m_layout;
    std::vector<QToolButton*> m_buttons;
    bool m_iconsOnly = false;
    bool m_fitting = false;
};

} // namespace tagsmith::ui
