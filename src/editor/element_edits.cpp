/*
 * Each edit here builds a new JSON list of elements and hands it to `merged`, or returns the
 * design it was given when nothing changed. Most edits pass a small function to editEach or
 * editMovable, which run it on a copy of each listed element's JSON; reordering, adding and
 * removing build the list themselves. Alignment, distribution and centring first measure upright
 * bounds, then write only a shift into `x` and `y`. Duplicating and pasting take fresh ids from
 * one IdMaker per call and end in withElementsAdded.
 */
#include "editor/element_edits.h"

#include "editor/element_edit_support.h"
#include "render/element_geometry.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tagsmith {

using detail::editEach;
using detail::editMovable;
using detail::listed;
using detail::setNumber;

namespace {

// Brings an angle into 0 up to but not including 360, at three decimals. fmod keeps the sign, so
// -90 stays -90 and then becomes 270. The last check is needed because rounding can reach the top
// again: 359.9996 rounds to 360 and is returned as 0.
double normalizedDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    double turned = std::fmod(degrees, 360.0);
    if (turned < 0)
        turned += 360;
    turned = std::round(turned * 1000) / 1000;
    return turned >= 360 ? 0 : turned;
}

void setRotation(Json& element, double degrees)
{
    // Normalised before the comparison, so that 360, -360 or 0.0002 count as upright too and leave
    // no field behind.
    const double turned = normalizedDegrees(degrees);
    // An element turned back upright is as it was before it was ever turned.
    if (turned == 0)
        element.erase("rotation");
    else
        setNumber(element, "rotation", turned);
}

// Stands in for a face with an empty or negative side, which elementBounds would otherwise divide
// by.
QSizeF usableFace(QSizeF face)
{
    return face.width() > 0 && face.height() > 0 ? face : QSizeF(1, 1);
}

const std::set<std::string>& knownTypes()
{
    static const std::set<std::string> types{"text", "barcode", "qrcode", "image", "shape"};
    return types;
}

// Ids for new elements, unique in the design and among those made before them.
class IdMaker {
public:
    // The design's ids are gathered once, so an IdMaker knows nothing of elements added to a
    // design after it was built.
    IdMaker(const Template& design, qint64 nowMs) : m_nowMs(nowMs)
    {
        for (const TemplateElement& element : design.elements())
            m_taken.insert(element.id());
    }
    std::string next(const std::string& type)
    {
        // The search starts from the same time on each call, and the insert both tests and claims
        // an id. With the time 1000, two texts get text-1000 and text-1001, while a shape after
        // them still gets shape-1000.
        for (qint64 ms = m_nowMs;; ++ms) {
            std::string id = type + "-" + std::to_string(ms);
            if (m_taken.insert(id).second)
                return id;
        }
    }

private:
    qint64 m_nowMs;
    std::set<std::string> m_taken;
};

// Checks one pasted value and returns it whole, extra fields included. Its old `id` and `locked`
// are still in it; pastedElements deals with both.
std::optional<Json> clipboardElement(const Json& parsed)
{
    if (!parsed.is_object())
        return std::nullopt;
    const auto type = optText(parsed, "type");
    if (!type || !knownTypes().count(*type))
        return std::nullopt;
    for (const char* key : {"x", "y", "w", "h"}) {
        const auto value = optNumber(parsed, key);
        if (!value || !std::isfinite(*value))
            return std::nullopt;
    }
    // A missing style is fine, but one that is not an object refuses the element. `contains` has
    // to come first, as reading an absent key of a const Json is not allowed.
    if (parsed.contains("style") && !parsed["style"].is_object())
        return std::nullopt;
    return parsed;
}

} // namespace

std::optional<std::size_t> elementIndex(const Template& design, const std::string& id)
{
    const auto& elements = design.elements();
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].id() == id)
            return i;
    return std::nullopt;
}

std::vector<TemplateElement> elementsOf(const Template& design, const ElementIds& ids)
{
    // Walking the design rather than `ids` gives the design's order and yields an element once
    // even when its id is listed twice.
    std::vector<TemplateElement> out;
    for (const TemplateElement& element : design.elements())
        if (listed(ids, element.id()))
            out.push_back(element);
    return out;
}

