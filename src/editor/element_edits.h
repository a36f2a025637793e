#pragma once

#include "core/document_model.h"

#include <QSizeF>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tagsmith {

// The one way to edit a design's elements: free functions that take a design and the ids of
// the elements to change and return the new design. The canvas, the menus, the right-click
// menu, the quick-edit dialog and the sidebar all call them; a function changes every element
// whose id is listed (ids the design lacks are skipped) and leaves the rest as they were.
// Positions and sizes stay fractions of the face, whose size in millimetres is given where
// the turn of an element matters. A locked element keeps its place, size and turn and is not
// deleted; its content and style stay editable.

using ElementIds = std::vector<std::string>;

std::optional<std::size_t> elementIndex(const Template& design, const std::string& id);
// The design's elements of `ids`, in the design's order.
std::vector<TemplateElement> elementsOf(const Template& design, const ElementIds& ids);
// Every element's id, in the design's order.
ElementIds elementIdsOf(const Template& design);

// An element id made of the type and the time in milliseconds, moved on by a millisecond
// while another element of the design already has it (two pastes in one millisecond).
std::string newElementId(const Template& design, const std::string& type, qint64 nowMs);

// The value the elements share, or none when they differ (or there are none): what a panel
// shows for a selection.
template <typename Get>
auto sharedValue(const std::vector<TemplateElement>& elements, Get get)
    -> std::optional<decltype(get(elements[0]))>
{
    if (elements.empty())
        return std::nullopt;
    auto first = get(elements.front());
    for (std::size_t i = 1; i < elements.size(); ++i)
        if (!(get(elements[i]) == first))
            return std::nullopt;
    return first;
}

// ---- Geometry ------------------------------------------------------------------------------

// A box in fractions of the face.
struct FaceBox {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    friend bool operator==(const FaceBox&, const FaceBox&) = default;
};

// The upright bounds of the turned element, as fractions of a face of `face` millimetres.
FaceBox elementBounds(const TemplateElement& element, QSizeF face);
// The bounds of all of them together; none for no elements.
std::optional<FaceBox> boundsOf(const std::vector<TemplateElement>& elements, QSizeF face);

// Moved by (dx, dy) fractions of the face.
Template movedElements(const Template& design, const ElementIds& ids, double dx, double dy);
// The element's box before its turn (top-left corner and size, fractions).
Template withElementBox(const Template& design, const std::string& id, const FaceBox& box);

enum class BoxField { X, Y, Width, Height };
// One field of the box set for every element. With `keepAspect` a new width or height scales
// the other side by the same factor (pictures and 2D codes keep their proportions).
Template withBoxField(const Template& design, const ElementIds& ids, BoxField field, double fraction,
                      bool keepAspect = false);

// Pictures and 2D codes keep their proportions when one side is typed, unless the user
// unlinked them (`aspectLocked` false); other kinds only when linked.
bool keepsAspect(const TemplateElement& element);
Template withAspectLock(const Template& design, const ElementIds& ids, bool locked);

// Turned by `degrees` (clockwise) about each element's own centre, or turned to `degrees`.
Template rotatedElements(const Template& design, const ElementIds& ids, double degrees);
Template withRotation(const Template& design, const ElementIds& ids, double degrees);

enum class FlipAxis { Horizontal, Vertical };
// Pictures and shapes mirrored inside their box; other kinds stay as they are.
Template flippedElements(const Template& design, const ElementIds& ids, FlipAxis axis);

enum class Alignment { Left, Centre, Right, Top, Middle, Bottom };
// The elements' bounds lined up on the selection's bounds, or on the face when one element is
// given. Locked elements stay but count for the selection's bounds.
Template alignedElements(const Template& design, const ElementIds& ids, Alignment alignment, QSizeF face);

enum class Axis { Horizontal, Vertical };
// Three or more movable elements spread between the first and the last along the axis (by
// the order of their centres) with equal gaps between their bounds. Locked elements take no
// part. Fewer than three: the design as it is.
Template distributedElements(const Template& design, const ElementIds& ids, Axis axis, QSizeF face);

// The movable elements moved together so that their bounds are centred on the face.
Template centredOnFace(const Template& design, const ElementIds& ids, QSizeF face);

enum class StackMove { ToFront, Forward, Backward, ToBack };
// The elements' place in the drawing order (the last is drawn on top). The selected ones keep
// their order among themselves; Forward and Backward pass one unselected element each.
Template reorderedElements(const Template& design, const ElementIds& ids, StackMove move);

Template withLock(const Template& design, const ElementIds& ids, bool locked);

// Codes marked unique: the check before printing warns when two labels of a run show the same
// value (`unique` true; absent when not).
Template withUniqueValues(const Template& design, const ElementIds& ids, bool unique);

