/*
 * Builds one QAction per editing command from a static table, lends the same objects to several
 * menus, and carries out whatever they trigger. A trigger reaches run(), which offers undo, redo,
 * cut, copy, paste and select all to a focused text input first and otherwise calls the design
 * command functions on the document. The document's signals lead back to retranslate() and
 * refresh(), which renew texts and enabled states. An application-wide event filter leaves the
 * keys of the remaining commands with a focused widget that wants them. Pictures take a slower
 * path through placePictureElement(), which adds the element after the picture has been prepared.
 */
#include "ui/canvas/edit_actions.h"

#include "editor/canvas_elements.h"
#include "editor/design_commands.h"
#include "i18n/message_format.h"
#include "ui/common/icons.h"
#include "ui/common/placed_pictures.h"
#include "ui/common/text_input_focus.h"
#include "ui/common/ui_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

namespace tagsmith::ui {

namespace {

// Wall-clock time in milliseconds, handed to the functions that make new elements. Two calls
// within one millisecond return the same number.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// `key` and `english` go to uiText() together, as the lookup key and the English wording. `icon`
// must not be nullptr, because the constructor reads its first character; a string that ends there
// means no icon. `keys` holds alternatives, any one of which triggers the command, and may be
// empty, as for the two flips.
struct CommandRow {
    EditCommand command;
    const char16_t* icon;
    const char* key;
    const char16_t* english;
    QList<QKeySequence> keys;
};

// One row per command, in the order of EditCommand.
const std::array<CommandRow, kEditCommandCount>& commandRows()
{
    using K = QKeySequence;
    // Built once, on the first call, and shared by the constructor, the event filter and
    // retranslate(). A surplus row fails to compile, but a missing one leaves a zeroed row with a
    // null icon pointer, so a new command needs its row here as well as its place in the enum.
    // K::Cut and its like resolve to the platform's primary binding. The far nudges reuse the text
    // keys of the near ones; retranslate() tells them apart with a distance.
    static const std::array<CommandRow, kEditCommandCount> rows = {{
        {EditCommand::Undo, u"undo-2", "editor.canvas.undo", u"Undo", {K(Qt::CTRL | Qt::Key_Z)}},
        {EditCommand::Redo,
         u"redo-2",
         "editor.canvas.redo",
         u"Redo",
         {K(Qt::CTRL | Qt::Key_Y), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
        {EditCommand::Cut, u"scissors", "editor.canvas.cut", u"Cut", {K::Cut}},
        {EditCommand::Copy, u"copy", "editor.canvas.copy", u"Copy", {K::Copy}},
        {EditCommand::Paste, u"clipboard-paste", "editor.canvas.paste", u"Paste", {K::Paste}},
        {EditCommand::Duplicate,
         u"copy-plus",
         "editor.canvas.duplicate",
         u"Duplicate",
         {K(Qt::CTRL | Qt::Key_D)}},
        {EditCommand::Delete,
         u"trash-2",
         "editor.sidebar.design.delete",
         u"Delete",
         {K(Qt::Key_Delete), K(Qt::Key_Backspace)}},
        {EditCommand::SelectAll, u"", "editor.shell.select_all", u"Select All", {K::SelectAll}},
        {EditCommand::NudgeLeft, u"", "editor.canvas.nudge_left", u"Move Left", {K(Qt::Key_Left)}},
        {EditCommand::NudgeRight, u"", "editor.canvas.nudge_right", u"Move Right", {K(Qt::Key_Right)}},
        {EditCommand::NudgeUp, u"", "editor.canvas.nudge_up", u"Move Up", {K(Qt::Key_Up)}},
        {EditCommand::NudgeDown, u"", "editor.canvas.nudge_down", u"Move Down", {K(Qt::Key_Down)}},
        {EditCommand::NudgeLeftFar,
         u"",
         "editor.canvas.nudge_left",
         u"Move Left",
         {K(Qt::SHIFT | Qt::Key_Left)}},
        {EditCommand::NudgeRightFar,
         u"",
         "editor.canvas.nudge_right",
         u"Move Right",
         {K(Qt::SHIFT | Qt::Key_Right)}},
        {EditCommand::NudgeUpFar, u"", "editor.canvas.nudge_up", u"Move Up", {K(Qt::SHIFT | Qt::Key_Up)}},
        {EditCommand::NudgeDownFar,
         u"",
         "editor.canvas.nudge_down",
         u"Move Down",
         {K(Qt::SHIFT | Qt::Key_Down)}},
        {EditCommand::RotateRight,
         u"rotate-cw",
         "editor.arrange.rotate_right",
         u"Rotate Right 90°",
         {K(Qt::CTRL | Qt::Key_R)}},
        {EditCommand::RotateLeft,
         u"rotate-ccw",
         "editor.arrange.rotate_left",
         u"Rotate Left 90°",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_R)}},
        {EditCommand::FlipHorizontal,
         u"flip-horizontal-2",
         "editor.arrange.flip_horizontal",
         u"Flip Horizontally",
         {}},
        {EditCommand::FlipVertical,
         u"flip-vertical-2",
         "editor.arrange.flip_vertical",
         u"Flip Vertically",
         {}},
        {EditCommand::AlignLeft,
         u"align-start-vertical",
         "editor.arrange.align_left",
         u"Align Left",
         {K(Qt::ALT | Qt::SHIFT | Qt::Key_L)}},
        {EditCommand::AlignCentre,
         u"align-center-vertical",
         "editor.arrange.align_center",
         u"Align Center",
         {K(Qt::ALT | Qt::SHIFT | Qt::Key_C)}},
        {EditCommand::AlignRight,
         u"align-end-vertical",
         "editor.arrange.align_right",
         u"Align Right",
         {K(Qt::ALT | Qt::SHIFT | Qt::Key_R)}},
        {EditCommand::AlignTop,
         u"align-start-horizontal",
         "editor.arrange.align_top",
         u"Align Top",
         {K(Qt::ALT | Qt::SHIFT | Qt::Key_T)}},
        {EditCommand::AlignMiddle,
         u"align-center-horizontal",
         "editor.arrange.align_middle",
         u"Align Middle",
         {K(Qt::ALT | Qt::SHIFT | Qt::Key_M)}},
        {EditCommand::AlignBottom,
         u"align-end-horizontal",
         "editor.arrange.align_bottom",
         u"Align Bottom",
         {K(Qt::ALT | Qt::SHIFT | Qt::Key_B)}},
        {EditCommand::DistributeHorizontally,
         u"align-horizontal-distribute-center",
         "editor.arrange.distribute_horizontally",
         u"Distribute Horizontally",
         {K(Qt::ALT | Qt::SHIFT | Qt::Key_H)}},
        {EditCommand::DistributeVertically,
         u"align-vertical-distribute-center",
         "editor.arrange.distribute_vertically",
         u"Distribute Vertically",
         {K(Qt::ALT | Qt::SHIFT | Qt::Key_V)}},
        {EditCommand::CentreOnLabel,
         u"crosshair",
         "editor.arrange.center_on_label",
         u"Center on Label",
         {K(Qt::ALT | Qt::SHIFT | Qt::Key_E)}},
        {EditCommand::BringToFront,
         u"bring-to-front",
         "editor.arrange.bring_to_front",
         u"Bring to Front",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)}},
        {EditCommand::BringForward,
         u"arrow-up-from-line",
         "editor.arrange.bring_forward",
         u"Bring Forward",
         {K(Qt::CTRL | Qt::Key_Up)}},
        {EditCommand::SendBackward,
         u"arrow-down-to-line",
         "editor.arrange.send_backward",
         u"Send Backward",
         {K(Qt::CTRL | Qt::Key_Down)}},
        {EditCommand::SendToBack,
         u"send-to-back",
         "editor.arrange.send_to_back",
         u"Send to Back",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)}},
        {EditCommand::Lock, u"lock", "editor.arrange.lock", u"Lock", {K(Qt::CTRL | Qt::Key_L)}},
        {EditCommand::Unlock,
         u"lock-open",
         "editor.arrange.unlock",
         u"Unlock",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_L)}},
    }};
    return rows;
}