ElementIds elementIdsOf(const Template& design)
{
    ElementIds ids;
    for (const TemplateElement& element : design.elements())
        ids.push_back(element.id());
    return ids;
}

std::string newElementId(const Template& design, const std::string& type, qint64 nowMs)
{
    return IdMaker(design, nowMs).next(type);
}

FaceBox elementBounds(const TemplateElement& element, QSizeF face)
{
    // Without a turn no millimetres are needed. The minimum and the absolute value put a box with
    // a negative side the right way round: x 0.5 with w -0.2 becomes x 0.3 with w 0.2.
    if (element.rotation() == 0)
        return FaceBox{std::min(element.x(), element.x() + element.w()),
                       std::min(element.y(), element.y() + element.h()), std::abs(element.w()),
                       std::abs(element.h())};
    // A turn has to be worked out in millimetres, because on a face that is not square the same
    // fraction is a different length across and down. The result is then divided back into
    // fractions.
    const QSizeF size = usableFace(face);
    const QRectF mm = elementBoundsMm(element, size);
    return FaceBox{mm.x() / size.width(), mm.y() / size.height(), mm.width() / size.width(),
                   mm.height() / size.height()};
}

std::optional<FaceBox> boundsOf(const std::vector<TemplateElement>& elements, QSizeF face)
{
    if (elements.empty())
        return std::nullopt;
    FaceBox all = elementBounds(elements.front(), face);
    for (std::size_t i = 1; i < elements.size(); ++i) {
        const FaceBox b = elementBounds(elements[i], face);
        // Both far edges are taken before x and y move, since right() and bottom() are derived
        // from them. Joining 0.2 to 0.5 with 0.1 to 0.3 gives right 0.5, x 0.1 and w 0.4; with x
        // moved first, right() would already have dropped to 0.4.
        const double right = std::max(all.right(), b.right());
        const double bottom = std::max(all.bottom(), b.bottom());
        all.x = std::min(all.x, b.x);
        all.y = std::min(all.y, b.y);
        all.w = right - all.x;
        all.h = bottom - all.y;
    }
    return all;
}

Template movedElements(const Template& design, const ElementIds& ids, double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return design;
    return editMovable(design, ids, [&](Json& element) {
        const TemplateElement e{element};
        setNumber(element, "x", e.x() + dx);
        setNumber(element, "y", e.y() + dy);
    });
}

Template withElementBox(const Template& design, const std::string& id, const FaceBox& box)
{
    return editMovable(design, {id}, [&](Json& element) {
        setNumber(element, "x", box.x);
        setNumber(element, "y", box.y);
        setNumber(element, "w", box.w);
        setNumber(element, "h", box.h);
    });
}

Template withBoxField(const Template& design, const ElementIds& ids, BoxField field, double fraction,
                      bool keepAspect)
{
    if (!std::isfinite(fraction))
        return design;
    return editMovable(design, ids, [&](Json& element) {
        const TemplateElement e{element};
        switch (field) {
        case BoxField::X:
            setNumber(element, "x", fraction);
            break;
        case BoxField::Y:
            setNumber(element, "y", fraction);
            break;
        case BoxField::Width:
            // The other side is scaled by new over old: w 0.4 and h 0.2 with a new width of 0.6
            // give h 0.3. An old width of zero or less has no usable factor, so then only the
            // width is written.
            if (keepAspect && e.w() > 0)
                setNumber(element, "h", e.h() * fraction / e.w());
            setNumber(element, "w", fraction);
            break;
        case BoxField::Height:
            if (keepAspect && e.h() > 0)
                setNumber(element, "w", e.w() * fraction / e.h());
            setNumber(element, "h", fraction);
            break;
        }
    });
}

bool keepsAspect(const TemplateElement& element)
{
    const std::string type = element.type();
    return boolOr(element.json, "aspectLocked", type == "image" || type == "qrcode");
}

