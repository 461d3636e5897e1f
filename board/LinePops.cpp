/*
 * Finds full rows and columns and destroys them, either as one group pop or as a chain of bomb
 * blasts. Rebuild collects the blocks of the full lines and starts a routine that picks one of the
 * two ways. A blast sends a wave in each of four directions, and a wave that meets a bomb waits
 * for that bomb's own detonation, so the handle returned at the top completes only after the whole
 * chain. CalculateBlockMovePops changes nothing: it predicts which blocks a move would line up.
 */
#include "board/LinePops.h"

#include <algorithm>
#include <array>

#include "board/BlockMoves.h"
#include "board/BoardGrid.h"
#include "board/BoardPieces.h"
#include "board/Platform.h"
#include "engine/Waits.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "localisation/LocalizationManager.h"
#include "pieces/BombBlock.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "util/SequenceExtensions.h"

namespace {
constexpr float LinePopDelay = 0.25f;
constexpr float FirstShakeTime = 0.5f;
constexpr float ShakeTimeStep = 0.1f;
constexpr int FieldSize = Platform::FieldSize;
}

LinePops::LinePops(Platform& board, const BoardGrid& grid, BoardPieces& pieces, const BlockMoves& moves)
    : _board(board), _grid(grid), _pieces(pieces), _moves(moves)
{
}

void LinePops::ShowBanner(Banner::MessageType type, Banner::ColorScheme scheme, float delay, const std::string& code)
{
    _board.BannerRequested(Banner{type, scheme, delay, LocalizationManager::Instance().GetText(code)});
}

WaitHandle LinePops::Rebuild()
{
    std::vector<DestroyableBlock*> popSet;
    // Groups the blocks by one coordinate of their cells and adds each group of exactly FieldSize
    // blocks to popSet. Blocks without a cell are passed over, and a block already in the set is
    // not added twice: with a FieldSize of 5, a full row crossing a full column gives 9 blocks,
    // not 10.
    const auto addFullLines = [&](int coordinate) {
        std::vector<int> keys;
        std::vector<std::vector<DestroyableBlock*>> groups;
        for (DestroyableBlock* block : _pieces.Blocks()) {
            const Cell* cell = block->GetCell();
            if (!cell)
                continue;
            const int key = cell->Position()[coordinate];
            const auto found = std::find(keys.begin(), keys.end(), key);
            if (found == keys.end()) {
                keys.push_back(key);
                groups.push_back({block});
            } else {
                groups[static_cast<std::size_t>(found - keys.begin())].push_back(block);
            }
        }
        for (const auto& group : groups)
            if (static_cast<int>(group.size()) == FieldSize)
                for (DestroyableBlock* block : group)
                    if (std::find(popSet.begin(), popSet.end(), block) == popSet.end())
                        popSet.push_back(block);
    };
    // Equal z makes one line and equal x the other; both passes fill the same set.
    addFullLines(2);
    addFullLines(0);
    if (popSet.empty())
        return WaitHandle::Completed();
    return _board.StartRoutine(RebuildRoutine(std::move(popSet)));
}

Routine LinePops::RebuildRoutine(std::vector<DestroyableBlock*> popSet)
{
    // The set merges all the full lines, so a single bomb in it decides the way for every block.
    std::vector<BombBlock*> bombs;
    for (DestroyableBlock* block : popSet)
        if (block->Type() == BlockType::Bomb)
            bombs.push_back(static_cast<BombBlock*>(block));
    // A full line with bombs does not pop as a group: its bombs detonate and the waves do the rest.
    if (!bombs.empty())
        co_await PopUpCascade(bombs);
    else
        co_await PopUpLine(std::move(popSet));
}

WaitHandle LinePops::PopUpLine(std::vector<DestroyableBlock*> blocks)
{
    // The flag is raised and the whole group counted before the routine starts, so both already
    // hold when the caller gets the handle. PopUpLineRoutine lowers the flag again.
    _pieces.SetGroupPopping(true);
    _board.IncreaseDestroyedBlocksCount(static_cast<int>(blocks.size()));
    return _board.StartRoutine(PopUpLineRoutine(std::move(blocks)));
}