// The commands a focused text field runs itself (undo in the field, paste into it).
bool takesTextEditing(EditCommand command)
{
    // eventFilter() skips these commands, so their keys still become shortcuts while a field has
    // the focus, and run() then passes the command to the field. A command run() forwards must be
    // listed here. Delete is absent on purpose: its keys are claimed for the focused widget and
    // arrive there as ordinary key presses.
    switch (command) {
    case EditCommand::Undo:
    case EditCommand::Redo:
    case EditCommand::Cut:
    case EditCommand::Copy:
    case EditCommand::Paste:
    case EditCommand::SelectAll:
        return true;
    default:
        return false;
    }
}

} // namespace

// `pasted` is handed to pictureElement() and also decides whether the history records a Paste or
// an Add step.
void placePictureElement(EditorServices services, QWidget* owner, std::function<PictureOutcome()> prepare,
                         bool pasted)
{
    // The callback runs after this function has returned and its `services` parameter is gone, so
    // it captures the document's address instead. The document has to outlive the pending picture.
    EditorDocument* document = &services.document;
    placePictureLater(
        owner, services.locale, std::move(prepare), [document, pasted](const PlacedPicture& picture) {
            // The design is read when the picture is ready, not when the request was made, so
            // edits done in the meantime are taken into account. The cast keeps the aspect ratio
            // fractional: 300 by 200 pixels gives 1.5, where integer division would give 1.
            const TemplateElement element =
                pictureElement(document->state().design(), pictureDataAddress(picture).toStdString(),
                               double(picture.size.width()) / picture.size.height(), pasted, nowMs());
            addElements(*document, {element}, pasted ? EditStep::Paste : EditStep::Add);
        });
}

