#include "powers/ChessPower.h"

#include "board/Platform.h"
#include "content/skins/ChessModel.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "pieces/Cell.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"

void ChessPower::BuildTemplate(GameObject& root)
{
    ChessModel::Build(root);
    root.AddComponent<ChessPower>();
}

Routine ChessPower::SuperPowerRoutine()
{
    Platform& platform = Platform::Instance();
    std::vector<DestroyableBlock*> simple;
    std::vector<StoneBlock*> whole;
    for (DestroyableBlock* block : platform.Blocks()) {
        if (block->Type() == BlockType::Simple)
            simple.push_back(block);
        else if (block->Type() == BlockType::Stone &&
                 static_cast<StoneBlock*>(block)->Health() == StoneBlock::State::Whole)
            whole.push_back(static_cast<StoneBlock*>(block));
    }
    for (DestroyableBlock* block : simple) {
        Cell& cell = *block->GetCell();
        platform.SilientDestroyBlock(*block);
        auto& stone = static_cast<StoneBlock&>(platform.SilientCreateBlock(platform.GetBlockTemplate(2), cell));
        // Looks cracked for a moment but counts as whole from the start: the next hit only damages it.
        stone.DestructImmediate(false);
        stone.Mend(MendDuration);
    }
    for (StoneBlock* stone : whole)
        stone->TakeDamage();
    co_await Wait::Seconds(MendDuration);
}

void ChessPower::Start()
{
    // The voxel has given every renderer of the skin its own material: those are the ones to invert.
    std::vector<MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    for (MeshRenderer* renderer : renderers)
        _materials.push_back(&renderer->material());
    StartRoutine(IdleRoutine());
}

Routine ChessPower::IdleRoutine()
{
    float inversion = 1.0f;
    while (true) {
        co_await Wait::Seconds(static_cast<float>(Random::Looks().Range(IdleWaitMin, IdleWaitMax)));
        // Not under a covering screen, nor on a game left alone: the flourish waits for the player.
        if (!IdleMotions::Current().MayFlourish(Time::TimeAsDouble())) {
            co_await IdleMotions::Current().UntilMayFlourish(Time::TimeAsDouble());
            continue;
        }
        const float from = 1.0f - inversion;
        const float to = inversion;
        _tween = Tweens::To(
            *this, [from] { return from; },
            [this](float value) {
                for (Material* material : _materials)
                    material->SetFloat(InversionProperty, value);
            },
            to, InversionDuration);
        _tween.From(from);
        inversion = 1.0f - inversion;
    }
}

void ChessPower::OnDestroy() { _tween.Kill(); }
