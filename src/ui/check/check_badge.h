#pragma once

#include "ui/common/editor_services.h"

#include <QToolButton>

namespace tagsmith::ui {

// The badge beside the Export step: "3 warnings" (or "2 errors, 3 warnings") once the check
// of the run has found any, "Checking… 40%" while an export or a print waits for the check,
// hidden otherwise. A click opens the check report.
class CheckBadge : public QToolButton {
    Q_OBJECT

public:
    CheckBadge(EditorServices services, QWidget* parent = nullptr);

    void refresh();

private:
    EditorServices m_services;
};

} // namespace tagsmith::ui
