/*
 * Gives a dial skin its skip-turns effect and its ticking hands. BuildTemplate stores the model's
 * hands on the component, Start sets them turning, and OnDestroy kills the tweens, which otherwise
 * loop forever. The shared steps are static and take the owner and its lists as arguments, so
 * another dial power can use them without deriving from this one.
 */
#include "powers/BatteryPower.h"

#include "board/Platform.h"
#include "content/skins/BatteryModel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "pieces/Voxel.h"
#include "powers/PowerHud.h"
#include "util/IdleMotions.h"

void BatteryPower::BuildTemplate(GameObject& root)
{
    const Dial::Parts parts = BatteryModel::Build(root);
    auto& power = root.AddComponent<BatteryPower>();
    power._longArrow = parts.longArrow;
    power._shortArrow = parts.shortArrow;
}

Routine BatteryPower::SkipTurnsRoutine()
{
    Platform::Instance().SetStrategySkipTurns(SkipTurns);
    PowerHud::Instance().ShowNextBlock();
    // Ends the routine one frame later; this co_await is also what makes the function a coroutine.
    co_await Wait::NextFrame();
}

void BatteryPower::StartHands(SuperPower& owner, GameObject* longArrow, GameObject* shortArrow,
                              std::vector<Material*>& materials, std::vector<Tween>& tweens)
{
    std::vector<MeshRenderer*> renderers;
    owner.gameObject().GetComponentsInChildren(renderers, true);
    for (MeshRenderer* renderer : renderers)
        materials.push_back(&renderer->material());
    auto tick = [&tweens](GameObject* hand, float period, Ease ease) {
        if (!hand)
            return;
        // Each loop adds to the last: -15, -30, -45 degrees and so on. A full round takes 24
        // steps, so 24 s for the long hand and 480 s for the short one.
        tweens.push_back(IdleMotions::Current().HoldAndRest(
            Tweens::LocalRotate(hand->transform(), {0.0f, 0.0f, HandStep}, period, RotateMode::FastBeyond360)
                .SetRelative()
                .SetEase(ease)
                .SetLoops(-1, LoopType::Incremental)));
    };
    tick(longArrow, LongHandPeriod, Ease::OutExpo);
    tick(shortArrow, ShortHandPeriod, Ease::Linear);
}

Routine BatteryPower::SuperPowerRoutine() { return SkipTurnsRoutine(); }

void BatteryPower::Start() { StartHands(*this, _longArrow, _shortArrow, _materials, _tweens); }

void BatteryPower::OnDestroy()
{
    for (Tween& tween : _tweens)
        tween.Kill();
}
