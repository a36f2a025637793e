/*
 * Runs the editing commands: each editing one reads the selected ids and the design from the
 * document, has an element_edits function build the next design, and gives it to
 * EditorDocument::editDesign with the name of the undo step. Nothing is changed in place, so the
 * document decides what to record and which signals to send. Commands that add or remove elements
 * set the selection after the edit, while those that only rearrange leave it alone. Clipboard text
 * and selectionFacts are read from the state without changing it.
 */
#include "editor/design_commands.h"

#include "editor/canvas_geometry.h"
#include "render/element_geometry.h"

namespace tagsmith {

namespace {

// Reads the ids afresh on each call, so a command that needs the selection as it was before its
// edit must take it first, as deleteSelection does.
ElementIds selection(const EditorDocument& document)
{
    return selectedElementsIn(document.state());
}

} // namespace

QSizeF editableFaceSize(const EditorState& state)
{
    // The face depends on the paper as well as the design, so nudging, aligning, distributing and
    // centring ask for it at the time of the command instead of keeping a size.
    const FaceRect face = editableFace(state.design(), state.sheetLayout().paper);
    return QSizeF(face.width, face.height);
}

EditStep alignmentStep(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Left:
        return EditStep::AlignLeft;
    case Alignment::Centre:
        return EditStep::AlignCentre;
    case Alignment::Right:
        return EditStep::AlignRight;
    case Alignment::Top:
        return EditStep::AlignTop;
    case Alignment::Middle:
        return EditStep::AlignMiddle;
    case Alignment::Bottom:
        return EditStep::AlignBottom;
    }
    // A value that no case names gets the general step. With no default label, a compiler can
    // still warn when a new enumerator is not handled above.
    return EditStep::Change;
}

EditStep stackStep(StackMove move)
{
    switch (move) {
    case StackMove::ToFront:
        return EditStep::BringToFront;
    case StackMove::Forward:
        return EditStep::BringForward;
    case StackMove::Backward:
        return EditStep::SendBackward;
    case StackMove::ToBack:
        return EditStep::SendToBack;
    }
    return EditStep::Change;
}

void addElements(EditorDocument& document, const std::vector<TemplateElement>& elements, EditStep step)
{
    // Returning here keeps the current selection; going on would replace it with an empty one.
    if (elements.empty())
        return;
    document.editDesign(withElementsAdded(document.state().design(), elements), step);
    // The ids come from the elements passed in, so these must already carry the ids they are to
    // have in the design.
    ElementIds ids;
    for (const TemplateElement& element : elements)
        ids.push_back(element.id());
    document.setSelectedElementIds(ids);
}

void deleteSelection(EditorDocument& document)
{
    const ElementIds ids = selection(document);
    if (ids.empty())
        return;
    const Template next = withoutElements(document.state().design(), ids);
    document.editDesign(next, EditStep::Delete);
    // Locked elements stay, and stay selected.
    ElementIds kept;
    // Looks each old id up in the next design: with A, B and a locked C selected, only C is found
    // and stays selected.
    for (const std::string& id : ids)
        if (elementIndex(next, id))
            kept.push_back(id);
    document.setSelectedElementIds(kept);
}

void duplicateSelection(EditorDocument& document, qint64 nowMs)
{
    const ElementIds ids = selection(document);
    if (ids.empty())
        return;
    // The new design and the ids of the copies come from one call, so the selection set below
    // names the copies and not the originals.
    const AddedElements copies = duplicatedElements(document.state().design(), ids, nowMs);
    document.editDesign(copies.design, EditStep::Duplicate);
    document.setSelectedElementIds(copies.ids);
}

void nudgeSelection(EditorDocument& document, int stepX, int stepY, bool large)
{
    const QSizeF face = editableFaceSize(document.state());
    // The face size is passed because elements are placed in fractions of it: on a face 50 mm
    // wide, 0.5 mm is 0.01 of the width.
    const Offset offset = nudgeOffset(stepX, stepY, large, face.width(), face.height());
    document.editDesign(movedElements(document.state().design(), selection(document), offset.dx, offset.dy),
                        EditStep::Move);
}

