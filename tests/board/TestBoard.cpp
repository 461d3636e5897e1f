/*
 * Builds a five by five board from strings in a headless scene, steps it frame by frame and reads
 * it back in the same notation. The constructor does the setup: it lays out the platform, connects
 * the listeners that fill _banners and _picked, and puts the pieces on their cells. Swipe and
 * Settle then run the engine while a handle is running, and Drawn, ShardCells and Inconsistencies
 * report on the live platform afterwards. A cell and its block name each other, so code that moves
 * the voxel has to update both sides.
 */
#include "tests/board/TestBoard.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "board/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "powers/PowerHud.h"
#include "scene/HudWiring.h"

namespace {
constexpr int Half = Platform::FieldSize / 2;

// Rounds to the nearest whole number instead of cutting off, so 1.9999 gives 2 and -0.9999 gives
// -1. The board's z is returned in the y of the result.
glm::ivec2 Rounded(const glm::vec3& position)
{
    return {static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.z))};
}

char Symbol(const Block& block)
{
    switch (block.Type()) {
    case BlockType::Voxel: return 'V';
    case BlockType::Simple: return 'b';
    case BlockType::Bomb: return 'B';
    case BlockType::Stone:
        return static_cast<const StoneBlock&>(block).Health() == StoneBlock::State::Damaged ? 's' : 'S';
    }
    return '?';
}
}

TestBoard::TestBoard(const Rows& rows, std::uint64_t seed, const BoardLayout::Settings& settings)
{
    // Seeding comes before the layout is built, so random choices made from here on repeat for the
    // same seed.
    Random::Seed(seed);
    GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    MessageCanvas& messages = GameObject::Create("MessageCanvas").AddComponent<MessageCanvas>();
    messages.MessageShown.Add(
        [this](MessageCanvas::MessageType type, MessageCanvas::ColorScheme scheme, const std::string& text) {
            // Text that belongs to no known code gives null here, and the banner then keeps the
            // raw text.
            const std::string* code = LocalizationManager::Instance().CodeOfText(text);
            _banners.push_back({type, scheme, code ? *code : text});
        });
    _platform = &BoardLayout::Build(settings);
    // The banners reach the message canvas as in the game scene.
    HudWiring::ShowBanners(_platform->BannerRequested, messages);
    HudWiring::ShowBanners(PowerHud::Instance().BannerRequested, messages);
    GetVoxel().BonusPicked.Add([this](Bonus&) { ++_picked; });

    // The rows say where the voxel stands; it leaves the centre cell first.
    Voxel& voxel = GetVoxel();
    if (Cell* centre = voxel.GetCell())
        centre->SetBlock(nullptr);
    voxel.SetCell(nullptr);
    for (int row = 0; row < 5; ++row) {
        const int z = Half - row;
        for (int column = 0; column < 5; ++column) {
            const int x = column - Half;
            // The cell is used unchecked, so the five by five rows must fit the platform's field.
            // With Half at 2, row 1 and column 4 give z = 1 and x = 2.
            Cell& cell = *_platform->GetCellByPosition(x, z);
            switch (rows[static_cast<std::size_t>(row)][column]) {
            case 'V':
                voxel.SetCell(&cell);
                cell.SetBlock(&voxel);
                voxel.transform().SetPosition(glm::vec3(x, 0, z));
                break;
            case 'b': _platform->SilientCreateBlock(BlockType::Simple, cell); break;
            case 'B': _platform->SilientCreateBlock(BlockType::Bomb, cell); break;
            case 'S': _platform->SilientCreateBlock(BlockType::Stone, cell); break;
            case 's':
                static_cast<StoneBlock&>(_platform->SilientCreateBlock(BlockType::Stone, cell)).DestructImmediate(true);
                break;
            case '*': AddShard(x, z); break;
            default: break;
            }
        }
    }
    // One frame so that every piece has started (bombs pulse, stones animate their mark).
    _engine.Frame();
}

TestBoard::~TestBoard() = default;

Voxel& TestBoard::GetVoxel() const { return _platform->GetVoxel(); }

void TestBoard::PlaceVoxel(int x, int z)
{
    Voxel& voxel = GetVoxel();
    // Clears the old cell only while it still names the voxel, so another block that has taken the
    // place there is not removed.
    if (Cell* from = voxel.GetCell(); from && from->GetBlock() == &voxel)
        from->SetBlock(nullptr);
    Cell* cell = _platform->GetCellByPosition(x, z);
    voxel.SetCell(cell);
    cell->SetBlock(&voxel);
    voxel.transform().SetPosition(glm::vec3(x, 0, z));
}

