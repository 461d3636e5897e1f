/*
 * Checks that the board's separate records agree: the block list, the piece each cell names, the
 * cell each piece stands on and the shard list. Check is meant to be called after a frame and
 * returns one line of text per problem, empty when all is in order. Shards picked up twice are
 * noticed by an event listener between calls and handed over by the next Check. Draw gives a text
 * picture of the board to go with the messages.
 */
#include "devtools/BoardInvariants.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "board/Platform.h"
#include "board/Strategy.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"

namespace {
std::string At(const Cell& cell)
{
    return "(" + std::to_string(cell.Position().x) + ", " + std::to_string(cell.Position().z) + ")";
}
}

BoardInvariants::BoardInvariants(Platform& platform) : _platform(platform)
{
    platform.GetVoxel().BonusPicked.Add([this](Bonus& bonus) { Voxel_BonusPicked(bonus); });
}

// Remembers each shard picked up. Seeing the same one again while it still exists is noted for the
// next Check, since the event comes in the middle of a frame.
void BoardInvariants::Voxel_BonusPicked(Bonus& bonus)
{
    // References that have gone empty are dropped first, so the list does not grow over a long
    // run.
    std::erase_if(_picked, [](const Ref<Bonus>& picked) { return !picked; });
    if (std::find(_picked.begin(), _picked.end(), &bonus) != _picked.end()) {
        const glm::vec3 position = bonus.transform().LocalPosition();
        std::ostringstream line;
        line << "the shard at (" << position.x << ", " << position.z << ") was picked up twice";
        _doublePicks.push_back(line.str());
        return;
    }
    _picked.emplace_back(&bonus);
}

std::vector<std::string> BoardInvariants::Check()
{
    std::vector<std::string> violations;
    // The swap takes the noted picks and leaves the list empty, so each is reported once.
    violations.swap(_doublePicks);
    const Voxel& voxel = _platform.GetVoxel();
    const auto& blocks = _platform.Blocks();

    // Claims per cell, by the board's index of the cell.
    std::array<int, Platform::FieldSize * Platform::FieldSize> claims{};
    // Coordinates run from -2 to 2, so 2 is added to each: on a field of 5, cell (0, 1) has index
    // 3 * 5 + 2 = 17. The count returned includes this claim.
    auto claim = [&claims](const Cell& cell) {
        return ++claims[static_cast<std::size_t>((cell.Position().z + 2) * Platform::FieldSize + cell.Position().x +
                                                 2)];
    };
    for (const DestroyableBlock* block : blocks) {
        if (!block) {
            violations.push_back("the board's block list holds a destroyed block");
            continue;
        }
        const Cell* cell = block->GetCell();
        if (!cell)
            continue;  // lifted off the board while it pops or is pulled elsewhere
        // Compared with exactly 2, so a third piece on the cell does not repeat the message.
        if (claim(*cell) == 2)
            violations.push_back("two pieces share the cell " + At(*cell));
        // The link is tested from the block's side here; the loop over the cells below tests it
        // from the other side.
        if (cell->GetBlock() != block)
            violations.push_back("a block stands on " + At(*cell) + " but the cell does not name it");
    }
    if (const Cell* cell = voxel.GetCell()) {
        // The voxel claims its cell in the same table, so sharing a cell with a block shows up
        // too.
        if (claim(*cell) == 2)
            violations.push_back("two pieces share the cell " + At(*cell));
        if (cell->GetBlock() != &voxel)
            violations.push_back("the voxel stands on " + At(*cell) + " but the cell does not name it");
    }

    // Counts the cells that name the voxel, which catches a stale cell that still names it after a
    // move.
    int voxelCells = 0;
    for (const Cell* cell : _platform.Cells()) {
        const Block* block = cell->GetBlock();
        if (!block)
            continue;
        if (block == &voxel) {
            ++voxelCells;
            continue;
        }
        // Blocks generated this turn join the board's list once they have all landed.
        const auto& generated = _platform.CurrentStrategy().Blocks();
        if (std::find(blocks.begin(), blocks.end(), block) == blocks.end() &&
            std::find(generated.begin(), generated.end(), block) == generated.end())
            violations.push_back("the cell " + At(*cell) + " names a block missing from the board's list");
    }
    // A power may carry the voxel through the air (the checker's jump): then it is on no cell at all.
    const bool voxelInFlight = voxelCells == 0 && !voxel.GetCell() && !voxel.SuperPowerCompleted();
    // One cell must name the voxel and the voxel must know its cell; being in flight is the one
    // exception.
    if ((voxelCells != 1 || !voxel.GetCell()) && !voxelInFlight)
        violations.push_back("the voxel is on " + std::to_string(voxelCells) + " cells");

    const auto& bonuses = _platform.Bonuses();
    // Each entry is compared with those after it, so a pair gives one message and a triple gives
    // two.
    for (std::size_t i = 0; i < bonuses.size(); ++i)
        if (std::find(bonuses.begin() + static_cast<std::ptrdiff_t>(i) + 1, bonuses.end(), bonuses[i]) != bonuses.end())
            violations.push_back("a shard is listed twice on the board");
    return violations;
}

// Rows run from z = 2 down to -2, so forward is up in the picture. A dot is an empty cell.
std::string BoardInvariants::Draw() const
{
    std::ostringstream out;
    for (int z = 2; z >= -2; --z) {
        for (int x = -2; x <= 2; ++x) {
            const Cell* cell = _platform.GetCellByPosition(x, z);
            const Block* block = cell ? cell->GetBlock() : nullptr;
            char mark = '.';
            if (block) {
                switch (block->Type()) {
                case BlockType::Voxel: mark = 'V'; break;
                case BlockType::Simple: mark = 's'; break;
                case BlockType::Bomb: mark = 'b'; break;
                case BlockType::Stone: {
                    const auto* stone = dynamic_cast<const StoneBlock*>(block);
                    // A stone that is no longer whole is drawn as D, a whole one as S.
                    mark = stone && stone->Health() != StoneBlock::State::Whole ? 'D' : 'S';
                    break;
                }
                }
            }
            out << mark;
        }
        out << '\n';
    }
    out << "shards:";
    for (const Bonus* bonus : _platform.Bonuses()) {
        if (!bonus)
            continue;
        const glm::vec3 position = bonus->transform().LocalPosition();
        // A star marks a shard that is collected but still listed.
        out << " (" << position.x << ", " << position.z << ")" << (bonus->Collected() ? "*" : "");
    }
    return out.str();
}