// Both this object and its actions become children of `owner`, which deletes them; that is why
// m_owner can be a plain pointer.
EditActions::EditActions(EditorServices services, QWidget* owner)
    : QObject(owner), m_services(services), m_owner(owner)
{
    // The loop has to fill m_actions before the filter is installed and retranslate() is called,
    // since both dereference the entries without a null check.
    for (const CommandRow& row : commandRows()) {
        auto* action = new QAction(owner);
        if (row.icon[0] != 0)
            action->setIcon(uiIcon(QStringView(row.icon)));
        action->setShortcuts(row.keys);
        // The shortcut works while the owner's window is active, even if another widget in that
        // window has the focus. This is what makes the event filter necessary.
        action->setShortcutContext(Qt::WindowShortcut);
        // Copied out of the row so that the lambda holds just the enum value.
        const EditCommand command = row.command;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        // A shortcut is live only while its action belongs to a widget, so the action is added to
        // the owner as well as being its child. Without this the keys would depend on some menu
        // holding the action.
        owner->addAction(action);
        // Indexed by the command and not by the loop position, which is the same index action()
        // uses.
        m_actions[std::size_t(command)] = action;
    }
    EditorDocument* document = &m_services.document;
    // A history change needs the full retranslate() because the Undo and Redo texts name a step.
    // The other three signals affect just the enabled states, so they go straight to refresh().
    connect(document, &EditorDocument::historyChanged, this, &EditActions::retranslate);
    connect(document, &EditorDocument::selectionChanged, this, &EditActions::refresh);
    connect(document, &EditorDocument::templateChanged, this, &EditActions::refresh);
    connect(document, &EditorDocument::sheetChanged, this, &EditActions::refresh);
    // Installed on the application because the override question is sent to whichever widget has
    // the focus, not to the owner.
    qApp->installEventFilter(this);
    // The actions have no text until this call, which also sets the first enabled states through
    // refresh().
    retranslate();
}

// Nothing to undo by hand: destroying a QObject removes it as an event filter and cuts its
// connections, and the actions belong to the owner.
EditActions::~EditActions() = default;