Routine LinePops::BlockPopRoutine(DestroyableBlock& block, float shakeTime)
{
    // The block may be destroyed by something else during the waits, so it is held through a Ref
    // that is tested again before each later use.
    Ref<DestroyableBlock> kept(block);
    co_await Tweens::ShakePosition(block.transform(), shakeTime, 0.05f, 50, 90.0f, false, false);
    co_await Wait::Seconds(0.2f);
    if (!kept)
        co_return;
    co_await Tweens::Scale(kept->transform(), 0.8f, 0.25f).SetEase(Ease::OutExpo);
    co_await Wait::Seconds(0.1f);
    if (!kept)
        co_return;
    // This tween is not awaited: the block grows back to full size while the damage is already
    // being dealt.
    Tweens::Scale(kept->transform(), 1.0f, 0.25f).SetEase(Ease::OutExpo);
    VibrationManager::Instance().VibrateLight();
    SoundManager::Instance().PlayGroupPoppingSound();
    co_await kept->TakeDamage();
}

Routine LinePops::PopUpLineRoutine(std::vector<DestroyableBlock*> blocks)
{
    // LineRoutine runs as a routine of its own, so that the flag is cleared in one place, after
    // its last wait.
    co_await _board.StartRoutine(LineRoutine(std::move(blocks)));
    _pieces.SetGroupPopping(false);
}

Routine LinePops::LineRoutine(std::vector<DestroyableBlock*> blocks)
{
    // Plain pointers could dangle after the delay below, so they are turned into Refs before the
    // first wait.
    std::vector<Ref<DestroyableBlock>> refs(blocks.begin(), blocks.end());
    co_await Wait::Seconds(LinePopDelay);
    VibrationManager::Instance().VibrateHeavy();
    if (Random::Range(0, 4) == 0) {
        static const std::array<std::string, 2> praise{"word good", "word not bad"};
        ShowBanner(Banner::MessageType::Regular, Banner::ColorScheme::Orange, 1.0f,
                   SequenceExtensions::GetRandomElement(praise));
    }
    const std::vector<Ref<DestroyableBlock>> order = SequenceExtensions::Shuffled(refs).ToList();
    WaitHandle last;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!order[i])
            continue;
        last = _board.StartRoutine(BlockPopRoutine(*order[i], FirstShakeTime + ShakeTimeStep * static_cast<float>(i)));
    }
    // The pop started last has the longest shake, so its handle alone is awaited for the group.
    co_await last;
}

WaitHandle LinePops::PopUpCascade(const std::vector<BombBlock*>& bombs)
{
    return _board.StartRoutine(CascadeRoutine(bombs));
}

Routine LinePops::CascadeRoutine(std::vector<BombBlock*> bombs)
{
    // All bombs are started before any is awaited, so their blasts run side by side.
    std::vector<WaitHandle> detonations;
    for (BombBlock* bomb : bombs)
        detonations.push_back(_board.StartRoutine(DetonationRoutine(*bomb)));
    co_await WaitAll(_board, detonations);
}

WaitHandle LinePops::DetonateBomb(BombBlock& bomb) { return _board.StartRoutine(DetonationRoutine(bomb)); }

Routine LinePops::DetonationRoutine(BombBlock& bomb)
{
    // The cell is read before the damage, which may take the bomb off the board; the waves need
    // only the cell. The bomb itself is not used after this routine's first wait.
    Cell* cell = bomb.GetCell();
    bomb.TakeDamage();
    static const std::array<std::string, 2> praise{"word excellent", "word great"};
    ShowBanner(Banner::MessageType::Regular, Banner::ColorScheme::Green, 1.0f,
               SequenceExtensions::GetRandomElement(praise));
    _board.IncreaseDestroyedBlocksCount(1);
    // A bomb without a cell is still damaged and counted, but has nowhere to send waves from.
    if (!cell)
        co_return;
    cell->AnimateToWaveColor(_waveDelay);
    SoundManager::Instance().PlayBombWaveSound();
    _board.WaveSpreaded();
    std::vector<WaitHandle> waves;
    for (const Direction direction : {Direction::Forward, Direction::Right, Direction::Backward, Direction::Left})
        waves.push_back(_board.StartRoutine(WaveRoutine(*cell, direction)));
    co_await WaitAll(_board, waves);
}

