/*
 * Turns a block template into a block on the board and supplies the default reaction to damage, a
 * pop that destroys the object. Create checks the template's root, then sets look, timings, cell
 * links and move feedback, so the block it returns is still invisible and waits for the caller to
 * bring it down.
 */
#include "pieces/DestroyableBlock.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "pieces/Cell.h"

namespace {
constexpr float LiftHeight = 5.0f;
}

WaitHandle DestroyableBlock::TakeDamage() { return Pop(true); }

void DestroyableBlock::OnDestroy() { _onDestroyTween.Kill(); }

DestroyableBlock& DestroyableBlock::Factory::Create(const Template& blockTemplate, Cell& cell, float animationDuration,
                                                    Ease animationEase, float moveDuration, Ease moveEase,
                                                    Transform& container)
{
    GameObject& made = blockTemplate.Instantiate(&container);
    auto* block = made.GetComponent<DestroyableBlock>();
    if (!block)
        throw std::invalid_argument("The block template has no destroyable block");
    const glm::ivec3 at = cell.Position();
    // Only x and z come from the cell: one at (2, 0, 3) puts the block at (2, 5, 3).
    made.transform().SetPosition(glm::vec3(static_cast<float>(at.x), LiftHeight, static_cast<float>(at.z)));
    block->SetAlpha(0.0f);
    block->SetAnimation(animationDuration, animationEase);
    block->SetMove(moveDuration, moveEase);
    cell.SetBlock(block);
    block->SetCell(&cell);
    // Both handlers capture nothing, so they hold no pointer to the block.
    block->Moving.Add([] { SoundManager::Instance().PlayMovingSound(); });
    block->Moved.Add([] { VibrationManager::Instance().VibrateLight(); });
    return *block;
}
