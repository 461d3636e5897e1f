/*
 * Adds up the UI groups from an object to its root. The three queries share one walk and differ
 * only in what they combine; with no enabled group on the way, alpha is 1 and everything is
 * allowed.
 */
#include "engine/ui/UiGroup.h"

#include "engine/scene/GameObject.h"

namespace {
template <typename Visit>
void ForEachGroup(const GameObject& object, Visit visit)
{
    for (const GameObject* up = &object; up; up = up->Parent()) {
        const UiGroup* group = up->GetComponent<UiGroup>();
        if (!group || !group->Enabled())
            continue;
        visit(*group);
        // Tested after the visit, so a group that ignores its parents still counts itself; a
        // disabled one was skipped and cuts nothing off.
        if (group->IgnoreParentGroups())
            return;
    }
}
}

float UiGroup::EffectiveAlpha(const GameObject& object)
{
    float alpha = 1.0f;
    ForEachGroup(object, [&](const UiGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

std::uint64_t UiGroup::InteractionVersion() { return s_settingsVersion + GameObject::StructureVersion(); }

bool UiGroup::AllowsInteraction(const GameObject& object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const UiGroup& group) { allowed = allowed && group.Interactable(); });
    return allowed;
}

bool UiGroup::AllowsRaycasts(const GameObject& object)
{
    bool allowed = true;
    ForEachGroup(object,
                 [&](const UiGroup& group) { allowed = allowed && group.BlocksRaycasts() && group.Interactable(); });
    return allowed;
}