// ---- Style and content ---------------------------------------------------------------------

enum class StyleField {
    Color,
    BackgroundColor,
    FontSize,
    FontWeight,
    FontStyle,
    FontFamily,
    TextDecoration,
    TextAlign,
    VerticalAlign,
    BorderWidth,
    BorderColor,
    BorderRadius,
    StrokeDash,
    Opacity,
    ObjectFit,
    ShowText,
    QrErrorCorrection,
    Fit,         // "none" or "shrink"
    MinFontSize, // points
    MaxLines,    // 0: as many as the box holds
    Overflow,    // "clip" or "ellipsis"
    FitGroup,    // a name; empty: in no group
};
using StyleValue = std::variant<std::string, double, bool>;
// The field's name in the element's `style` record.
std::string_view styleKey(StyleField field);

Template withStyle(const Template& design, const ElementIds& ids, StyleField field, const StyleValue& value);

// The fit groups the design's texts name, in the order they first appear: what a text can join.
std::vector<std::string> fitGroupNames(const Template& design);

// The four text style toggles, in their order.
enum class TextStyleToggle { Bold, Italic, Underline, LineThrough };
bool textStyleActive(const ElementStyle& style, TextStyleToggle toggle);
// Pressing a toggle: on for all unless all have it on, then off for all (underline and
// line-through exclude each other).
Template withTextStyleToggled(const Template& design, const ElementIds& ids, TextStyleToggle toggle);

// "Connected to column:": a column binds the elements (static text goes, and a picture's
// address); none means "Fixed content" (the binding goes, the static text stays or becomes the
// type's default).
Template withBinding(const Template& design, const ElementIds& ids, const std::optional<std::string>& column);
// The binding goes and the text stays as it is, empty or not: the quick-edit dialog's static
// tab, which puts the cursor in the text box to type it.
Template withoutBinding(const Template& design, const ElementIds& ids);
// Typed content: the text (the binding goes), or a picture's address (binding and text go).
Template withStaticText(const Template& design, const ElementIds& ids, const std::string& text);
Template withPictureAddress(const Template& design, const ElementIds& ids, const std::string& address);
// A new picture for an image element ("Upload"): its opacity and fit stay as they show.
Template withReplacedPicture(const Template& design, const std::string& id, const std::string& address);

// "Display as": the elements turned into `type`. The binding is kept; the format resolves for
// the new type from the old one; codes get a background, centred text and `showText`
// (barcodes only).
Template withDisplayType(const Template& design, const ElementIds& ids, const std::string& type);
Template withBarcodeFormat(const Template& design, const ElementIds& ids, const std::string& format);
Template withShapeKind(const Template& design, const ElementIds& ids, const std::string& kind);
// Lines given the other orientation swap their width and height; choosing the current one
// changes nothing.
Template withLineOrientation(const Template& design, const ElementIds& ids, const std::string& orientation);
bool isLineShape(const TemplateElement& element);

// ---- The label -------------------------------------------------------------------------------

// The largest label side the editor accepts, in millimetres (the toolbar's size editor and the
// sidebar alike), and the smallest the sidebar's fields step down to.
inline constexpr double kMaxLabelMm = 1000;
inline constexpr double kMinLabelMm = 1;

// The label at a new size. With `scaleContent` font sizes follow the label (by the smaller of
// the two factors, so that texts still fit); elements keep their fractions either way.
Template withLabelSize(const Template& design, double widthMm, double heightMm, bool scaleContent = false);

enum class BackgroundField { Color, BorderColor, BorderWidth, BorderRadius };
// One background field changed, starting from a white background when the design has none.
Template withBackground(const Template& design, BackgroundField field, const StyleValue& value);

// ---- Adding and removing -------------------------------------------------------------------

Template withElementsAdded(const Template& design, const std::vector<TemplateElement>& elements);
// Locked elements stay.
Template withoutElements(const Template& design, const ElementIds& ids);

struct AddedElements {
    Template design;
    ElementIds ids; // what was added, in the design's order
};
// Copies with new ids, 0.02 to the right and down (not kept on the label), unlocked, appended
// above everything in their order.
AddedElements duplicatedElements(const Template& design, const ElementIds& ids, qint64 nowMs);

// The elements as clipboard text, and back: copied elements pasted as new ones (new ids, and
// moved by 0.02 while an original is still on the design). None for text that is not one
// element, or a list of elements, of known types with numeric x, y, w and h.
std::string elementsClipboardText(const Template& design, const ElementIds& ids);
std::optional<AddedElements> pastedElements(const Template& design, const std::string& text, qint64 nowMs);

} // namespace tagsmith