Template withAspectLock(const Template& design, const ElementIds& ids, bool locked)
{
    // Goes through editEach, so locked elements take the setting as well. An image set to false
    // stores `false`; set back to true it loses the field again.
    return editEach(design, ids, [&](Json& element) {
        const std::string type = TemplateElement{element}.type();
        // Only a choice away from the kind's own default is stored.
        if (locked == (type == "image" || type == "qrcode"))
            element.erase("aspectLocked");
        else
            element["aspectLocked"] = locked;
    });
}

Template rotatedElements(const Template& design, const ElementIds& ids, double degrees)
{
    return editMovable(design, ids, [&](Json& element) {
        // The sum is normalised in setRotation: 350 turned by 20 is stored as 10.
        setRotation(element, TemplateElement{element}.rotation() + degrees);
    });
}

Template withRotation(const Template& design, const ElementIds& ids, double degrees)
{
    return editMovable(design, ids, [&](Json& element) { setRotation(element, degrees); });
}

Template flippedElements(const Template& design, const ElementIds& ids, FlipAxis axis)
{
    const char* key = axis == FlipAxis::Horizontal ? "flipHorizontal" : "flipVertical";
    return editMovable(design, ids, [&](Json& element) {
        // Tested for each element, so in a mixed selection those that can flip do and the others
        // are left alone.
        if (!canFlip(TemplateElement{element}))
            return;
        // Mirrored twice is as it was: the field goes.
        if (boolOr(element, key, false))
            element.erase(key);
        else
            element[key] = true;
    });
}

Template alignedElements(const Template& design, const ElementIds& ids, Alignment alignment, QSizeF face)
{
    const std::vector<TemplateElement> chosen = elementsOf(design, ids);
    if (chosen.empty())
        return design;
    // Fixed before anything moves, so every element is measured against the same box. boundsOf
    // gives a value here because `chosen` is not empty.
    const FaceBox reference = chosen.size() == 1 ? FaceBox{0, 0, 1, 1} : *boundsOf(chosen, face);
    return editMovable(design, ids, [&](Json& element) {
        const TemplateElement e{element};
        // The bounds are those of the turned element, while `x` and `y` belong to its box before
        // the turn, so the two can differ. That is why a shift is added instead of writing the
        // target edge: a reference left of 0.1 and bounds starting at 0.25 move an x of 0.3 to
        // 0.15.
        const FaceBox b = elementBounds(e, face);
        double dx = 0, dy = 0;
        switch (alignment) {
        case Alignment::Left:
            dx = reference.x - b.x;
            break;
        case Alignment::Centre:
            dx = (reference.x + reference.w / 2) - (b.x + b.w / 2);
            break;
        case Alignment::Right:
            dx = reference.right() - b.right();
            break;
        case Alignment::Top:
            dy = reference.y - b.y;
            break;
        case Alignment::Middle:
            dy = (reference.y + reference.h / 2) - (b.y + b.h / 2);
            break;
        case Alignment::Bottom:
            dy = reference.bottom() - b.bottom();
            break;
        }
        if (dx != 0)
            setNumber(element, "x", e.x() + dx);
        if (dy != 0)
            setNumber(element, "y", e.y() + dy);
    });
}

