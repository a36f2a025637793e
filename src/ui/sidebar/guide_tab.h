#pragma once

#include "ui/common/editor_services.h"

#include <QWidget>

class QLabel;
class QCommandLinkButton;
class QPushButton;

namespace tagsmith::ui {

// The guide tab: the quick start box with "Start Tour", the guide's steps, and a link card to
// the maker's tutorials.
class GuideTab : public QWidget {
    Q_OBJECT

public:
    explicit GuideTab(EditorServices services, QWidget* parent = nullptr);
    void retranslate();

Q_SIGNALS:
    void tourRequested();

private:
    EditorServices m_services;
    QLabel* m_title;
    QLabel* m_intro;
    QPushButton* m_tour;
    QLabel* m_steps;
    QCommandLinkButton* m_tutorials;
};

} // namespace tagsmith::ui