Routine LinePops::WaveRoutine(Cell& from, Direction direction)
{
    Cell* cell = &from;
    while (true) {
        co_await Wait::Seconds(_waveDelay);
        // The wave moves before it acts, so the cell it starts from is not hit, and it ends where
        // there is no neighbour.
        cell = _grid.GetCellNeighbour(*cell, direction);
        if (!cell)
            co_return;
        cell->AnimateToWaveColor(_waveDelay);
        _board.WaveSpreaded();
        Block* block = cell->GetBlock();
        // The voxel is never harmed; the wave runs on past it.
        if (!block || block->Type() == BlockType::Voxel)
            continue;
        if (block->Type() == BlockType::Bomb) {
            // This wave stops at the bomb, whose own four waves carry on from there. Awaiting the
            // detonation keeps the first one unfinished until the chain ends.
            co_await _board.StartRoutine(DetonationRoutine(static_cast<BombBlock&>(*block)));
            co_return;
        }
        if (auto* destroyable = dynamic_cast<DestroyableBlock*>(block))
            destroyable->TakeDamage();
        // A whole stone takes the hit and stops the wave; a later wave breaks it.
        if (const auto* stone = dynamic_cast<const StoneBlock*>(cell->GetBlock());
            stone && stone->Health() != StoneBlock::State::Broken)
            co_return;
        // Reached only when the wave goes on, so a stone that stopped it is not counted.
        _board.IncreaseDestroyedBlocksCount(1);
    }
}

// Returns nullopt when the block has no cell or cannot move, and an empty list when it can move
// but completes no line. Only lines across the direction of the move are tested.
std::optional<std::vector<Block*>> LinePops::CalculateBlockMovePops(Direction direction, const Block& block,
                                                                    bool ignoreStonesOnMove,
                                                                    bool ignoreVoxelOnMove) const
{
    const Cell* cell = block.GetCell();
    if (!cell)
        return std::nullopt;
    const Platform::Move move = _moves.CalculateMove(direction, *cell, ignoreStonesOnMove, ignoreVoxelOnMove);
    if (!move.target)
        return std::nullopt;

    const glm::ivec3 target = move.target->Position();
    // The clamp cuts the move to one cell: from x = -2 to x = 1 the difference 3 becomes step 1,
    // and the lines to test then run along z.
    const glm::ivec3 step = glm::clamp(target - cell->Position(), glm::ivec3(-1), glm::ivec3(1));
    const glm::ivec3 across = step.z != 0 ? glm::ivec3(1, 0, 0) : glm::ivec3(0, 0, 1);

    std::vector<Block*> result;
    // Walks both ways from the landing cell to the board's edges, collecting every block but the
    // voxel. The moving blocks stay on one line, so the cells beside it hold the same blocks
    // before and after the move.
    const auto testLanding = [&](Block& landing, const glm::ivec3& at) {
        std::vector<Block*> buffer;
        for (const int sign : {1, -1}) {
            for (glm::ivec3 walk = at + across * sign; const Cell* next = _grid.GetCellByPosition(walk);
                 walk += across * sign)
                if (Block* other = next->GetBlock(); other && other->Type() != BlockType::Voxel)
                    buffer.push_back(other);
        }
        // The landing block is not in the buffer, hence the 1: with a FieldSize of 5, four others
        // complete the line.
        if (static_cast<int>(buffer.size()) + 1 == FieldSize) {
            result.push_back(&landing);
            result.insert(result.end(), buffer.begin(), buffer.end());
        }
    };
    if (block.Type() != BlockType::Voxel)
        testLanding(const_cast<Block&>(block), target);
    const std::vector<Block*>& pushed = *move.blocksToPush;
    // Pushed blocks end up in a row beyond the target: if the mover lands on x = 0 going towards
    // +x, the first lands on 1 and the second on 2.
    for (std::size_t i = 0; i < pushed.size(); ++i)
        if (pushed[i]->Type() != BlockType::Voxel)
            testLanding(*pushed[i], target + step * static_cast<int>(i + 1));
    return result;
}