Template distributedElements(const Template& design, const ElementIds& ids, Axis axis, QSizeF face)
{
    const bool across = axis == Axis::Horizontal;
    std::vector<std::pair<std::string, FaceBox>> items;
    for (const TemplateElement& element : elementsOf(design, ids))
        if (!element.locked())
            items.emplace_back(element.id(), elementBounds(element, face));
    // Two elements have nothing between them to spread. Past this point the division by the number
    // of gaps is by two or more.
    if (items.size() < 3)
        return design;
    const auto lead = [across](const FaceBox& b) { return across ? b.x : b.y; };
    const auto size = [across](const FaceBox& b) { return across ? b.w : b.h; };
    // Sorted by centre; elements with equal centres keep the design's order.
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        return lead(a.second) + size(a.second) / 2 < lead(b.second) + size(b.second) / 2;
    });
    const double first = lead(items.front().second);
    const double last = lead(items.back().second) + size(items.back().second);
    double total = 0;
    for (const auto& item : items)
        total += size(item.second);
    // What the boxes leave free of the span, shared among the gaps. Three boxes 0.1 wide starting
    // at 0, 0.2 and 0.9 span 1.0 and leave 0.7, so each gap is 0.35 and the middle box moves to
    // 0.45. When the boxes are together longer than the span the gap is negative and they overlap
    // evenly.
    const double gap = (last - first - total) / double(items.size() - 1);
    std::vector<std::pair<std::string, double>> offsets;
    double position = first;
    for (const auto& [id, bounds] : items) {
        offsets.emplace_back(id, position - lead(bounds));
        position += size(bounds) + gap;
    }
    // editEach is enough here: `offsets` holds unlocked elements only, so a locked one finds no
    // entry and stays.
    return editEach(design, ids, [&](Json& element) {
        const TemplateElement e{element};
        for (const auto& [id, offset] : offsets)
            if (id == e.id() && offset != 0)
                setNumber(element, across ? "x" : "y", (across ? e.x() : e.y()) + offset);
    });
}

Template centredOnFace(const Template& design, const ElementIds& ids, QSizeF face)
{
    // Locked elements are left out of the measuring because movedElements will not move them;
    // counted in, they would pull the others off centre. Bounds from 0.1 to 0.5 have their centre
    // at 0.3 and so give a shift of 0.2.
    std::vector<TemplateElement> movable;
    for (const TemplateElement& element : elementsOf(design, ids))
        if (!element.locked())
            movable.push_back(element);
    const auto bounds = boundsOf(movable, face);
    if (!bounds)
        return design;
    return movedElements(design, ids, 0.5 - (bounds->x + bounds->w / 2), 0.5 - (bounds->y + bounds->h / 2));
}

Template reorderedElements(const Template& design, const ElementIds& ids, StackMove move)
{
    // Each element's JSON travels with a flag that says whether it was listed, so the moves below
    // need no further id lookups.
    std::vector<std::pair<Json, bool>> items;
    for (const TemplateElement& element : design.elements())
        items.emplace_back(element.json, listed(ids, element.id()));
    switch (move) {
    case StackMove::ToFront:
        // The end of the list is the top, so the unlisted elements go first. The partition is
        // stable, which keeps the order inside both groups.
        std::stable_partition(items.begin(), items.end(), [](const auto& item) { return !item.second; });
        break;
    case StackMove::ToBack:
        std::stable_partition(items.begin(), items.end(), [](const auto& item) { return item.second; });
        break;
    case StackMove::Forward:
        // Runs from the top down so that a listed element passes one neighbour at most; upwards,
        // the same element would be met again and carried to the top. With A and B listed, A B C
        // becomes A C B and then C A B.
        for (std::size_t i = items.size(); i-- > 1;)
            if (items[i - 1].second && !items[i].second)
                std::swap(items[i - 1], items[i]);
        break;
    case StackMove::Backward:
        // The mirror of Forward, run from the bottom up for the same reason.
        for (std::size_t i = 1; i < items.size(); ++i)
            if (items[i].second && !items[i - 1].second)
                std::swap(items[i - 1], items[i]);
        break;
    }
    Json list = Json::array();
    bool changed = false;
    const auto& elements = design.elements();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Compared by position with the old list, and before the move below empties the item.
        // Elements already at the front sent there again thus give back the same design.
        changed = changed || items[i].first != elements[i].json;
        list.push_back(std::move(items[i].first));
    }
    return changed ? design.merged(Json{{"elements", std::move(list)}}) : design;
}

Template withLock(const Template& design, const ElementIds& ids, bool locked)
{
    // Must be editEach: editMovable skips locked elements, so none could ever be unlocked.
    return editEach(design, ids, [&](Json& element) {
        if (locked)
            element["locked"] = true;
        else
            element.erase("locked");
    });
}

Template withUniqueValues(const Template& design, const ElementIds& ids, bool unique)
{
    // Applies to locked elements too, and does not look at the element's type.
    return editEach(design, ids, [&](Json& element) {
        if (unique)
            element["unique"] = true;
        else
            element.erase("unique");
    });
}