// Sees the events of the whole application, so the cheap type test comes first and the focus is
// looked up only for a ShortcutOverride.
bool EditActions::eventFilter(QObject* watched, QEvent* event)
{
    // Before a key becomes a shortcut Qt asks the focused widget whether it wants the key
    // itself; for a focused key taker the answer is yes for every key of the canvas commands.
    if (event->type() == QEvent::ShortcutOverride && focusedKeyTaker()) {
        // Key and modifiers together, so Shift+Left is compared as one combination and matches
        // NudgeLeftFar, not NudgeLeft.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const CommandRow& row : commandRows()) {
            if (takesTextEditing(row.command))
                continue;
            // Reads the shortcuts from the action itself, so the filter follows the keys actually
            // in force. A command can have several: Delete is matched by both Delete and
            // Backspace.
            for (const QKeySequence& keys : action(row.command)->shortcuts()) {
                if (keys.matches(pressed) == QKeySequence::ExactMatch) {
                    // Accepting tells Qt to deliver the key as a normal key press instead of
                    // firing the shortcut. Returning true stops the event here, so the focused
                    // widget cannot change that answer.
                    event->accept();
                    return true;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// The actions in enum order. The list holds plain pointers; ownership stays with the owner widget.
QList<QAction*> EditActions::all() const
{
    return QList<QAction*>(m_actions.begin(), m_actions.end());
}

// The menu shows the shared actions without owning them, so an enabled state or text set once
// appears wherever the action is shown. Only the submenu made here belongs to `menu`.
void EditActions::fillEditMenu(QMenu* menu) const
{
    const auto add = [&](std::initializer_list<EditCommand> commands) {
        for (const EditCommand c : commands)
            menu->addAction(action(c));
    };
    add({EditCommand::Undo, EditCommand::Redo});
    menu->addSeparator();
    add({EditCommand::Cut, EditCommand::Copy, EditCommand::Paste, EditCommand::Duplicate,
         EditCommand::Delete});
    menu->addSeparator();
    add({EditCommand::SelectAll});
    menu->addSeparator();
    add({EditCommand::NudgeLeft, EditCommand::NudgeRight, EditCommand::NudgeUp, EditCommand::NudgeDown,
         EditCommand::NudgeLeftFar, EditCommand::NudgeRightFar, EditCommand::NudgeUpFar,
         EditCommand::NudgeDownFar});
    menu->addSeparator();
    QMenu* arrange = menu->addMenu(uiText(m_services.locale, "editor.arrange.menu", u"Arrange"));
    arrange->setObjectName(QStringLiteral("arrangeMenu"));
    // Remembered so that retranslate() can renew the title, since a submenu's title is not one of
    // the shared actions. The QPointer turns null when the menu is deleted, which that loop
    // checks. The list is mutable because the fill methods are const.
    m_arrangeMenus.append(arrange);
    fillArrangeMenu(arrange);
}

void EditActions::fillArrangeMenu(QMenu* menu) const
{
    // Unlike the helper in fillEditMenu(), this one closes its group with a separator, so the Lock
    // pair at the end follows one without adding its own.
    const auto add = [&](std::initializer_list<EditCommand> commands) {
        for (const EditCommand c : commands)
            menu->addAction(action(c));
        menu->addSeparator();
    };
    add({EditCommand::RotateRight, EditCommand::RotateLeft, EditCommand::FlipHorizontal,
         EditCommand::FlipVertical});
    add({EditCommand::AlignLeft, EditCommand::AlignCentre, EditCommand::AlignRight, EditCommand::AlignTop,
         EditCommand::AlignMiddle, EditCommand::AlignBottom});
    add({EditCommand::DistributeHorizontally, EditCommand::DistributeVertically, EditCommand::CentreOnLabel});
    add({EditCommand::BringToFront, EditCommand::BringForward, EditCommand::SendBackward,
         EditCommand::SendToBack});
    menu->addAction(action(EditCommand::Lock));
    menu->addAction(action(EditCommand::Unlock));
}

void EditActions::fillContextMenu(QMenu* menu) const
{
    // A shorter choice than the Edit menu, without undo, select all or the nudges. The commands
    // keep working by shortcut.
    for (const EditCommand c : {EditCommand::Cut, EditCommand::Copy, EditCommand::Paste,
                                EditCommand::Duplicate, EditCommand::Delete})
        menu->addAction(action(c));
    menu->addSeparator();
    QMenu* arrange = menu->addMenu(uiText(m_services.locale, "editor.arrange.menu", u"Arrange"));
    arrange->setObjectName(QStringLiteral("arrangeMenu"));
    m_arrangeMenus.append(arrange);
    fillArrangeMenu(arrange);
}

// Each call starts by writing the plain texts from the table again. The suffixes and step names
// below are added to those fresh texts, so repeated calls, one for each history change, do not
// pile them up.
void EditActions::retranslate()
{
    const LocaleController& locale = m_services.locale;
    for (const CommandRow& row : commandRows())
        action(row.command)->setText(uiText(locale, row.key, QStringView(row.english)));
    const QString nearSuffix = QStringLiteral(" (0.5 mm)"), farSuffix = QStringLiteral(" (5 mm)");
    // Relies on the eight nudges standing together in the enum, the near four first. With i = 5
    // the index is NudgeLeft + 5, which is NudgeRightFar, and since 5 is not below 4 it gets the 5
    // mm suffix. Reordering or inserting enum values there would label the wrong actions.
    for (std::size_t i = 0; i < 8; ++i) {
        QAction* nudge = m_actions[std::size_t(EditCommand::NudgeLeft) + i];
        nudge->setText(nudge->text() + (i < 4 ? nearSuffix : farSuffix));
    }
    // "Undo Move": the step the history would take back.
    const EditorState& state = m_services.document.state();
    const auto named = [&](QAction* a, std::optional<EditStep> step, std::string_view key,
                           std::u16string_view english) {
        // With no step to name, the plain "Undo" or "Redo" written above stays.
        if (!step)
            return;
        const EditStepText name = editStepText(*step);
        // The step's name is translated on its own and then put in place of `step` in the
        // translated pattern, so each language decides where the name stands.
        a->setText(
            formatMessage(uiText(locale, key, QStringView(english)), locale.locale(),
                          {{QStringLiteral("step"), uiText(locale, name.key, QStringView(name.english))}}));
    };
    named(action(EditCommand::Undo), state.undoStep(), kUndoStepKey, kUndoStepEnglish);
    named(action(EditCommand::Redo), state.redoStep(), kRedoStepKey, kRedoStepEnglish);
    for (const QPointer<QMenu>& menu : m_arrangeMenus)
        if (menu)
            menu->setTitle(uiText(locale, "editor.arrange.menu", u"Arrange"));
    // Set explicitly because QAction otherwise derives the tooltip from its text, which here
    // changes with the history.
    action(EditCommand::Undo)->setToolTip(uiText(locale, "editor.toolbar.undo", u"Undo (Ctrl+Z)"));
    action(EditCommand::Redo)->setToolTip(uiText(locale, "editor.toolbar.redo", u"Redo (Ctrl+Y)"));
    // Ends here so that a history change, which is connected to this method alone, also updates
    // what can be undone and redone.
    refresh();
}

// Works out the selection facts once and applies them to groups of actions. A disabled action also
// ignores its shortcut, so these states govern the keys as well as the menus. Paste and Select All
// are not set here and stay enabled; paste() looks at the clipboard when it runs.
void EditActions::refresh()
{
    const EditorState& state = m_services.document.state();
    const SelectionFacts facts = selectionFacts(state);
    const auto enable = [&](std::initializer_list<EditCommand> commands, bool on) {
        for (const EditCommand c : commands)
            action(c)->setEnabled(on);
    };
    enable({EditCommand::Undo}, state.canUndo());
    enable({EditCommand::Redo}, state.canRedo());
    enable({EditCommand::Copy, EditCommand::Duplicate}, facts.any());
    // Removing elements goes by the same test as moving them, whereas copying needs no more than
    // facts.any().
    enable({EditCommand::Cut, EditCommand::Delete}, facts.canMove());
    enable({EditCommand::NudgeLeft, EditCommand::NudgeRight, EditCommand::NudgeUp, EditCommand::NudgeDown,
            EditCommand::NudgeLeftFar, EditCommand::NudgeRightFar, EditCommand::NudgeUpFar,
            EditCommand::NudgeDownFar, EditCommand::RotateRight, EditCommand::RotateLeft,
            EditCommand::AlignLeft, EditCommand::AlignCentre, EditCommand::AlignRight, EditCommand::AlignTop,
            EditCommand::AlignMiddle, EditCommand::AlignBottom, EditCommand::CentreOnLabel,
            EditCommand::Lock},
           facts.canMove());
    // Flipping has its own count: one flippable element in the selection is enough to enable both
    // flips.
    enable({EditCommand::FlipHorizontal, EditCommand::FlipVertical}, facts.flippable > 0);
    enable({EditCommand::DistributeHorizontally, EditCommand::DistributeVertically}, facts.canDistribute());
    enable({EditCommand::BringToFront, EditCommand::BringForward, EditCommand::SendBackward,
            EditCommand::SendToBack},
           facts.any());
    enable({EditCommand::Unlock}, facts.locked > 0);
}

// Works in two stages. The first switch handles the commands a text input may take over and
// returns from each of them; the second changes the design and is reached by the rest.
void EditActions::run(EditCommand command)
{
    EditorDocument& document = m_services.document;
    switch (command) {
    case EditCommand::Undo:
        // The document's history is touched only if no text input took the command. canUndo() is
        // asked again here, so the call does not rest on the action's enabled state being up to
        // date.
        if (!forwardToTextInput("undo") && document.state().canUndo())
            document.undo();
        return;
    case EditCommand::Redo:
        if (!forwardToTextInput("redo") && document.state().canRedo())
            document.redo();
        return;
    case EditCommand::Copy:
    case EditCommand::Cut: {
        const bool cut = command == EditCommand::Cut;
        if (forwardToTextInput(cut ? "cut" : "copy"))
            return;
        // Both branches yield the elements as text; cutting changes the document too, which is why
        // it gets the document and copying just its state.
        const std::string text = cut ? cutSelection(document) : selectionClipboardText(document.state());
        // Leaves the clipboard's present contents alone when there is nothing to put there.
        if (text.empty())
            return;
        auto* data = new QMimeData;
        // Only the editor's own format is set, with no plain text beside it. paste() looks for
        // this same type first, so the two must agree.
        data->setData(QString::fromLatin1(kElementMimeType), QByteArray::fromStdString(text));
        // The clipboard takes ownership of `data`, so it must not be deleted here.
        QApplication::clipboard()->setMimeData(data);
        return;
    }
    case EditCommand::Paste:
        if (!forwardToTextInput("paste"))
            paste();
        return;
    case EditCommand::SelectAll:
        if (!forwardToTextInput("selectAll"))
            selectAllElements(document);
        return;
    default:
        break;
    }
    // Their keys never reach here from a field, a list or a select (eventFilter); from a menu
    // they act whatever has the focus.
    switch (command) {
    case EditCommand::Duplicate:
        // The time is passed in, as it is for pasted elements.
        duplicateSelection(document, nowMs());
        break;
    case EditCommand::Delete:
        deleteSelection(document);
        break;
    case EditCommand::NudgeLeft:
        // The two numbers are the direction, x to the right and y downwards, so Up passes -1 for
        // y. The last argument selects the far step that the menu text gives as 5 mm instead of
        // 0.5 mm.
        nudgeSelection(document, -1, 0, false);
        break;
    case EditCommand::NudgeRight:
        nudgeSelection(document, 1, 0, false);
        break;
    case EditCommand::NudgeUp:
        nudgeSelection(document, 0, -1, false);
        break;
    case EditCommand::NudgeDown:
        nudgeSelection(document, 0, 1, false);
        break;
    case EditCommand::NudgeLeftFar:
        nudgeSelection(document, -1, 0, true);
        break;
    case EditCommand::NudgeRightFar:
        nudgeSelection(document, 1, 0, true);
        break;
    case EditCommand::NudgeUpFar:
        nudgeSelection(document, 0, -1, true);
        break;
    case EditCommand::NudgeDownFar:
        nudgeSelection(document, 0, 1, true);
        break;
    case EditCommand::RotateRight:
        // Positive degrees turn to the right, negative to the left.
        rotateSelection(document, 90);
        break;
    case EditCommand::RotateLeft:
        rotateSelection(document, -90);
        break;
    case EditCommand::FlipHorizontal:
        flipSelection(document, FlipAxis::Horizontal);
        break;
    case EditCommand::FlipVertical:
        flipSelection(document, FlipAxis::Vertical);
        break;
    case EditCommand::AlignLeft:
        alignSelection(document, Alignment::Left);
        break;
    case EditCommand::AlignCentre:
        alignSelection(document, Alignment::Centre);
        break;
    case EditCommand::AlignRight:
        alignSelection(document, Alignment::Right);
        break;
    case EditCommand::AlignTop:
        alignSelection(document, Alignment::Top);
        break;
    case EditCommand::AlignMiddle:
        alignSelection(document, Alignment::Middle);
        break;
    case EditCommand::AlignBottom:
        alignSelection(document, Alignment::Bottom);
        break;
    case EditCommand::DistributeHorizontally:
        distributeSelection(document, Axis::Horizontal);
        break;
    case EditCommand::DistributeVertically:
        distributeSelection(document, Axis::Vertical);
        break;
    case EditCommand::CentreOnLabel:
        centreSelectionOnLabel(document);
        break;
    case EditCommand::BringToFront:
        // The four stacking commands share one function and differ in the StackMove alone.
        reorderSelection(document, StackMove::ToFront);
        break;
    case EditCommand::BringForward:
        reorderSelection(document, StackMove::Forward);
        break;
    case EditCommand::SendBackward:
        reorderSelection(document, StackMove::Backward);
        break;
    case EditCommand::SendToBack:
        reorderSelection(document, StackMove::ToBack);
        break;
    case EditCommand::Lock:
        lockSelection(document, true);
        break;
    case EditCommand::Unlock:
        lockSelection(document, false);
        break;
    // Reached by no command listed in the first switch, since those have returned. A new command
    // without a case ends here and does nothing.
    default:
        break;
    }
}

// Tries the clipboard's contents from the richest to the plainest: the editor's own elements, then
// a picture, then text. The first kind found settles it, so a picture that comes with text is
// pasted as a picture.
void EditActions::paste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    EditorDocument& document = m_services.document;
    const QString elementType = QString::fromLatin1(kElementMimeType);
    if (data->hasFormat(elementType)) {
        // Returns whatever comes of it: elements that cannot be pasted do not fall through to the
        // picture or text branches.
        pasteElements(document, data->data(elementType).toStdString(), nowMs());
        return;
    }
    // Takes the first format whose name contains "image", in the order the clipboard offers them,
    // and returns within that round. Later image formats are not tried.
    for (const QString& format : data->formats()) {
        if (!format.contains(QLatin1String("image")))
            continue;
        const QByteArray bytes = data->data(format);
        if (!bytes.isEmpty()) {
            // The bytes are captured by value because `prepare` runs later on a worker thread,
            // when the clipboard may hold something else.
            placePictureElement(
                m_services, m_owner, [bytes, format] { return placedPicture(bytes, format); }, true);
            return;
        }
        // Platform clipboards may hand pictures over as an image object only.
        placePictureElement(
            m_services, m_owner,
            [image = qvariant_cast<QImage>(data->imageData())] { return placedPicture(image); }, true);
        return;
    }
    if (!data->hasText())
        return;
    // The text is cut to its limit before an element is made from it, so the design receives the
    // bounded text.
    const BoundedText text = boundPastedText(data->text());
    // If no element comes back, nothing is added and no notice appears. The notice about
    // shortening follows the adding, so it speaks of text that is really on the label.
    if (const auto element = pastedTextElement(document.state().design(), text.text.toStdString(), nowMs())) {
        addElements(document, {*element}, EditStep::Paste);
        if (text.shortened())
            showLimitNotice(m_owner, ToastKind::Info, shortenedTextNotice(text), m_services.locale);
    }
}

} // namespace tagsmith::ui
