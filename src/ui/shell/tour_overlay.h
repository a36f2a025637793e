#pragma once

#include "ui/common/editor_services.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QFrame;

namespace tagsmith::ui {

// The guided tour: dims the window except the widget of the current stop, and shows a
// popover beside it with the stop's title and text, "n / 5", and previous, next and close.
// The texts come from the catalog's `tour.steps`. Esc closes, the arrow keys step.
class TourOverlay : public QWidget {
    Q_OBJECT

  public:
    // `targets` holds one widget per stop (a null entry centres the popover on the window).
    TourOverlay(EditorServices services, std::vector<QPointer<QWidget>> targets, QWidget* window);

    void start();
    int currentStep() const { return m_step; }
    int stepCount() const { return int(m_targets.size()); }
    QString currentTitle() const;
    QString progressText() const;
    void next();
    void previous();
    void endTour();
    void retranslate();

  Q_SIGNALS:
    void finished();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showStep(int step);
    void placePopover();
    QRect targetRect() const;

    EditorServices m_services;
    std::vector<QPointer<QWidget>> m_targets;
    int m_step = 0;
    QFrame* m_popover;
    QLabel* m_title;
    QLabel* m_text;
    QLabel* m_progress;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_close;
};

} // namespace tagsmith::ui
