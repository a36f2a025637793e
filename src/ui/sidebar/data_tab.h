#pragma once

#include "ui/common/editor_services.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace tagsmith::ui {

// The data tab: how many rows there are and the way into the data manager.
class DataTab : public QWidget {
    Q_OBJECT

public:
    explicit DataTab(EditorServices services, QWidget* parent = nullptr);
    void retranslate();

private:
    EditorServices m_services;
    QLabel* m_title;
    QLabel* m_badge;
    QLabel* m_description;
    QPushButton* m_open;
    QLabel* m_tip;
    QLabel* m_tipText;
};

} // namespace tagsmith::ui
