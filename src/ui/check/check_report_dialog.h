#pragma once

#include "editor/check_report_text.h"
#include "ui/common/editor_services.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tagsmith::ui {

// Why the report is shown: looked at (the export step's badge), or in the way of an export or a
// print that found errors.
enum class CheckPurpose { Review, Export, Print };

// The check report: one line per kind of finding ("B3 · barcode ‘sku’ · rows 4, 17–19 ·
// Expected check digit 1"), errors first, each with its rows beneath; a click (or Enter) on
// a line selects its row in the grid and its element on the canvas. "Fix all" lists what a
// fix changes, before and after, and writes it as one undo step. Before an export or a print
// "Export anyway" / "Print anyway" goes on with the labels as they are. Not modal, so the row
// it shows can be looked at behind it; it follows the check as the document changes.
class CheckReportDialog : public QDialog {
    Q_OBJECT

public:
    CheckReportDialog(EditorServices services, CheckPurpose purpose, QWidget* parent = nullptr);

    QTreeWidget* findings() const { return m_tree; }
    QLabel* summary() const { return m_summary; }
    // "Export anyway" / "Print anyway"; none for a review.
    QPushButton* goOnButton() const { return m_goOn; }
    // The "Fix all" button of a group line, none where the group has no fix.
    QPushButton* fixButton(int group) const;
    const std::vector<CheckGroup>& groups() const { return m_groups; }

    // Shows the list of what `group`'s fixes change; accepted, they are made.
    void fixGroup(int group);

Q_SIGNALS:
    // "Export anyway" or "Print anyway" was pressed (the dialog closes).
    void goOnRequested();

private:
    void refresh();
    void retranslate();
    void itemChosen(QTreeWidgetItem* item);

    EditorServices m_services;
    CheckPurpose m_purpose;
    QLabel* m_summary;
    QTreeWidget* m_tree;
    QPushButton* m_goOn = nullptr;
    QPushButton* m_close;
    std::shared_ptr<const CheckReport> m_report; // the groups point into it
    std::vector<CheckGroup> m_groups;
};

// Opens (or raises) the window's check report for a review.
CheckReportDialog* showCheckReport(EditorServices services, QWidget* window);

// Before an export or a print: waits for the check of the run, then goes on at once when it
// found no errors, else opens the report, whose "Export anyway" / "Print anyway" goes on.
// Without a check (services.checks null) goes on at once.
void checkBeforeRun(EditorServices services, QWidget* window, CheckPurpose purpose,
                    std::function<void()> goOn);

} // namespace tagsmith::ui
