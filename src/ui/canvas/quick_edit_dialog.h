/*
 * Declares a dialog that stays bound to one element by id and keeps no copy of its content. The
 * document is the source of truth: private helpers send edits there, and refresh() reads the
 * result back into the controls. The control pointers start null, are filled once by build(), and
 * belong to Qt's parent-child tree, so the class needs no destructor.
 */
#pragma once

#include "editor/element_edits.h"
#include "ui/common/editor_services.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace tagsmith::ui {

// The quick-edit dialog a double click opens: static text or a data column, alignment, font,
// size, colour and weight of one element. Every change applies at once as one undo step.
class QuickEditDialog : public QDialog {
    Q_OBJECT

public:
    QuickEditDialog(EditorServices services, std::string elementId, QWidget* parent = nullptr);

    const std::string& elementId() const { return m_id; }

    // The controls, for tests and keyboard users.
    QPushButton* staticTab() const { return m_staticTab; }
    QPushButton* dynamicTab() const { return m_dynamicTab; }
    QLineEdit* fieldInput() const { return m_fieldInput; }
    QPlainTextEdit* textInput() const { return m_textInput; }
    // Returns a copy of the list, but the buttons in it are deleted when the fields are rebuilt,
    // so fetch it again after a product change.
    std::vector<QPushButton*> fieldButtons() const { return m_fieldButtons; }
    QPushButton* doneButton() const { return m_done; }
    QPushButton* boldButton() const { return m_bold; }

private:
    QString text(std::string_view key, QStringView english) const;
    void build();
    void retranslate();
    void refresh();
    void rebuildFieldButtons();
    void apply(EditStep step, const std::function<Template(const Template&, const ElementIds&)>& edit);
    void bind(const std::string& column);
    void style(StyleField field, const StyleValue& value);

    // Must outlive the dialog in what it refers to, since the signal handlers reach the document
    // and the locale through it.
    EditorServices m_services;
    std::string m_id;
    // True while refresh() fills the controls; apply() then ignores edits.
    bool m_refreshing = false;

    QPushButton* m_staticTab = nullptr;
    QPushButton* m_dynamicTab = nullptr;
    QLabel* m_modeCaption = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_diagram = nullptr;
    QLabel* m_fieldCaption = nullptr;
    QLineEdit* m_fieldInput = nullptr;
    QLabel* m_fieldsCaption = nullptr;
    QGridLayout* m_fieldGrid = nullptr;
    // Owned by the grid's parent widget and replaced as a whole by rebuildFieldButtons().
    std::vector<QPushButton*> m_fieldButtons;
    QLabel* m_boundNote = nullptr;
    QPushButton* m_editData = nullptr;
    QLabel* m_textCaption = nullptr;
    QPlainTextEdit* m_textInput = nullptr;
    QLabel* m_alignCaption = nullptr;
    QLabel* m_horizontalCaption = nullptr;
    QLabel* m_verticalCaption = nullptr;
    // Left, center, right, in the order of the value tables in the source file; m_vAlign runs top,
    // middle, bottom.
    std::vector<QToolButton*> m_hAlign;
    std::vector<QToolButton*> m_vAlign;
    QLabel* m_fontCaption = nullptr;
    QComboBox* m_font = nullptr;
    QSpinBox* m_size = nullptr;
    QLabel* m_colorCaption = nullptr;
    // Same order and length as colorPalette().
    std::vector<QToolButton*> m_swatches;
    QToolButton* m_customColor = nullptr;
    QPushButton* m_bold = nullptr;
    QPushButton* m_done = nullptr;
};

} // namespace tagsmith::ui
