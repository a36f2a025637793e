#pragma once

#include "ui/common/editor_services.h"

#include <QMainWindow>

namespace tagsmith::ui {

class ToastArea;

// The editor's one window: the sidebar at the left, the step bar above the main area (canvas
// or sheet preview), the data manager rising from the bottom, toasts in the corner.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(EditorServices services, QWidget* parent = nullptr);

    const EditorServices& services() const { return m_services; }
    ToastArea* toastArea() const { return m_toasts; }

  private:
    EditorServices m_services;
    ToastArea* m_toasts;
};

} // namespace tagsmith::ui