Template withElementsAdded(const Template& design, const std::vector<TemplateElement>& elements)
{
    if (elements.empty())
        return design;
    Json list = Json::array();
    for (const TemplateElement& e : design.elements())
        list.push_back(e.json);
    // Appended last, so the new elements are drawn on top. Ids are not checked here; the caller
    // has to bring ones the design does not have yet.
    for (const TemplateElement& e : elements)
        list.push_back(e.json);
    return design.merged(Json{{"elements", std::move(list)}});
}

Template withoutElements(const Template& design, const ElementIds& ids)
{
    Json list = Json::array();
    bool changed = false;
    for (const TemplateElement& element : design.elements()) {
        // Only an element really dropped sets `changed`, so listing nothing but locked or unknown
        // ids returns the design as it was.
        if (listed(ids, element.id()) && !element.locked()) {
            changed = true;
            continue;
        }
        list.push_back(element.json);
    }
    return changed ? design.merged(Json{{"elements", std::move(list)}}) : design;
}

AddedElements duplicatedElements(const Template& design, const ElementIds& ids, qint64 nowMs)
{
    // One maker for the whole loop, so copies of the same type made at the same time do not
    // collide with each other.
    IdMaker makeId(design, nowMs);
    std::vector<TemplateElement> copies;
    AddedElements out{design, {}};
    for (const TemplateElement& element : elementsOf(design, ids)) {
        Json copy = element.json;
        copy["id"] = makeId.next(element.type());
        setNumber(copy, "x", element.x() + 0.02);
        setNumber(copy, "y", element.y() + 0.02);
        copy.erase("locked");
        out.ids.push_back(textOr(copy, "id"));
        copies.push_back(TemplateElement{std::move(copy)});
    }
    out.design = withElementsAdded(design, copies);
    return out;
}

std::string elementsClipboardText(const Template& design, const ElementIds& ids)
{
    const std::vector<TemplateElement> chosen = elementsOf(design, ids);
    if (chosen.empty())
        return {};
    // One element is written as itself, as copies of this program always were.
    if (chosen.size() == 1)
        return chosen.front().json.dump();
    Json list = Json::array();
    for (const TemplateElement& element : chosen)
        list.push_back(element.json);
    return list.dump();
}

std::optional<AddedElements> pastedElements(const Template& design, const std::string& text, qint64 nowMs)
{
    // With exceptions turned off, text that is not JSON comes back as a discarded value. That is
    // neither an array nor an object, so nothing is found and the result is none.
    const Json parsed = Json::parse(text, nullptr, false);
    std::vector<Json> found;
    if (parsed.is_array()) {
        for (const Json& item : parsed) {
            const auto element = clipboardElement(item);
            // One unsuitable item refuses the whole list, so a paste is never partial.
            if (!element)
                return std::nullopt;
            found.push_back(*element);
        }
    } else if (const auto element = clipboardElement(parsed)) {
        found.push_back(*element);
    }
    if (found.empty())
        return std::nullopt;
    IdMaker makeId(design, nowMs);
    std::vector<TemplateElement> pasted;
    AddedElements out{design, {}};
    for (Json element : found) {
        // Read before the new id overwrites it, as the shift below depends on it.
        const std::string originalId = textOr(element, "id");
        element["id"] = makeId.next(textOr(element, "type"));
        // Looked up in the design as it was before the paste. While the original is still there,
        // an x of 0.1 becomes 0.12 so that the copy does not cover it; after a cut, the element
        // returns to its old place.
        if (!originalId.empty() && elementIndex(design, originalId)) {
            setNumber(element, "x", numberOr(element, "x", 0) + 0.02);
            setNumber(element, "y", numberOr(element, "y", 0) + 0.02);
        }
        element.erase("locked");
        out.ids.push_back(textOr(element, "id"));
        pasted.push_back(TemplateElement{std::move(element)});
    }
    out.design = withElementsAdded(design, pasted);
    return out;
}

} // namespace tagsmith
