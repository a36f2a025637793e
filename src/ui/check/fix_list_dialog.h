#pragma once

#include "editor/check_fixes.h"
#include "ui/common/editor_services.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTableWidget;

namespace tagsmith::ui {

// A change a fix makes to the design, as the list shows it.
struct DesignChange {
    QString element; // "text ‘name’"
    QString before;
    QString after;
};

// What a fix is about to change, before anything is written: one line per cell (row, column,
// before, after) or design change, and "Apply" to write them all as one undo step.
class FixListDialog : public QDialog {
    Q_OBJECT

public:
    FixListDialog(EditorServices services, const std::vector<RowFix>& rows,
                  const std::vector<DesignChange>& design, QWidget* parent = nullptr);

    QTableWidget* changes() const { return m_table; }
    QPushButton* applyButton() const { return m_apply; }

private:
    QTableWidget* m_table;
    QPushButton* m_apply;
};

} // namespace tagsmith::ui
