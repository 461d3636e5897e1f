/*
 * Carries the voxel over diagonal blocks, one jump a pass, until a pass finds nothing to jump.
 * SuperPowerRoutine repeats PassRoutine, which reports through a shared flag and leaves the voxel
 * on its landing cell as the next pass's starting point. Start runs a separate looping hop of the
 * piece itself, and OnDestroy kills both the hop and a jump in flight.
 */
#include "powers/CheckerPower.h"

#include <array>
#include <glm/glm.hpp>

#include "board/Platform.h"
#include "content/skins/CheckerModel.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"
#include "util/SequenceExtensions.h"

void CheckerPower::BuildTemplate(GameObject& root)
{
    CheckerModel::Build(root);
    auto& power = root.AddComponent<CheckerPower>();
    power._fallClip = CheckerModel::FallClip();
}

void CheckerPower::Start()
{
    const std::shared_ptr<AudioClip> clip = _fallClip;
    _sequence = Tweens::Sequence();
    _sequence.Insert(IdleHopAt, Tweens::LocalMoveY(transform(), IdleHopHeight, IdleRiseDuration));
    _sequence.Insert(IdleFallAt, Tweens::LocalMoveY(transform(), 0.0f, IdleFallDuration).SetEase(Ease::OutBounce));
    _sequence.InsertCallback(IdleSoundAt, [clip] { SoundManager::Instance().PlaySound(clip, IdleVolume); });
    // The fall ends at 12.25 + 0.6 = 12.85, which equals IdleLength, so this rest is about zero; a
    // larger IdleLength would lengthen the loop.
    _sequence.AppendInterval(IdleLength - IdleFallAt - IdleFallDuration);
    _sequence.SetLoops(-1).SetTarget(gameObject());
    IdleMotions::Current().HoldAndRest(_sequence);
}

void CheckerPower::OnDestroy()
{
    _sequence.Kill();
    _jump.Kill();
}

Routine CheckerPower::SuperPowerRoutine()
{
    bool jumped = true;
    while (jumped) {
        jumped = false;
        co_await StartRoutine(PassRoutine(jumped));
    }
}

Routine CheckerPower::PassRoutine(bool& jumped)
{
    ::Voxel* voxel = Voxel();
    if (!voxel || !voxel->GetCell())
        co_return;
    Platform& platform = Platform::Instance();
    const std::array<glm::ivec2, 4> diagonals{glm::ivec2{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (const glm::ivec2 diagonal : SequenceExtensions::Shuffled(diagonals).ToList()) {
        Cell* from = voxel->GetCell();
        const glm::ivec3 at = from->Position();
        // The offset's y is used as board z: from x 2, z 3 with (-1, 1), the block is sought at 1,
        // 4 and the landing cell at 0, 5.
        Cell* over = platform.GetCellByPosition(at.x + diagonal.x, at.z + diagonal.y);
        Cell* landing = platform.GetCellByPosition(at.x + 2 * diagonal.x, at.z + 2 * diagonal.y);
        if (!over || over->IsEmpty() || !landing || !landing->IsEmpty())
            continue;
        auto* jumpedBlock = dynamic_cast<DestroyableBlock*>(over->GetBlock());
        if (!jumpedBlock)
            continue;

        // In the air the voxel belongs to no cell.
        from->SetBlock(nullptr);
        voxel->SetCell(nullptr);
        const glm::vec3 end(landing->Position());
        const std::shared_ptr<AudioClip> clip = _fallClip;
        ::Sequence jump = Tweens::Sequence();
        // The legs take 0.4 + 0.4 + 0.7 = 1.5 seconds and stay linear, so the bounce set on the
        // whole sequence is the only curve.
        jump.Append(Tweens::MoveY(voxel->transform(), JumpHeight, RiseDuration).SetEase(Ease::Linear));
        jump.Append(Tweens::Move(voxel->transform(), glm::vec3(end.x, JumpHeight, end.z), AcrossDuration)
                        .SetEase(Ease::Linear));
        jump.Append(Tweens::Move(voxel->transform(), end, DropDuration).SetEase(Ease::Linear));
        jump.InsertCallback(FallSoundAt, [clip] { SoundManager::Instance().PlaySound(clip, FallVolume); });
        jump.SetEase(Ease::OutBounce);
        _jump = jump;
        co_await _jump;

        // The voxel takes its new cell before the damage, so whatever the hit sets off finds it
        // there.
        voxel->SetCell(landing);
        landing->SetBlock(voxel);
        // A bomb detonates, and the next pass waits for its waves.
        co_await TakeDamage(*jumpedBlock);
        jumped = true;
        co_return;
    }
}