Bonus& TestBoard::AddShard(int x, int z) { return _platform->CreateBonus(glm::ivec3(x, 0, z)); }

std::array<std::string, 5> TestBoard::Drawn() const
{
    std::array<std::string, 5> drawn;
    const std::vector<glm::ivec2> shards = ShardCells();
    for (int row = 0; row < 5; ++row) {
        const int z = Half - row;
        std::string& line = drawn[static_cast<std::size_t>(row)];
        for (int x = -Half; x <= Half; ++x) {
            // A block hides a shard on the same cell, so such a shard shows up in ShardCells but
            // not here.
            if (const Block* block = BlockAt(x, z))
                line += Symbol(*block);
            else if (std::find(shards.begin(), shards.end(), glm::ivec2(x, z)) != shards.end())
                line += '*';
            else
                line += '.';
        }
    }
    return drawn;
}

std::optional<glm::ivec2> TestBoard::VoxelMoveTarget(Direction direction) const
{
    // Needs the voxel to stand on a cell, since GetCell() is dereferenced. The two flags are the
    // ones Swipe passes to TryMove.
    const Platform::Move move = _platform->CalculateMove(direction, *GetVoxel().GetCell(), false, false);
    if (!move.target)
        return std::nullopt;
    return glm::ivec2(move.target->Position().x, move.target->Position().z);
}

Block* TestBoard::BlockAt(int x, int z) const
{
    const Cell* cell = _platform->GetCellByPosition(x, z);
    return cell ? cell->GetBlock() : nullptr;
}

std::vector<glm::ivec2> TestBoard::ShardCells() const
{
    std::vector<glm::ivec2> cells;
    for (const Bonus* bonus : _platform->Bonuses())
        cells.push_back(Rounded(bonus->transform().Position()));
    // Orders by z, then x, so the result does not depend on the order in Bonuses(): (2, -1) comes
    // before (-1, 1). Two shards on one cell give two entries.
    std::sort(cells.begin(), cells.end(),
              [](const glm::ivec2& a, const glm::ivec2& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return cells;
}

float TestBoard::Settle(const WaitHandle& handle, float limit)
{
    const double start = Time::TimeAsDouble();
    // The check comes before the frame, so a finished handle costs no time and the last frame may
    // go past the limit. To tell a timeout from an end, look at the handle afterwards.
    while (handle.IsRunning() && Time::TimeAsDouble() - start < limit)
        _engine.Frame();
    return static_cast<float>(Time::TimeAsDouble() - start);
}

bool TestBoard::Swipe(Direction direction)
{
    const Platform::MoveStart move = _platform->TryMove(direction, GetVoxel(), false, false);
    if (!move.allowed)
        return false;
    Settle(move.move);
    // Rebuild is called only after the wait for the slide, so it starts from the board the slide
    // has left.
    Settle(_platform->Rebuild());
    return true;
}

std::string TestBoard::Inconsistencies() const
{
    std::ostringstream problems;
    std::set<const Block*> onCells;
    int voxelCells = 0;
    for (const Cell* cell : _platform->Cells()) {
        const Block* block = cell->GetBlock();
        if (!block)
            continue;
        if (block->GetCell() != cell)
            problems << "cell (" << cell->Position().x << ", " << cell->Position().z
                     << ") names a block on another cell; ";
        if (!onCells.insert(block).second)
            problems << "a block stands on two cells; ";
        if (block == &GetVoxel())
            ++voxelCells;
        else if (std::find(_platform->Blocks().begin(), _platform->Blocks().end(), block) == _platform->Blocks().end())
            problems << "a block on a cell is not in the board's list; ";
    }
    // Goes the opposite way to the loop above: it catches a listed block that no cell names, which
    // a walk over the cells cannot see.
    for (const DestroyableBlock* block : _platform->Blocks())
        if (!block->GetCell() || block->GetCell()->GetBlock() != block)
            problems << "a listed block's cell does not name it; ";
    if (voxelCells != 1)
        problems << "the voxel stands on " << voxelCells << " cells; ";
    std::set<const Bonus*> shards(_platform->Bonuses().begin(), _platform->Bonuses().end());
    if (shards.size() != _platform->Bonuses().size())
        problems << "a shard is listed twice; ";
    return problems.str();
}
