/*
 * Turns pointer edges into calls on one handler at a time, and the canvases' object trees into a
 * draw list. Drawing and hit testing walk the same trees with the same rectangle and clip
 * arithmetic, one forwards and one backwards, so the graphic drawn last is tested first. A press
 * lays the UI out before testing; drags and releases test the rectangles as they stand. OnLate
 * lays out, updates the selectables and marks the draw list stale, and DrawList rebuilds it on
 * demand. Canvases, selectables and layout components are held as raw pointers, so each must be
 * unregistered before it is destroyed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <iterator>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"

namespace {
// A group below that takes its flags from no group above it, among the active objects.
bool IgnoringGroupBelow(const GameObject& object)
{
    for (const auto& child : object.Children()) {
        if (!child->ActiveSelf() || child->IsDestroying())
            continue;
        // A disabled group does not count, which matches PartsOf, where disabled components are
        // skipped.
        if (const UiGroup* group = child->GetComponent<UiGroup>();
            group && group->Enabled() && group->IgnoreParentGroups())
            return true;
        if (IgnoringGroupBelow(*child))
            return true;
    }
    return false;
}

// A stable sort that needs no buffer (std::stable_sort allocates one every call): the lists are short
// and already in order from the frame before, where this is one pass.
template <typename T, typename Less>
void StableInsertionSort(std::vector<T>& items, Less less)
{
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = items[i];
        std::size_t j = i;
        // The strict comparison stops at an equal item, which keeps equals in order: in 0, 2, 1a,
        // 1b the item 1a passes 2 and stops at 0, then 1b passes 2 and stops at 1a.
        for (; j > 0 && less(item, items[j - 1]); --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}
// A clip is (min x, min y, max x, max y), while a Rect holds a corner and a size. Areas that do
// not meet give a minimum above the maximum: x 0..100 with x 150..200 becomes 150..100, which
// InClip finds no point in.
glm::vec4 Intersect(const glm::vec4& clip, const RectTransform::Rect& rect)
{
    return glm::vec4(std::max(clip.x, rect.min.x), std::max(clip.y, rect.min.y), std::min(clip.z, rect.Max().x),
                     std::min(clip.w, rect.Max().y));
}

bool InClip(const glm::vec4& clip, glm::vec2 point)
{
    return point.x >= clip.x && point.y >= clip.y && point.x <= clip.z && point.y <= clip.w;
}

// Both tree walks stop at an object for which this is null, so its whole subtree is neither drawn
// nor hit.
const RectTransform* RectOf(const GameObject& object) { return object.transform().AsRect(); }

// The enabled UI parts of one object, found in one pass over its components.
struct Parts {
    const UiGroup* group = nullptr;
    bool clips = false;  // a scroll list or a mask: descendants are clipped to the rectangle
    // Borrowed pointers in component order, which is also drawing order. The fixed array spares a
    // heap allocation per visited object; graphics past the fourth are left out of drawing and hit
    // testing.
    Graphic* graphics[4] = {};
    std::size_t graphicCount = 0;
};

Parts PartsOf(const GameObject& object)
{
    Parts parts;
    for (const auto& component : object.Components()) {
        if (!component->Enabled())
            continue;
        Component* raw = component.get();
        if (auto* graphic = dynamic_cast<Graphic*>(raw)) {
            if (parts.graphicCount < std::size(parts.graphics))
                parts.graphics[parts.graphicCount++] = graphic;
        } else if (auto* group = dynamic_cast<UiGroup*>(raw)) {
            // The first enabled group on the object wins.
            parts.group = parts.group ? parts.group : group;
        } else if (dynamic_cast<ScrollList*>(raw) || dynamic_cast<RectMask*>(raw)) {
            parts.clips = true;
        }
    }
    return parts;
}

// Maps two opposite corners and sorts them again on each axis, so a mirroring scale that swaps
// them still gives a positive size. Corners landing at x 30 and 10 with a scale of 2 give a left
// edge of 20 and a width of 40.
RectTransform::Rect ScreenRectOf(const RectTransform& rect, const glm::mat4& toCanvas, float scale)
{
    const RectTransform::Rect local = rect.GetRect();
    const glm::vec2 a = glm::vec2(toCanvas * glm::vec4(local.min, 0.0f, 1.0f));
    const glm::vec2 b = glm::vec2(toCanvas * glm::vec4(local.Max(), 0.0f, 1.0f));
    const glm::vec2 low = glm::min(a, b);
    return RectTransform::Rect{low * scale, (glm::max(a, b) - low) * scale};
}

}

// The floor of one pixel keeps a window reported as 0 by 0 from passing a zero size on to the
// canvases.
void UiSystem::SetScreenSize(glm::vec2 pixels) { _screenSize = glm::max(pixels, glm::vec2(1.0f)); }

void UiSystem::Register(Canvas& canvas)
{
    // A canvas listed twice would be drawn twice, so registering again changes nothing.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) { std::erase(_canvases, &canvas); }

void UiSystem::Register(Selectable& selectable)
{
    if (std::find(_selectables.begin(), _selectables.end(), &selectable) == _selectables.end())
        _selectables.push_back(&selectable);
}

void UiSystem::Unregister(Selectable& selectable) { std::erase(_selectables, &selectable); }

// The kind must match the component's real type, because Layout picks its static_cast by it; the
// RegisterLayout overloads guarantee the pairing. The depth of 0 is a placeholder until Layout
// computes it.
void UiSystem::AddLayout(Component& component, LayoutKind kind)
{
    for (const LayoutEntry& entry : _layout)
        if (entry.component == &component)
            return;
    _layout.push_back({&component, kind, 0});
}

void UiSystem::RegisterLayout(Slider& slider) { AddLayout(slider, LayoutKind::Slider); }

void UiSystem::RegisterLayout(ScrollList& list) { AddLayout(list, LayoutKind::ScrollList); }

void UiSystem::RegisterLayout(LayoutGroup& group) { AddLayout(group, LayoutKind::Group); }

void UiSystem::UnregisterLayout(const Component& component)
{
    std::erase_if(_layout, [&](const LayoutEntry& entry) { return entry.component == &component; });
}

const std::vector<Canvas*>& UiSystem::SortedCanvases() const
{
    _sortedCanvases.clear();
    for (Canvas* canvas : _canvases)
        if (canvas->IsActiveAndEnabled() && Canvas::Of(canvas->gameObject()) == canvas)
            _sortedCanvases.push_back(canvas);
    StableInsertionSort(_sortedCanvases,
                        [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return _sortedCanvases;
}

// The target is kept as a Component and cast across to the handler interface on each call. An
// empty reference casts to null, so callers must check the result.
PointerHandler* UiSystem::PressTarget() const { return dynamic_cast<PointerHandler*>(_pressTarget.Get()); }

void UiSystem::OnInput()
{
    const glm::vec2 position = Input::PointerPosition();
    const bool pressed = Input::PointerPressed();
    const bool released = Input::PointerReleased();
    // Both edges in one frame: held now means it went up and down again, else down and up.
    if (pressed && released && Input::PointerHeld()) {
        // The release belongs to the earlier press, so it is delivered first; the new press then
        // stays active into the next frames.
        if (_pressActive)
            Release(position);
        Press(position);
        return;
    }
    // A quick tap reports pressed and released but not held: the press runs, the drag is skipped
    // and the release follows, all in this call.
    if (pressed)
        Press(position);
    if (_pressActive && Input::PointerHeld())
        Drag(position);
    if (released && _pressActive)
        Release(position);
}

void UiSystem::OnLate()
{
    Layout();
    // UpdateTransition must not register or unregister a selectable, as that would change the
    // vector under this loop.
    for (Selectable* selectable : _selectables)
        selectable->UpdateTransition();
    _drawListStale = true;
}

const UiDrawList& UiSystem::DrawList()
{
    // Rebuild clears the flag, so further calls before the next OnLate return the same list.
    if (_drawListStale)
        Rebuild();
    return _drawList;
}

void UiSystem::Layout()
{
    // This iterates the shared sorted buffer, so ApplyScreenSize must not lead back to
    // SortedCanvases, which would refill it under the loop.
    for (Canvas* canvas : SortedCanvases())
        canvas->ApplyScreenSize(_screenSize);
    // Parents before children (a group sizes its children before their own groups place theirs), and
    // on one object the slider, then the list, then the group.
    for (LayoutEntry& entry : _layout) {
        // Depths are counted afresh each time, since objects may have moved to another parent
        // since the last layout.
        entry.depth = 0;
        for (const GameObject* up = entry.component->gameObject().Parent(); up; up = up->Parent())
            ++entry.depth;
    }
    StableInsertionSort(_layout, [](const LayoutEntry& a, const LayoutEntry& b) {
        // Kinds compare by their order in the LayoutKind enum, so reordering the enum changes the
        // layout order. A group and a slider at depth 3 with a list at depth 2 run as list,
        // slider, group.
        return a.depth != b.depth ? a.depth < b.depth : a.kind < b.kind;
    });
    // An index and a copied entry stay usable if a layout call registers another component and the
    // vector reallocates. Such an entry lands at the end and is still handled in this pass.
    for (std::size_t i = 0; i < _layout.size(); ++i) {
        const LayoutEntry entry = _layout[i];
        switch (entry.kind) {
        case LayoutKind::Slider: static_cast<Slider*>(entry.component)->UpdateVisuals(); break;
        case LayoutKind::ScrollList: static_cast<ScrollList*>(entry.component)->UpdateContent(); break;
        case LayoutKind::Group: static_cast<LayoutGroup*>(entry.component)->Apply(); break;
        }
    }
}

void UiSystem::Rebuild()
{
    _drawListStale = false;
    _drawList.Clear();
    _drewText = false;
    for (const Canvas* canvas : SortedCanvases())
        DrawNode(canvas->gameObject(), *canvas, Groups{}, glm::mat4(1.0f));
    // The walk does not record which weight was used, so any drawn text flushes both; without text
    // no font is touched.
    if (_drewText) {
        // Glyphs baked while building go up to their atlas textures once per frame.
        for (const bool bold : {false, true})
            if (Font* font = Font::Default(bold))
                font->FlushAtlases();
    }
}

// Draws the object's own graphics, then its children in order, so later ones cover earlier ones.
// The groups are passed by value: what a child changes reaches its descendants but not its
// siblings.
void UiSystem::DrawNode(const GameObject& object, const Canvas& canvas, Groups groups, const glm::mat4& parentToCanvas)
{
    if (!object.ActiveSelf() || object.IsDestroying())
        return;
    const RectTransform* rect = RectOf(object);
    if (!rect)
        return;
    const Parts parts = PartsOf(object);
    // Alpha multiplies down the tree: 0.5 under 0.5 draws at 0.25, while a group that ignores its
    // parents starts again from its own value.
    if (parts.group)
        groups.alpha = parts.group->IgnoreParentGroups() ? parts.group->Alpha() : groups.alpha * parts.group->Alpha();

    // The canvas object's own matrix is left out, so positions are in canvas units relative to it;
    // the scale factor then turns them into pixels.
    const glm::mat4 toCanvas = &object == &canvas.gameObject() ? glm::mat4(1.0f) : parentToCanvas * rect->LocalMatrix();
    const RectTransform::Rect screen = ScreenRectOf(*rect, toCanvas, canvas.ScaleFactor());
    for (std::size_t i = 0; i < parts.graphicCount; ++i) {
        const Graphic* graphic = parts.graphics[i];
        // Only this graphic is skipped. The children are still visited, because a group below may
        // ignore the faded one.
        if (graphic->DrawnColor(groups.alpha).w <= 0.0f)
            continue;
        graphic->Draw(_drawList, Graphic::DrawArgs{screen, canvas.ScaleFactor(), groups.alpha, groups.clip});
        if (dynamic_cast<const Text*>(graphic))
            _drewText = true;
    }
    // Narrowed after the object's own graphics are drawn, so a mask clips its descendants and not
    // itself.
    if (parts.clips)
        groups.clip = Intersect(groups.clip, screen);
    for (const auto& child : object.Children())
        DrawNode(*child, canvas, groups, toCanvas);
}

// Moves rectangles as a side effect, unlike HitTest, which drags and releases use.
UiSystem::Hit UiSystem::Raycast(glm::vec2 screenPoint)
{
    Layout();
    return HitTest(screenPoint);
}

UiSystem::Hit UiSystem::HitTest(glm::vec2 screenPoint) const
{
    const std::vector<Canvas*>& canvases = SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* graphic = HitNode((*it)->gameObject(), **it, Groups{}, glm::mat4(1.0f), screenPoint))
            return Hit{graphic, *it};
    return Hit{};
}

Graphic* UiSystem::HitNode(const GameObject& object, const Canvas& canvas, Groups groups,
                           const glm::mat4& parentToCanvas, glm::vec2 point)
{
    if (!object.ActiveSelf() || object.IsDestroying())
        return nullptr;
    const RectTransform* rect = RectOf(object);
    if (!rect)
        return nullptr;
    const Parts parts = PartsOf(object);
    if (const UiGroup* group = parts.group) {
        // The flags combine with "and" down the tree, so one refusing group blocks all below it
        // until a group that ignores its parents sets them anew.
        if (group->IgnoreParentGroups()) {
            groups.interactable = group->Interactable();
            groups.blocksRaycasts = group->BlocksRaycasts();
        } else {
            groups.interactable = groups.interactable && group->Interactable();
            groups.blocksRaycasts = groups.blocksRaycasts && group->BlocksRaycasts();
        }
    }
    // Under a group that takes no presses nothing can be hit, unless a group further down ignores it.
    if ((!groups.interactable || !groups.blocksRaycasts) && !IgnoringGroupBelow(object))
        return nullptr;
    const glm::mat4 toCanvas = &object == &canvas.gameObject() ? glm::mat4(1.0f) : parentToCanvas * rect->LocalMatrix();
    const RectTransform::Rect screen = ScreenRectOf(*rect, toCanvas, canvas.ScaleFactor());
    Groups inner = groups;
    if (parts.clips)
        inner.clip = Intersect(groups.clip, screen);
    // Reverse drawing order: later children lie on top, and children on top of their parent.
    const auto& children = object.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Graphic* hit = HitNode(**it, canvas, inner, toCanvas, point))
            return hit;
    // Tested only after the children, because a child may reach outside its parent's rectangle, or
    // be let in again by its own group. The object itself is held to the outer clip, not to its
    // own mask.
    if (!groups.interactable || !groups.blocksRaycasts || !InClip(groups.clip, point) || !screen.Contains(point))
        return nullptr;
    // Counts down without the unsigned index wrapping: three graphics are visited as 2, 1, 0, and
    // none at all skips the loop.
    for (std::size_t i = parts.graphicCount; i-- > 0;)
        if (parts.graphics[i]->RaycastTarget())
            return parts.graphics[i];
    return nullptr;
}

namespace {
// A press on a label inside a button finds nothing on the label and then the button on its parent.
// AcceptsPointer is not asked here, so a handler that refuses still ends the search and shields
// those above it.
Component* HandlerAbove(const GameObject* object)
{
    for (; object; object = object->Parent())
        for (const auto& component : object->Components())
            if (dynamic_cast<PointerHandler*>(component.get()) && component->IsActiveAndEnabled() &&
                !object->IsDestroying())
                return component.get();
    return nullptr;
}

ScrollList* ScrollListAbove(const GameObject* object)
{
    for (; object; object = object->Parent())
        if (ScrollList* list = object->GetComponent<ScrollList>(); list && list->IsActiveAndEnabled())
            return list;
    return nullptr;
}
}

Component* UiSystem::HandlerAt(glm::vec2 position) const
{
    const Hit hit = HitTest(position);
    return hit ? HandlerAbove(&hit.graphic->gameObject()) : nullptr;
}

// Reads the stored press position and canvas, so Press must set both before it builds its first
// event.
PointerEvent UiSystem::MakeEvent(glm::vec2 position) const
{
    return PointerEvent{position, _pressPosition, _pressCanvas.Get()};
}

void UiSystem::Press(glm::vec2 position)
{
    // A press whose release never came (the window lost the pointer) ends without a click.
    if (_pressActive)
        if (auto* stale = PressTarget(); stale && _pressTarget->IsActiveAndEnabled())
            stale->OnPointerCancel();
    const Hit hit = Raycast(position);
    Input::SetPointerOverUi(static_cast<bool>(hit));
    // Every press drops the old selection first, even one that hits nothing, so a press leaves at
    // most its own target selected.
    if (auto* previous = dynamic_cast<Selectable*>(_selected.Get()))
        previous->_selected = false;
    _selected.Reset();

    // Set before the early return below, so a press that finds no handler is still tracked: Drag
    // may yet hand it to a scroll list, and Release ends it.
    _pressActive = true;
    _scrollTakenOver = false;
    _pressPosition = position;
    _lastPosition = position;
    _pressObject = hit ? &hit.graphic->gameObject() : nullptr;
    _pressCanvas = hit.canvas;
    _pressTarget.Reset();
    // Touching anything inside a gliding list stops it, and so do enclosing lists further up.
    for (GameObject* up = _pressObject.Get(); up; up = up->Parent())
        if (ScrollList* list = up->GetComponent<ScrollList>())
            list->StopGliding();

    Component* handler = hit ? HandlerAbove(&hit.graphic->gameObject()) : nullptr;
    auto* target = dynamic_cast<PointerHandler*>(handler);
    if (!target || !target->AcceptsPointer())
        return;
    // Stored before OnPointerDown, so PressTarget already answers correctly inside that call.
    _pressTarget = handler;
    if (auto* selectable = dynamic_cast<Selectable*>(handler)) {
        selectable->_selected = true;
        _selected = handler;
    }
    target->OnPointerDown(MakeEvent(position));
}

void UiSystem::Drag(glm::vec2 position)
{
    if (position == _lastPosition)
        return;
    _lastPosition = position;
    PointerHandler* target = PressTarget();
    // A disabled target gets no drags and is not replaced by a list. A destroyed one leaves target
    // null, so a list can still take over.
    if (target && !_pressTarget->IsActiveAndEnabled())
        return;

    // A press on a button inside a scroll list that moves far enough becomes a scroll.
    if (!_scrollTakenOver && (!target || !target->TakesDrags()) &&
        glm::distance(position, _pressPosition) > ScrollList::DragThreshold) {
        if (ScrollList* list = ScrollListAbove(_pressObject.Get())) {
            _scrollTakenOver = true;
            // The cancel ends the old handler's press; once the target is replaced, it no longer
            // receives the release.
            if (target)
                target->OnPointerCancel();
            if (auto* selectable = dynamic_cast<Selectable*>(_selected.Get()))
                selectable->_selected = false;
            _selected.Reset();
            _pressTarget = list;
            target = list;
            // The list starts from where the finger landed, so no travel is lost: pressed at y 100
            // and now at 130, it gets a down at 100 and then the drag to 130 below.
            list->OnPointerDown(MakeEvent(_pressPosition));
        }
    }
    if (!target)
        return;
    // Sliding off the pressed selectable clears the flag and sliding back sets it again; another
    // handler under the pointer counts as outside.
    if (auto* selectable = dynamic_cast<Selectable*>(_pressTarget.Get()))
        selectable->_pointerInside = HandlerAt(position) == _pressTarget.Get();
    target->OnPointerDrag(MakeEvent(position));
}

void UiSystem::Release(glm::vec2 position)
{
    // The press is closed before the handler is told, so PressTarget is null inside OnPointerUp.
    // The selection is left alone and lasts until the next press or a scroll takeover.
    _pressActive = false;
    PointerHandler* target = PressTarget();
    Component* targetComponent = _pressTarget.Get();
    _pressTarget.Reset();
    if (!target || !targetComponent->IsActiveAndEnabled())
        return;
    // Worked out before OnPointerUp, which may move or remove what lies under the pointer.
    const bool inside = HandlerAt(position) == targetComponent;
    target->OnPointerUp(MakeEvent(position), inside);
}
