/*
 * Turns the board into a plain BoardState and lays such a state back. Saving only reads the
 * pieces, the board's count and the turn cycle. Restoring has two phases: first every check, each
 * failure returning its reason as text, then the laying of voxel, blocks, shards, count and turn
 * cycle. New checks belong in the first phase, since the second has no way to undo its work.
 */
#include "board/BoardSnapshot.h"

#include <array>

#include "board/BoardGrid.h"
#include "board/BoardPieces.h"
#include "board/BoardState.h"
#include "board/Platform.h"
#include "board/QuietOperations.h"
#include "board/Strategy.h"
#include "board/TurnCycle.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"

namespace {
constexpr int FieldSize = Platform::FieldSize;
}

BoardSnapshot::BoardSnapshot(Platform& board, const BoardGrid& grid, BoardPieces& pieces, TurnCycle& turns,
                             QuietOperations& quiet)
    : _board(board), _grid(grid), _pieces(pieces), _turns(turns), _quiet(quiet)
{
}

BoardState BoardSnapshot::SaveState() const
{
    BoardState state;
    // Blocks are written in list order and later created in that same order. A block on no cell is
    // left out.
    for (const DestroyableBlock* block : _pieces.Blocks()) {
        const Cell* cell = block->GetCell();
        if (!cell)
            continue;
        const auto* stone = dynamic_cast<const StoneBlock*>(block);
        state.blocks.push_back({{cell->Position().x, cell->Position().z},
                                block->Type(),
                                stone && stone->Health() == StoneBlock::State::Damaged});
    }
    // Shards are placed by their rounded transform, not by a cell, and those already collected are
    // left out.
    for (const Bonus* bonus : _pieces.Bonuses())
        if (!bonus->Collected()) {
            const glm::ivec3 at = BoardGrid::Rounded(bonus->transform().Position());
            // A cell's count is its cell listed that many times.
            for (int i = 0; i < bonus->Count(); ++i)
                state.shards.emplace_back(at.x, at.z);
        }
    const Voxel* voxel = _pieces.GetVoxel();
    if (const Cell* cell = voxel ? voxel->GetCell() : nullptr)
        state.voxel = {cell->Position().x, cell->Position().z};
    state.destroyedBlocks = _board.DestroyedBlocksCount();
    state.generationStep = _turns.GenerationStep();
    state.strategy = _turns.CurrentStrategy().Name();
    state.turnState = _turns.CurrentStrategy().State();
    return state;
}

std::optional<std::string> BoardSnapshot::RestoreState(const BoardState& state)
{
    // A generation step that is set also counts as not empty: it means a game is under way even if
    // no piece stands.
    if (!_pieces.Blocks().empty() || !_pieces.Bonuses().empty() || _turns.GenerationStep() || _pieces.Clearing())
        return "the board is not empty";
    Voxel* const voxel = _pieces.GetVoxel();
    if (!voxel)
        return "the board has no voxel";
    std::array<bool, FieldSize * FieldSize> taken{};
    // Claims a cell for one piece. The voxel and the blocks share the table, so a block on the
    // voxel's cell is refused like two blocks on one cell. The lookup comes first because it also
    // keeps the index in range; the + 2 is half of the field of 5, so (1, -2) marks entry 3.
    const auto take = [&](const glm::ivec2& at) -> bool {
        const Cell* cell = _grid.GetCellByPosition(at.x, at.y);
        if (!cell)
            return false;
        bool& used = taken[static_cast<std::size_t>((at.y + 2) * FieldSize + (at.x + 2))];
        if (used)
            return false;
        used = true;
        return true;
    };
    if (!take(state.voxel))
        return "the voxel's cell is off the board";
    for (const BoardState::Piece& piece : state.blocks) {
        if (piece.type != BlockType::Simple && piece.type != BlockType::Bomb && piece.type != BlockType::Stone)
            return "a piece of an unknown kind";
        // The cast to StoneBlock in the laying phase relies on this check.
        if (piece.damaged && piece.type != BlockType::Stone)
            return "a damaged piece that is no stone";
        if (!take(piece.cell))
            return "a piece off the board or on a taken cell";
    }
    // Shards do not claim cells: they may share one with a block, and a repeated cell is how a
    // count above one is stored.
    for (const glm::ivec2& shard : state.shards)
        if (!_grid.GetCellByPosition(shard.x, shard.y))
            return "a shard off the board";
    if (state.destroyedBlocks < 0)
        return "a negative count of destroyed blocks";
    // The test for a missing step comes first, so the value is read only when there is one. Step
    // -1 is the lowest accepted.
    if (!state.generationStep || *state.generationStep < -1)
        return "no generation made yet";
    // The strategy's name must follow from the step. The message counts generations from one, so
    // step -1 is reported as generation 1 and step 3 as generation 5.
    if (state.strategy != TurnCycle::StrategyNameAt(*state.generationStep))
        return "the strategy " + state.strategy + " is not the one of generation " +
               std::to_string(*state.generationStep + 2);
    // The strategy is built and given its turn state while the board is still untouched; if it
    // refuses, it is simply dropped.
    std::shared_ptr<Platform::Strategy> strategy = _turns.MakeStrategyAt(*state.generationStep);
    if (!strategy->Restore(state.turnState))
        return "the strategy's turn state is out of range";

    // From here nothing is refused. The lookups are dereferenced without a test because every cell
    // was checked above.
    Cell& voxelCell = *_grid.GetCellByPosition(state.voxel.x, state.voxel.y);
    // The old cell is cleared before the new one is set; the other way round, a voxel restored to
    // its own cell would be wiped from it.
    if (Cell* old = voxel->GetCell(); old && old->GetBlock() == voxel)
        old->SetBlock(nullptr);
    voxel->SetCell(&voxelCell);
    voxelCell.SetBlock(voxel);
    voxel->transform().SetPosition(glm::vec3(state.voxel.x, 0.0f, state.voxel.y));
    for (const BoardState::Piece& piece : state.blocks) {
        DestroyableBlock& block = _quiet.SilientCreateBlock(_board.GetBlockTemplate(piece.type),
                                                            *_grid.GetCellByPosition(piece.cell.x, piece.cell.y));
        if (piece.damaged)
            static_cast<StoneBlock&>(block).DestructImmediate(true);
    }
    // The first call for a cell creates the shard and each repeat adds one to it, so a cell listed
    // three times ends with a count of 3.
    for (const glm::ivec2& shard : state.shards)
        if (Cell* cell = _grid.GetCellByPosition(shard.x, shard.y))
            _pieces.LeaveBonus(*cell);
    _board.SetDestroyedBlocksCount(state.destroyedBlocks);
    // No StrategyChanged: the game that continues shows what its strategy needs itself.
    _turns.Continue(*state.generationStep, std::move(strategy));
    return std::nullopt;
}
