/*
 * Keeps the lists of blocks and shards in step with what pops. Each block added and each shard
 * created gets a Popping listener that captures this object, so it must stay at its address while
 * they can still pop. The lists hold plain pointers, and erasing one destroys nothing. SetSettings
 * must come before the first shard, since creating one dereferences the template and the
 * container.
 */
#include "board/BoardPieces.h"

#include <algorithm>

#include "board/BoardGrid.h"
#include "board/Platform.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"

namespace {
// Indexes the vector by the enum's value, so Axis must number its members like the components, X
// as 0 and Z as 2.
int AxisCoordinate(const glm::ivec3& position, Axis axis) { return position[static_cast<int>(axis)]; }
}

BoardPieces::BoardPieces(Platform& board) : _board(board) {}

void BoardPieces::SetSettings(const Settings& settings)
{
    _bonusTemplate = settings.bonusTemplate;
    _bonusContainer = settings.bonusContainer;
    _voxel = settings.voxel;
}

// Each call attaches another listener, so a block must be added once only; twice would list it
// twice and handle its pop twice.
void BoardPieces::AddBlock(DestroyableBlock& block)
{
    ListenToBlock(block);
    _blocks.push_back(&block);
}

void BoardPieces::AddBlocks(const std::vector<DestroyableBlock*>& blocks)
{
    for (DestroyableBlock* block : blocks)
        ListenToBlock(*block);
    _blocks.insert(_blocks.end(), blocks.begin(), blocks.end());
}

// The Popping listener stays attached: if the block pops later, Block_Popping still runs and its
// erase finds nothing.
void BoardPieces::RemoveBlock(DestroyableBlock& block) { std::erase(_blocks, &block); }

// Does not look for a shard already lying there; LeaveBonus makes that check.
Bonus& BoardPieces::CreateBonus(const glm::ivec3& position)
{
    const Platform::BlockSettings settings = _board.GetBlockSettings();
    Bonus& bonus = Bonus::Factory::Create(*_bonusTemplate, glm::vec3(position), settings.animationDuration,
                                          settings.animationEase, *_bonusContainer);
    bonus.Popping.Add([this](Element& element) { Bonus_Popping(element); });
    _bonuses.push_back(&bonus);
    return bonus;
}

void BoardPieces::LeaveBonus(const Cell& cell)
{
    // A cell holds one shard object: a block popping over one that lies there already adds to its count,
    // so every destroyed block's shard is worth its point.
    const glm::ivec3 position = cell.Position();
    for (Bonus* lying : _bonuses) {
        const glm::ivec3 at = BoardGrid::Rounded(lying->transform().Position());
        // A collected shard can still be in the list, but it no longer counts as lying there, so a
        // new one is made beside it.
        if (!lying->Collected() && at.x == position.x && at.z == position.z) {
            lying->AddOne();
            return;
        }
    }
    CreateBonus(glm::ivec3(position.x, 0, position.z));
}

std::vector<Bonus*> BoardPieces::BonusesAhead(const Cell& from, Axis axis, AxisSide side) const
{
    const Axis other = axis == Axis::X ? Axis::Z : Axis::X;
    const glm::ivec3 origin = from.Position();
    const int sign = static_cast<int>(side);
    std::vector<Bonus*> ahead;
    for (Bonus* bonus : _bonuses) {
        const glm::ivec3 position = BoardGrid::Rounded(bonus->transform().Position());
        if (AxisCoordinate(position, other) != AxisCoordinate(origin, other))
            continue;
        const int difference = AxisCoordinate(position, axis) - AxisCoordinate(origin, axis);
        // Multiplying by the side's sign folds both directions into one test, which needs Greater
        // positive and Lower negative. From x = 1 toward Lower, a shard at -1 gives -2 * -1 = 2
        // and is ahead; one on the starting cell gives 0 and is not.
        if (difference * sign > 0)
            ahead.push_back(bonus);
    }
    return ahead;
}

void BoardPieces::CollectBonusesUnder(const Cell& cell)
{
    // Loops over a copy, because a shard that pops is erased from the list by Bonus_Popping, which
    // would invalidate the iteration.
    for (Bonus* bonus : std::vector<Bonus*>(_bonuses)) {
        const glm::ivec3 at = BoardGrid::Rounded(bonus->transform().Position());
        if (at.x == cell.Position().x && at.z == cell.Position().z)
            bonus->Collect();
    }
}

void BoardPieces::ListenToBlock(DestroyableBlock& block)
{
    block.Popping.Add([this](Element& element) { Block_Popping(element); });
}

// The board is told first, while the block is still listed and on its cell. The cell pointer is
// read before the block goes, as the shard needs it afterwards, and the cell is cleared only if it
// still names this block.
void BoardPieces::Block_Popping(Element& element)
{
    auto& block = static_cast<DestroyableBlock&>(element);
    if (!_isGroupPopping)
        _board.BlockPopping(block);
    Cell* cell = block.GetCell();
    if (cell && cell->GetBlock() == &block)
        cell->SetBlock(nullptr);
    std::erase(_blocks, &block);
    if (!_clearing && cell)
        LeaveBonus(*cell);
}

void BoardPieces::Bonus_Popping(Element& element) { std::erase(_bonuses, static_cast<Bonus*>(&element)); }
