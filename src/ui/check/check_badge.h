#pragma once

#include "ui/common/editor_services.h"

#include <QIcon>
#include <QToolButton>

class QAction;

namespace tagsmith::ui {

// The badge beside the Export step: a disc of the worst finding's colour and "3 warnings" (or
// "2 errors, 3 warnings") once the check of the run has found any, "Checking… 40%" while an
// export or a print waits for the check, hidden otherwise. Where the step bar has no room for
// the words (it shows the icon alone) the disc carries the count, the words stay its tooltip and
// accessible name. A click opens the check report.
class CheckBadge : public QToolButton {
    Q_OBJECT

public:
    CheckBadge(EditorServices services, QWidget* parent = nullptr);

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorServices m_services;
    QAction* m_action; // the words and the disc, as the step bar measures them
    QIcon m_countIcon; // the disc with the count, shown alone
};

} // namespace tagsmith::ui
