#pragma once

#include "ui/common/editor_services.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace tagsmith::ui {

// The pill over the sheet preview: previous page, "Page 2 / 5", next page. Reads and sets the
// session's preview page; hidden while the print run fits on one page.
class PageNavigator : public QFrame {
    Q_OBJECT

public:
    explicit PageNavigator(EditorServices services, QWidget* parent = nullptr);

    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QString pageText() const;

    void refresh();
    void retranslate();

private:
    EditorServices m_services;
    QToolButton* m_previous;
    QLabel* m_page;
    QToolButton* m_next;
};

} // namespace tagsmith::ui