void rotateSelection(EditorDocument& document, double degrees)
{
    document.editDesign(rotatedElements(document.state().design(), selection(document), degrees),
                        EditStep::Rotate);
}

void flipSelection(EditorDocument& document, FlipAxis axis)
{
    document.editDesign(flippedElements(document.state().design(), selection(document), axis),
                        axis == FlipAxis::Horizontal ? EditStep::FlipHorizontal : EditStep::FlipVertical);
}

void alignSelection(EditorDocument& document, Alignment alignment)
{
    // This serves only to build the arguments. editDesign replaces the document's state, so do not
    // rely on it for the old design after that call.
    const EditorState& state = document.state();
    document.editDesign(
        alignedElements(state.design(), selection(document), alignment, editableFaceSize(state)),
        alignmentStep(alignment));
}

void distributeSelection(EditorDocument& document, Axis axis)
{
    const EditorState& state = document.state();
    document.editDesign(
        distributedElements(state.design(), selection(document), axis, editableFaceSize(state)),
        axis == Axis::Horizontal ? EditStep::DistributeHorizontally : EditStep::DistributeVertically);
}

void centreSelectionOnLabel(EditorDocument& document)
{
    const EditorState& state = document.state();
    document.editDesign(centredOnFace(state.design(), selection(document), editableFaceSize(state)),
                        EditStep::CentreOnLabel);
}

void reorderSelection(EditorDocument& document, StackMove move)
{
    document.editDesign(reorderedElements(document.state().design(), selection(document), move),
                        stackStep(move));
}

void lockSelection(EditorDocument& document, bool locked)
{
    document.editDesign(withLock(document.state().design(), selection(document), locked),
                        locked ? EditStep::Lock : EditStep::Unlock);
}

void setSelectionLineOrientation(EditorDocument& document, const std::string& orientation)
{
    document.editDesign(withLineOrientation(document.state().design(), selection(document), orientation),
                        EditStep::LineDirection);
}

void selectAllElements(EditorDocument& document)
{
    document.setSelectedElementIds(elementIdsOf(document.state().design()));
}

std::string selectionClipboardText(const EditorState& state)
{
    return elementsClipboardText(state.design(), selectedElementsIn(state));
}

std::string cutSelection(EditorDocument& document)
{
    const ElementIds ids = selection(document);
    // The text has to be made before the deletion, while the elements are still in the design.
    std::string text = elementsClipboardText(document.state().design(), ids);
    // With no text the cut ends here: nothing is deleted, no step is recorded and the selection
    // stays.
    if (text.empty())
        return text;
    const Template next = withoutElements(document.state().design(), ids);
    document.editDesign(next, EditStep::Cut);
    ElementIds kept;
    for (const std::string& id : ids)
        if (elementIndex(next, id))
            kept.push_back(id);
    document.setSelectedElementIds(kept);
    return text;
}

bool pasteElements(EditorDocument& document, const std::string& text, qint64 nowMs)
{
    const auto pasted = tagsmith::pastedElements(document.state().design(), text, nowMs);
    // A text without a result leaves the design, the selection and the history untouched.
    if (!pasted)
        return false;
    document.editDesign(pasted->design, EditStep::Paste);
    document.setSelectedElementIds(pasted->ids);
    return true;
}

SelectionFacts selectionFacts(const EditorState& state)
{
    SelectionFacts facts;
    const std::vector<TemplateElement> chosen = elementsOf(state.design(), selectedElementsIn(state));
    facts.count = int(chosen.size());
    for (const TemplateElement& element : chosen) {
        // A locked element is counted here and skipped for the rest, so count is always locked
        // plus movable. Of four selected with one locked, three are movable and canDistribute()
        // holds; with two locked it does not.
        if (element.locked()) {
            ++facts.locked;
            continue;
        }
        ++facts.movable;
        if (canFlip(element))
            ++facts.flippable;
    }
    // The size test comes first so that front() is not called on an empty list. A locked line
    // counts too, since the lock is not looked at.
    facts.singleLine = chosen.size() == 1 && isLineShape(chosen.front());
    return facts;
}

} // namespace tagsmith
