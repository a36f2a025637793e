#pragma once

#include "editor/editor_document.h"
#include "editor/element_edits.h"

#include <QSizeF>
#include <QtGlobal>

#include <string>
#include <vector>

namespace tagsmith {

// The editing commands of the canvas, the Edit menu, the right-click menu and the keyboard:
// each works on the selected elements through element_edits, is one named undo step (none
// when it changes nothing), and leaves the selection on what it made.

// The size in millimetres of the face the elements' fractions refer to (half a tent card).
QSizeF editableFaceSize(const EditorState& state);

// Appends the elements as one step and selects them.
void addElements(EditorDocument& document, const std::vector<TemplateElement>& elements,
                 EditStep step = EditStep::Add);

void deleteSelection(EditorDocument& document);
void duplicateSelection(EditorDocument& document, qint64 nowMs);
// One arrow key press: 0.5 mm, or 5 mm with Shift, per step (stepX, stepY in -1, 0, 1).
void nudgeSelection(EditorDocument& document, int stepX, int stepY, bool large);
// Turned by `degrees` clockwise (Ctrl+R 90, Ctrl+Shift+R -90), each about its centre.
void rotateSelection(EditorDocument& document, double degrees);
void flipSelection(EditorDocument& document, FlipAxis axis);
void alignSelection(EditorDocument& document, Alignment alignment);
void distributeSelection(EditorDocument& document, Axis axis);
void centreSelectionOnLabel(EditorDocument& document);
void reorderSelection(EditorDocument& document, StackMove move);
void lockSelection(EditorDocument& document, bool locked);
void setSelectionLineOrientation(EditorDocument& document, const std::string& orientation);
void selectAllElements(EditorDocument& document);

// The selection as clipboard text (empty for no selection); Cut also deletes it as one step.
std::string selectionClipboardText(const EditorState& state);
std::string cutSelection(EditorDocument& document);
// Elements from clipboard text added as one step and selected; false when the text holds none.
bool pasteElements(EditorDocument& document, const std::string& text, qint64 nowMs);

// What the commands can do with the selection now; menus enable their entries by it.
struct SelectionFacts {
    int count = 0;           // selected elements the design has
    int movable = 0;         // of them not locked
    int locked = 0;          // of them locked
    int flippable = 0;       // movable pictures and shapes
    bool singleLine = false; // exactly one element, a line shape

    bool any() const { return count > 0; }
    bool canMove() const { return movable > 0; }
    bool canDistribute() const { return movable >= 3; }
};
SelectionFacts selectionFacts(const EditorState& state);

// The undo step names of the arranging commands.
EditStep alignmentStep(Alignment alignment);
EditStep stackStep(StackMove move);

} // namespace tagsmith
