/*
 * Shows a long list through a few pooled row objects that are bound to new indices as the list
 * scrolls. SetCount gives the content its full height; Refresh works out which indices the pool
 * should cover, keeps slots that already show one and hands the others to free slots. LateUpdate
 * calls Refresh when the scroll or viewport height differs from what Refresh last stored. No row
 * is made until Setup has supplied the list, maker and binder.
 */
#include "engine/ui/RecycledRows.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollList.h"

void RecycledRows::Setup(ScrollList& list, float pitch, Make make, Bind bind)
{
    _list = &list;
    // At least 1, since Refresh divides by it.
    _pitch = std::max(pitch, 1.0f);
    _make = std::move(make);
    _bind = std::move(bind);
    Refresh(true);
}

void RecycledRows::SetCount(int count)
{
    _count = std::max(count, 0);
    if (ScrollList* list = _list.Get(); list && list->Content()) {
        list->Content()->SetSizeDelta(glm::vec2(0.0f, static_cast<float>(_count) * _pitch));
        list->UpdateContent();
    }
    Refresh(true);
}

std::vector<std::pair<int, GameObject*>> RecycledRows::Shown() const
{
    std::vector<std::pair<int, GameObject*>> shown;
    for (const Slot& slot : _slots)
        if (slot.index >= 0 && slot.row)
            shown.emplace_back(slot.index, slot.row.Get());
    // Slots stand in recycling order, not list order; the pairs sort by index.
    std::sort(shown.begin(), shown.end());
    return shown;
}

std::vector<GameObject*> RecycledRows::Pool() const
{
    std::vector<GameObject*> pool;
    for (const Slot& slot : _slots)
        if (slot.row)
            pool.push_back(slot.row.Get());
    return pool;
}

void RecycledRows::LateUpdate()
{
    const ScrollList* list = _list.Get();
    if (!list)
        return;
    const float viewport = list->gameObject().TransformAs<RectTransform>().GetRect().size.y;
    if (list->ScrollPosition() != _seenScroll || viewport != _seenViewport)
        Refresh();
}

void RecycledRows::Refresh(bool rebindAll)
{
    ScrollList* list = _list.Get();
    if (!list || !list->Content() || !_make || !_bind)
        return;
    GameObject& content = list->Content()->gameObject();
    _seenScroll = list->ScrollPosition();
    _seenViewport = list->gameObject().TransformAs<RectTransform>().GetRect().size.y;
    // A row partly above the top and one partly below the bottom may both show.
    const auto wanted = static_cast<std::size_t>(
        std::min<long long>(_count, static_cast<long long>(std::ceil(std::max(_seenViewport, 0.0f) / _pitch)) + 1));
    // The pool only grows. A viewport of 250 with pitch 100 wants ceil(2.5) + 1 = 4 rows, or fewer
    // when the list is shorter.
    while (_slots.size() < wanted)
        _slots.push_back({&_make(content), -1});
    // Scroll 230 with pitch 100 starts at row 2, and four slots then cover rows 2 to 5. The clamp
    // keeps first at 0 for a negative scroll or an empty list.
    const int first = std::clamp(static_cast<int>(std::floor(_seenScroll / _pitch)), 0, std::max(_count - 1, 0));
    const int last = std::min(_count, first + static_cast<int>(_slots.size()));

    // Rows that still show their index stay as they are; the others take the indices left over.
    std::vector<bool> taken(static_cast<std::size_t>(std::max(last - first, 0)), false);
    // Holds pointers into _slots, so the pool must not grow before the loops below finish.
    std::vector<Slot*> free;
    for (Slot& slot : _slots) {
        if (!rebindAll && slot.index >= first && slot.index < last &&
            !taken[static_cast<std::size_t>(slot.index - first)])
            taken[static_cast<std::size_t>(slot.index - first)] = true;
        else
            free.push_back(&slot);
    }
    std::size_t next = 0;
    for (int index = first; index < last; ++index) {
        if (taken[static_cast<std::size_t>(index - first)])
            continue;
        // Cannot run out: the range has at most one index per slot, and each kept slot took one
        // index out of it.
        Slot& slot = *free[next++];
        slot.index = index;
        if (GameObject* row = slot.row.Get()) {
            auto& rect = row->TransformAs<RectTransform>();
            rect.SetAnchorMin(glm::vec2(0.0f, 1.0f));
            rect.SetAnchorMax(glm::vec2(1.0f, 1.0f));
            rect.SetPivot(glm::vec2(0.5f, 1.0f));
            rect.SetSizeDelta(glm::vec2(0.0f, _pitch));
            rect.SetAnchoredPosition(glm::vec2(0.0f, -static_cast<float>(index) * _pitch));
            row->SetActive(true);
            _bind(*row, index);
        }
    }
    for (; next < free.size(); ++next) {
        free[next]->index = -1;
        if (GameObject* row = free[next]->row.Get())
            row->SetActive(false);
    }
}
