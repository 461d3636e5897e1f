/*
 * Places, lifts, drops and removes blocks directly, without going through the line pops. The
 * simple operations keep two records in step: the link between a block and its cell, and the list
 * of blocks held by BoardPieces. The compound ones start a routine on the board that awaits the
 * simple ones in turn. A block can be destroyed by something else during such a wait, so routines
 * that need it afterwards hold a Ref and test it.
 */
#include "board/QuietOperations.h"

#include <vector>

#include "board/BoardPieces.h"
#include "board/Platform.h"
#include "engine/Waits.h"
#include "engine/scene/GameObject.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"

namespace {
// Seconds between the starts of two pops when the whole board is emptied.
constexpr float SecondChancePopDelay = 0.1f;
}

QuietOperations::QuietOperations(Platform& board, BoardPieces& pieces) : _board(board), _pieces(pieces) {}

// The block appears in place at once: on the ground at y = 0, fully opaque and already registered
// with the pieces, so there is nothing to wait for.
DestroyableBlock& QuietOperations::SilientCreateBlock(const Template& blockTemplate, Cell& cell)
{
    const Platform::BlockSettings settings = _board.GetBlockSettings();
    DestroyableBlock& block =
        DestroyableBlock::Factory::Create(blockTemplate, cell, settings.animationDuration, settings.animationEase,
                                          settings.moveDuration, settings.moveEase, *settings.blocksContainer);
    const glm::ivec3 at = cell.Position();
    block.transform().SetPosition(glm::vec3(at.x, 0.0f, at.z));
    block.SetAlpha(1.0f);
    _pieces.AddBlock(block);
    return block;
}

// The cell is cleared only if it still holds this very block, so a piece that has since taken the
// cell keeps it. The block leaves the list before it is destroyed, so the list does not keep a
// dead pointer.
void QuietOperations::SilientDestroyBlock(DestroyableBlock& block)
{
    if (Cell* cell = block.GetCell(); cell && cell->GetBlock() == &block)
        cell->SetBlock(nullptr);
    _pieces.RemoveBlock(block);
    GameObject::Destroy(&block.gameObject());
}

// The block is unlinked before its animation plays, so the cell is free from this moment on. It
// stays in the pieces' list, and the caller must drop it again or remove it.
WaitHandle QuietOperations::SilientPopBlock(Block& block)
{
    if (Cell* cell = block.GetCell(); cell && cell->GetBlock() == &block)
        cell->SetBlock(nullptr);
    block.SetCell(nullptr);
    SoundManager::Instance().PlayMovingSound();
    return block.PopSilient();
}

WaitHandle QuietOperations::SilientPopBlockAndDestroy(DestroyableBlock& block)
{
    return _board.StartRoutine(SilientPopBlockAndDestroyRoutine(block));
}

Routine QuietOperations::SilientPopBlockAndDestroyRoutine(DestroyableBlock& block)
{
    // If the block is destroyed elsewhere during the pop, the Ref turns empty and the routine ends
    // without touching it.
    Ref<DestroyableBlock> kept(block);
    co_await SilientPopBlock(block);
    if (!kept)
        co_return;
    _pieces.RemoveBlock(*kept);
    GameObject::Destroy(&kept->gameObject());
}

// Both ends of the link are set before the fall, so the cell counts as taken while the block is in
// the air. Whatever the cell held is overwritten without a check, so the cell should be empty.
WaitHandle QuietOperations::SilientPullBlock(Block& block, Cell& cell)
{
    block.SetCell(&cell);
    cell.SetBlock(&block);
    const glm::ivec3 at = cell.Position();
    block.transform().SetPosition(glm::vec3(at.x, 5.0f, at.z));
    SoundManager::Instance().PlayPullSound();
    VibrationManager::Instance().VibrateHeavy();
    return block.Pull();
}

WaitHandle QuietOperations::SilientCreateAndPullBlock(const Template& blockTemplate, Cell& cell)
{
    DestroyableBlock& block = SilientCreateBlock(blockTemplate, cell);
    return SilientPullBlock(block, cell);
}

WaitHandle QuietOperations::SilientPopAndPullBlock(Block& block, Cell& cell)
{
    return _board.StartRoutine(SilientPopAndPullBlockRoutine(block, cell));
}

// The pop frees the old cell before the pull takes the new one, so both may be the same cell.
Routine QuietOperations::SilientPopAndPullBlockRoutine(Block& block, Cell& cell)
{
    Ref<Block> kept(block);
    co_await SilientPopBlock(block);
    if (kept)
        co_await SilientPullBlock(*kept, cell);
}

WaitHandle QuietOperations::SilientPopAndPullNewBlock(DestroyableBlock& oldBlock, const Template& newTemplate,
                                                      Cell& cell)
{
    return _board.StartRoutine(SilientPopAndPullNewBlockRoutine(oldBlock, newTemplate, cell));
}

// The new block is made only after the first wait ends, so it can take the old block's cell. It is
// dropped even if the old block vanished during its pop.
Routine QuietOperations::SilientPopAndPullNewBlockRoutine(DestroyableBlock& oldBlock, const Template& newTemplate,
                                                          Cell& cell)
{
    co_await SilientPopBlockAndDestroy(oldBlock);
    co_await SilientCreateAndPullBlock(newTemplate, cell);
}

WaitHandle QuietOperations::SilientPopAllBlocksAndDestroy(bool createBonus, bool increaseDestroyedBlocks)
{
    return _board.StartRoutine(SilientPopAllBlocksAndDestroyRoutine(createBonus, increaseDestroyedBlocks));
}

Routine QuietOperations::SilientPopAllBlocksAndDestroyRoutine(bool createBonus, bool increaseDestroyedBlocks)
{
    // A copy is needed because every finished pop takes its block out of the pieces' list while
    // this loop is still waiting between steps.
    std::vector<Ref<DestroyableBlock>> blocks(_pieces.Blocks().begin(), _pieces.Blocks().end());
    WaitHandle last;
    for (const Ref<DestroyableBlock>& block : blocks) {
        if (!block)
            continue;
        // The shard has to be left before the pop, which clears the block's cell.
        if (createBonus)
            if (const Cell* cell = block->GetCell())
                _pieces.LeaveBonus(*cell);
        if (increaseDestroyedBlocks)
            _board.IncreaseDestroyedBlocksCount(1);
        // Not awaited here, so the pops overlap: three blocks start at about 0, 0.1 and 0.2
        // seconds. Only the last handle is awaited, after the loop.
        last = SilientPopBlockAndDestroy(*block);
        co_await Wait::Seconds(SecondChancePopDelay);
    }
    co_await last;
}
