#pragma once

#include "editor/pasted_content.h"
#include "ui/common/editor_services.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstddef>
#include <functional>

class QAction;
class QByteArray;
class QMenu;
class QString;
class QWidget;

namespace tagsmith::ui {

// The designer's editing commands as actions with their shortcuts: the Edit menu, the
// Arrange menu, the canvas's right-click menu and its toolbar all show these same objects.
enum class EditCommand : std::size_t {
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Duplicate,
    Delete,
    SelectAll,
    NudgeLeft,
    NudgeRight,
    NudgeUp,
    NudgeDown,
    NudgeLeftFar,
    NudgeRightFar,
    NudgeUpFar,
    NudgeDownFar,
    RotateRight,
    RotateLeft,
    FlipHorizontal,
    FlipVertical,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignTop,
    AlignMiddle,
    AlignBottom,
    DistributeHorizontally,
    DistributeVertically,
    CentreOnLabel,
    BringToFront,
    BringForward,
    SendBackward,
    SendToBack,
    Lock,
    Unlock,
};
inline constexpr std::size_t kEditCommandCount = std::size_t(EditCommand::Unlock) + 1;

// Owns one action per command, added to `owner` (the canvas) with window-wide shortcuts.
// While a text field has focus, undo, redo, cut, copy, paste and select all go to the field.
// The other commands act only while the canvas or nothing that uses keys has focus: their
// keys go to a focused field, list, table or select as if they had no shortcut (Up and Down
// step a number field, Delete deletes a row of the data grid, not the selected element).
class EditActions : public QObject {
    Q_OBJECT

public:
    EditActions(EditorServices services, QWidget* owner);
    ~EditActions() override;

    QAction* action(EditCommand command) const { return m_actions[std::size_t(command)]; }
    QList<QAction*> all() const;

    // Undo ... Select All, the nudges, then an "Arrange" submenu.
    void fillEditMenu(QMenu* menu) const;
    // Rotate, flip, align, distribute, centre, stacking order, lock.
    void fillArrangeMenu(QMenu* menu) const;
    // What the right-click menu on the label shows.
    void fillContextMenu(QMenu* menu) const;

    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(EditCommand command);
    void refresh();
    void paste();

    EditorServices m_services;
    QWidget* m_owner;
    std::array<QAction*, kEditCommandCount> m_actions{};
    // The "Arrange" submenus made for menus, retitled with the language.
    mutable QList<QPointer<QMenu>> m_arrangeMenus;
};

// Adds the picture `prepare` makes (on a worker thread: a file or the clipboard) as one undo
// step once it is ready, and selects it; a picture that cannot be placed is refused with a
// notice over `owner` that says why.
void placePictureElement(EditorServices services, QWidget* owner, std::function<PictureOutcome()> prepare,
                         bool pasted);

} // namespace tagsmith::ui
