#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

// Alpha, interactable and blocks-raycasts for a whole subtree. Every group from an object up to the
// root (or up to a group that ignores its parents) counts: alphas multiply, and the flags must all be
// on for presses to land in the subtree. Alpha never affects presses: a faded-out group still takes
// them until it stops blocking raycasts. A disabled group counts as absent.
class UiGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable)
    {
        if (interactable != _interactable)
            ++s_settingsVersion;
        _interactable = interactable;
    }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore)
    {
        if (ignore != _ignoreParentGroups)
            ++s_settingsVersion;
        _ignoreParentGroups = ignore;
    }

    // What the groups above and on this object add up to.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    // Moves on whenever an AllowsInteraction answer may have changed anywhere (a group's interactable or
    // ignore-parents flag, or the structure of the tree), so the answer can be kept until then.
    static std::uint64_t InteractionVersion();

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
    static inline std::uint64_t s_settingsVersion = 0;
};
