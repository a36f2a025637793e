#pragma once

#include "layout/label_sheet.h"
#include "ui/common/editor_services.h"

#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;

namespace tagsmith::ui {

class SheetLibraryDialog;

// The print settings' sheet buttons: "New sheet…", "Edit sheet…" and "More sheets…" (the
// library of My sheets and installed gLabels sheets, with import and export). It owns My
// sheets for the window: reads them from the store when it is made, writes them after each
// change, and tells the print settings which sheet to apply (sheetChosen) and when the list
// changed (mySheetsChanged).
class SheetActions : public QWidget {
    Q_OBJECT

public:
    explicit SheetActions(EditorServices services, QWidget* parent = nullptr);

    // The one of My sheets the document's sheet is, if any.
    std::optional<LabelSheet> currentMySheet() const;
    // The described sheet the document's sheet is: mine, else an installed one already read.
    std::optional<LabelSheet> currentSheet() const;
    void retranslate();

    void newSheet();
    void editSheet();
    void moreSheets();

Q_SIGNALS:
    void sheetChosen(const tagsmith::LabelSheet& sheet);
    void mySheetsChanged();

private:
    QString t(std::string_view key, QStringView english) const;
    // Opens the editor on `start`; saving stores it (a new id unless `existing`) and applies it.
    void openEditor(LabelSheet start, bool existing);
    bool store(const std::vector<LabelSheet>& sheets);
    bool confirmDelete(const LabelSheet& sheet);
    void importFile();
    void exportSheets(const std::vector<LabelSheet>& sheets);
    // A design file opened with a sheet this computer lacks: the sheet joins My sheets.
    void keepCarriedSheet();

    EditorServices m_services;
    QPushButton* m_new;
    QPushButton* m_edit;
    QPushButton* m_more;
    SheetLibraryDialog* m_library = nullptr;
    // The sheet last chosen: of two installed products with the same geometry, the one the user
    // picked is the one shown.
    std::optional<LabelSheet> m_chosen;
};

} // namespace tagsmith::ui
