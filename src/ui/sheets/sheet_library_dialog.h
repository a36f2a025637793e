#pragma once

#include "catalog/sheet_library.h"
#include "i18n/locale_choice.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tagsmith::ui {

// "Sheets": My sheets and the installed gLabels sheets by brand and part, with a search field
// ("herma 4226"); templates that cannot be printed are listed greyed with the reason. Use
// closes the dialog with the chosen sheet; Edit, Delete, Import and Export go through the
// callbacks, which own My sheets.
class SheetLibraryDialog : public QDialog {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const LabelSheet&)> edit; // a sheet of mine, or a copy of another
        std::function<void(const LabelSheet&)> remove;
        std::function<void()> import;
        std::function<void(const std::vector<LabelSheet>&)> exportSheets;
    };

    SheetLibraryDialog(const LocaleController& locale, Actions actions, QWidget* parent = nullptr);

    // Lists My sheets again (after an edit, a deletion or an import).
    void reload();
    std::optional<LabelSheet> chosen() const { return m_chosen; }
    QTreeWidget* list() const { return m_list; }

private:
    QString t(std::string_view key, QStringView english) const;
    std::optional<LabelSheet> sheetOf(const QTreeWidgetItem* item) const;
    bool isMine(const QTreeWidgetItem* item) const;
    void filter();
    void selectionChanged();

    const LocaleController& m_locale;
    Actions m_actions;
    std::shared_ptr<const InstalledSheets> m_installed;
    std::vector<LabelSheet> m_mine;
    std::optional<LabelSheet> m_chosen;

    QLineEdit* m_search;
    QTreeWidget* m_list;
    QTreeWidgetItem* m_mineGroup = nullptr;
    QTreeWidgetItem* m_installedGroup = nullptr;
    QLabel* m_status;
    QPushButton* m_use;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_export;
};

} // namespace tagsmith::ui
