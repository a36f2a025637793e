#include "ui/shell/main_window.h"

#include "ui/common/toast_area.h"

#include <QLabel>

namespace tagsmith::ui {

MainWindow::MainWindow(EditorServices services, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_toasts(nullptr)
{
    setWindowTitle(QStringLiteral("Tagsmith for Mac"));
    setMinimumSize(1024, 700);
    resize(1440, 900);
    auto* placeholder = new QLabel(QString::fromStdString(m_services.document.state().design().name()), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
    m_toasts = new ToastArea(this);
}

} // namespace tagsmith::ui
