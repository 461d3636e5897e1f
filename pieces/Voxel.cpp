#include "pieces/Voxel.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "pieces/Bonus.h"

namespace {
constexpr float VoxelAnimationDuration = 0.2f;
constexpr float ShrunkScale = 0.8f;
}

void Voxel::Awake()
{
    Block::Awake();
    _type = BlockType::Voxel;
    _animationDuration = VoxelAnimationDuration;
    _animationEase = Ease::OutExpo;
    std::vector<SpriteRenderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    _renderers.assign(renderers.begin(), renderers.end());
}

void Voxel::CollectBonus(Bonus& bonus)
{
    // A shard another sweep already took is not picked up a second time.
    if (bonus.Collected())
        return;
    bonus.Collect();
    BonusPicked(bonus);
}

void Voxel::SetAlpha(float alpha)
{
    Block::SetAlpha(alpha);
    for (const Ref<SpriteRenderer>& renderer : _renderers) {
        if (!renderer)
            continue;
        glm::vec4 color = renderer->Color();
        color.w = _alpha;
        renderer->SetColor(color);
    }
}

GameObject* Voxel::Skin() const
{
    if (!_skinOffset || _skinOffset->ChildCount() == 0)
        return nullptr;
    return &_skinOffset->Child(0);
}

void Voxel::ResetSuperPowerCost()
{
    // The cost lives on the skin's power; until a skin is worn there is nothing to reset.
}

WaitHandle Voxel::UseSuperPower()
{
    _powerRoutine = StartRoutine(UseSuperPowerRoutine());
    return _powerRoutine;
}

Routine Voxel::UseSuperPowerRoutine()
{
    _superPowerCompleted = false;
    _superPowerCanBeCancled = true;
    if (GameObject* skin = Skin()) {
        _scaleTween = Tweens::Scale(skin->transform(), ShrunkScale, CancelWindow);
        co_await _scaleTween;
    } else {
        co_await Wait::Seconds(CancelWindow);
    }
    _superPowerCanBeCancled = false;
    // No skin power is worn yet: past the window the attempt ends without effect.
    if (GameObject* skin = Skin()) {
        _scaleTween = Tweens::Scale(skin->transform(), 1.0f, GrowDuration).SetEase(Ease::OutElastic);
        co_await _scaleTween;
    }
    _superPowerCompleted = true;
    ++_superpowerUsedTimes;
}

WaitHandle Voxel::CancelSuperPowerUsing() { return StartRoutine(CancelSuperPowerUsingRoutine()); }

Routine Voxel::CancelSuperPowerUsingRoutine()
{
    if (!_superPowerCanBeCancled)
        co_return;
    _powerRoutine.Stop();
    _powerRoutine = {};
    _scaleTween.Kill();
    _superPowerCompleted = true;
    _superPowerCanBeCancled = false;
    if (GameObject* skin = Skin()) {
        _scaleTween = Tweens::Scale(skin->transform(), 1.0f, GrowDuration);
        co_await _scaleTween;
    }
}
