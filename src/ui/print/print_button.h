#pragma once

#include <QToolButton>

class QAction;

namespace tagsmith::ui {

// The Print button of a bar of buttons: its action's icon and text while the bar has room for
// every button at its full width, the icon alone (its tooltip and accessible name still say
// Print) when the window is too narrow for that, so the bar's other buttons keep their space.
class PrintButton : public QToolButton {
    Q_OBJECT

public:
    PrintButton(QAction* print, QWidget* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int widthWithText() const;
    void fit();
};

} // namespace tagsmith::ui
