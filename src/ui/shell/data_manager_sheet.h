#pragma once

#include "ui/common/editor_services.h"

#include <QFrame>

class QLabel;
class QPropertyAnimation;
class QToolButton;

namespace tagsmith::ui {

// The sheet the data manager rises in from the bottom of the window, over the main area:
// 80 % of the window height (85 % from 640 px width), with a title bar and a close button.
// It follows the session's dataManagerOpen; closing it (button or Esc) closes it there.
class DataManagerSheet : public QFrame {
    Q_OBJECT

  public:
    DataManagerSheet(EditorServices services, QWidget* content, QWidget* window);

    QWidget* content() const { return m_content; }
    QToolButton* closeButton() const { return m_close; }
    // Where the sheet stands when open, inside `area` (the window's main column).
    static QRect openGeometry(const QRect& area, const QSize& window);
    void setArea(const QRect& area);
    void retranslate();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void follow(bool open);

    EditorServices m_services;
    QWidget* m_content;
    QLabel* m_title;
    QToolButton* m_close;
    QPropertyAnimation* m_rise;
    QRect m_area;
};

} // namespace tagsmith::ui
