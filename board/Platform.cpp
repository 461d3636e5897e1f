#include "board/Platform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "board/BoardState.h"
#include "board/FamilyStrategy.h"
#include "board/Strategy.h"
#include "board/Strategy0.h"
#include "engine/Waits.h"
#include "engine/core/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "localisation/LocalizationManager.h"
#include "pieces/BombBlock.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"
#include "util/ListExtensions.h"
#include "util/SequenceExtensions.h"

namespace {
constexpr float LinePopDelay = 0.25f;
constexpr float FirstShakeTime = 0.5f;
constexpr float ShakeTimeStep = 0.1f;
constexpr float ClearStepDelay = 0.05f;
constexpr float SecondChancePopDelay = 0.1f;

glm::ivec3 Rounded(const glm::vec3& position)
{
    return {static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y)),
            static_cast<int>(std::lround(position.z))};
}

int AxisCoordinate(const glm::ivec3& position, Axis axis) { return position[static_cast<int>(axis)]; }

struct StrategyChange {
    int step;
    Banner::ColorScheme scheme;
    float delay;
};
// The difficulty schedule: the step counter at which each harder strategy takes over.
constexpr StrategyChange Schedule[] = {
    {20, Banner::ColorScheme::Yellow, 2.0f},  {50, Banner::ColorScheme::Yellow, 2.0f},
    {100, Banner::ColorScheme::Orange, 3.0f}, {150, Banner::ColorScheme::Orange, 3.0f},
    {200, Banner::ColorScheme::Orange, 3.0f}, {250, Banner::ColorScheme::Red, 3.0f},
    {300, Banner::ColorScheme::Red, 3.0f},
};
constexpr int DifficultUpVariants = 13;
static_assert(std::size(Schedule) == FamilyStrategy::Table.size(), "one change of the schedule per harder strategy");

// The strategy in force at that step counter: 0 for the opening one, then the family's number.
int StrategyLevelAt(int step)
{
    int level = 0;
    for (const StrategyChange& change : Schedule)
        if (step >= change.step)
            ++level;
    return level;
}

std::shared_ptr<Platform::Strategy> MakeStrategy(int level, Platform& platform)
{
    if (level == 0)
        return std::make_shared<Strategy0>(platform);
    return std::make_shared<FamilyStrategy>(platform, level);
}
}

Platform::Platform()
    : _directionToAxisData{{{Axis::Z, AxisSide::Greater},
                            {Axis::Z, AxisSide::Lower},
                            {Axis::X, AxisSide::Lower},
                            {Axis::X, AxisSide::Greater}}}
{
}

Platform::~Platform() = default;

void Platform::SetSceneData(const SceneData& data)
{
    _container = data.container;
    _material = data.material;
    _width = data.width;
    _blockTemplates = data.blockTemplates;
    _animationDuration = data.animationDuration;
    _animationEase = data.animationEase;
    _moveDuration = data.moveDuration;
    _moveEase = data.moveEase;
    _bonusTemplate = data.bonusTemplate;
    _blocksContainer = data.blocksContainer;
    _bonusContainer = data.bonusContainer;
    _voxel = data.voxel;
    _cells = data.cells;
    _waveDelay = data.waveDelay;
}

void Platform::Awake()
{
    SceneSingleton<Platform>::Awake();
    DrawGridLines();
    _strategy = std::make_shared<Strategy0>(*this);
    _generatingEnumerator.reset();
    // The voxel starts the game on the centre cell.
    if (_voxel) {
        if (Cell* centre = GetCellByPosition(0, 0)) {
            _voxel->SetCell(centre);
            centre->SetBlock(_voxel);
        }
        const Ref<Platform> board(this);
        _voxel->SetBoardBonuses([board] { return board ? board->Bonuses() : std::vector<Bonus*>(); });
    }
}

void Platform::Start()
{
    // The shards float up and down for the whole life of the board.
    if (_bonusContainer)
        _shardFloat = IdleMotions::Current().Hold(Tweens::LocalMoveY(*_bonusContainer, 0.6f, 1.0f)
                                                      .From(0.4f)
                                                      .SetEase(Ease::InOutSine)
                                                      .SetLoops(-1, LoopType::Yoyo));
}

void Platform::OnDestroy() { _shardFloat.Kill(); }

void Platform::DrawGridLines()
{
    if (!_container)
        return;
    const float half = FieldSize * 0.5f;
    for (int i = 1; i <= (FieldSize + 1) / 2; ++i) {
        const float a = 0.5f - static_cast<float>(i);
        const float b = static_cast<float>(i) - 0.5f;
        const std::pair<glm::vec3, glm::vec3> lines[] = {
            {{a, 0.0f, -half}, {a, 0.0f, half}},
            {{b, 0.0f, -half}, {b, 0.0f, half}},
            {{-half, 0.0f, a}, {half, 0.0f, a}},
            {{-half, 0.0f, b}, {half, 0.0f, b}},
        };
        for (const auto& [start, end] : lines) {
            GameObject& line = GameObject::Create("line");
            line.AddComponent<LineRenderer>(start, end, _width, _material);
            line.transform().SetPosition(glm::vec3(0.0f, 0.01f, 0.0f));
            line.transform().SetParent(_container, true);
        }
    }
}

const Template* Platform::NextBlock() const { return _strategy->NextBlockTemplate(); }

int Platform::StrategySkipTurns() const { return _strategy->SkipTurns(); }

void Platform::SetStrategySkipTurns(int turns) { _strategy->SetSkipTurns(turns); }

void Platform::SetDestroyedBlocksCount(int count)
{
    _destroyedBlocksCount = count;
    DestroyedBlocksCountChanged(count);
}

void Platform::IncreaseDestroyedBlocksCount(int value) { SetDestroyedBlocksCount(_destroyedBlocksCount + value); }

Cell* Platform::GetCellByPosition(int x, int z) const
{
    const int half = FieldSize / 2;
    if (std::abs(x) + half > FieldSize - 1 || std::abs(z) + half > FieldSize - 1)
        return nullptr;
    return _cells[static_cast<std::size_t>((z + half) * FieldSize + (x + half))];
}

Cell* Platform::GetCellByPosition(const glm::ivec3& position) const
{
    return GetCellByPosition(position.x, position.z);
}

Cell* Platform::GetCellNeighbour(const Cell& cell, Direction direction) const
{
    const NeighboursCells& links = cell.Neighbours();
    switch (direction) {
    case Direction::Forward: return links.Forward;
    case Direction::Backward: return links.Backward;
    case Direction::Left: return links.Left;
    case Direction::Right: return links.Right;
    }
    throw std::invalid_argument("Wrong neighbour identificator");
}

Direction Platform::VectorToDirection(const glm::ivec2& vector)
{
    if (vector == glm::ivec2(0, 1))
        return Direction::Forward;
    if (vector == glm::ivec2(1, 0))
        return Direction::Right;
    if (vector == glm::ivec2(0, -1))
        return Direction::Backward;
    if (vector == glm::ivec2(-1, 0))
        return Direction::Left;
    throw std::invalid_argument("Can not convert vector to direction");
}

Platform::AxisData Platform::DirectionToAxisData(Direction direction) const
{
    const auto index = static_cast<std::size_t>(direction);
    if (index >= _directionToAxisData.size())
        throw std::invalid_argument("Wrong neighbour identificator");
    return _directionToAxisData[index];
}

std::vector<Cell*> Platform::GetEmptyCells() const
{
    const Cell* voxelCell = _voxel ? _voxel->GetCell() : nullptr;
    std::vector<Cell*> empty;
    for (Cell* cell : _cells)
        if (cell && cell->IsEmpty() && cell != voxelCell)
            empty.push_back(cell);
    return empty;
}

std::vector<Cell*> Platform::GetPerimeterCells(const Cell& cell, std::span<const int> perimeters) const
{
    std::vector<Cell*> found;
    const glm::ivec3 centre = cell.Position();
    for (const int perimeter : perimeters) {
        for (Cell* candidate : _cells) {
            const glm::ivec3 delta = candidate->Position() - centre;
            const int dx = std::abs(delta.x);
            const int dz = std::abs(delta.z);
            if ((dx == perimeter && dz <= perimeter) || (dz == perimeter && dx <= perimeter))
                found.push_back(candidate);
        }
    }
    return found;
}

std::vector<DestroyableBlock*> Platform::GetNeighboursBlocks(const Block& block) const
{
    std::vector<DestroyableBlock*> neighbours;
    if (const Cell* cell = block.GetCell())
        for (const Cell* neighbour : cell->Neighbours().GetExisted())
            if (auto* destroyable = dynamic_cast<DestroyableBlock*>(neighbour->GetBlock()))
                neighbours.push_back(destroyable);
    return neighbours;
}

const Template& Platform::GetBlockTemplate(int index) const
{
    return *_blockTemplates.at(static_cast<std::size_t>(index));
}

Platform::BlockSettings Platform::GetBlockSettings() const
{
    return {_animationDuration, _animationEase, _moveDuration, _moveEase, _blocksContainer};
}

const Template& Platform::GetBlockTemplate(BlockType blockType) const
{
    return GetBlockTemplate(static_cast<int>(blockType));
}

namespace {
bool IsObstacle(const Block& block, bool ignoreStones, bool ignoreVoxel)
{
    if (block.Type() == BlockType::Voxel)
        return !ignoreVoxel;
    if (const auto* stone = dynamic_cast<const StoneBlock*>(&block))
        // A damaged stone no longer stops the lane; it is pushed like any other block.
        return !ignoreStones && stone->Health() != StoneBlock::State::Damaged;
    return false;
}
}

Platform::Move Platform::CalculateMove(Direction direction, const Cell& cell, bool ignoreStones, bool ignoreVoxel) const
{
    std::vector<Block*> blocks;
    int emptyCount = 0;
    for (const Cell* lane = GetCellNeighbour(cell, direction); lane; lane = GetCellNeighbour(*lane, direction)) {
        Block* block = lane->GetBlock();
        if (!block) {
            ++emptyCount;
            continue;
        }
        if (IsObstacle(*block, ignoreStones, ignoreVoxel))
            break;
        blocks.push_back(block);
    }
    if (emptyCount == 0)
        return {};
    // Gaps behind the pushed blocks count too, so the lane closes up against the obstacle.
    const Cell* target = &cell;
    for (int i = 0; i < emptyCount; ++i)
        target = GetCellNeighbour(*target, direction);
    return {const_cast<Cell*>(target), std::move(blocks)};
}

bool Platform::HasMoves() const
{
    const Cell* cell = _voxel ? _voxel->GetCell() : nullptr;
    if (!cell)
        return false;
    for (const Direction direction : {Direction::Forward, Direction::Backward, Direction::Left, Direction::Right})
        if (CalculateMove(direction, *cell, false, false).target)
            return true;
    return false;
}

Platform::MoveStart Platform::TryMove(Direction direction, Block& block, bool ignoreStones, bool ignoreVoxel)
{
    const Cell* cell = block.GetCell();
    if (!cell)
        return {};
    Move move = CalculateMove(direction, *cell, ignoreStones, ignoreVoxel);
    if (!move.target)
        return {};
    return {true, StartRoutine(MoveRoutine(block, *move.target, std::move(*move.blocksToPush), direction))};
}

WaitHandle Platform::MoveBlock(Direction direction, Block& block, Cell& targetCell, std::vector<Block*> blocksToPush)
{
    return StartRoutine(MoveRoutine(block, targetCell, std::move(blocksToPush), direction));
}

WaitHandle Platform::MoveBlock(Block& block, Cell& cell)
{
    const Cell* from = block.GetCell();
    if (!from)
        throw std::invalid_argument("The block to move stands on no cell");
    const glm::ivec3 delta = cell.Position() - from->Position();
    const Direction direction = VectorToDirection(glm::ivec2(delta.x, delta.z));
    return StartRoutine(MoveRoutine(block, cell, {}, direction));
}

std::vector<Bonus*> Platform::BonusesAhead(const Cell& from, Axis axis, AxisSide side) const
{
    const Axis other = axis == Axis::X ? Axis::Z : Axis::X;
    const glm::ivec3 origin = from.Position();
    const int sign = static_cast<int>(side);
    std::vector<Bonus*> ahead;
    for (Bonus* bonus : _bonuses) {
        const glm::ivec3 position = Rounded(bonus->transform().Position());
        if (AxisCoordinate(position, other) != AxisCoordinate(origin, other))
            continue;
        const int difference = AxisCoordinate(position, axis) - AxisCoordinate(origin, axis);
        if (difference * sign > 0)
            ahead.push_back(bonus);
    }
    return ahead;
}

Routine Platform::MoveRoutine(Block& block, Cell& target, std::vector<Block*> blocksToPush, Direction direction)
{
    const auto [axis, side] = DirectionToAxisData(direction);
    Ref<Block> mover(block);
    Ref<Cell> from(block.GetCell());
    std::vector<Ref<Block>> pushed(blocksToPush.begin(), blocksToPush.end());
    const std::vector<Bonus*> shards = from ? BonusesAhead(*from, axis, side) : std::vector<Bonus*>{};
    for (Block* push : blocksToPush)
        push->StartCollectingBonuses(shards, axis, side);
    block.StartCollectingBonuses(shards, axis, side);
    co_await block.Move(target, blocksToPush, axis, side);
    if (!mover)
        co_return;

    // The cells still name the old places: rewrite them from where the blocks really stand.
    mover->StopCollectingBonuses();
    for (const Ref<Block>& push : pushed) {
        if (!push)
            continue;
        push->StopCollectingBonuses();
        if (Cell* old = push->GetCell(); old && old->GetBlock() == push.Get())
            old->SetBlock(nullptr);
    }
    for (const Ref<Block>& push : pushed) {
        if (!push)
            continue;
        Cell* landed = GetCellByPosition(Rounded(push->transform().Position()));
        push->SetCell(landed);
        if (landed)
            landed->SetBlock(push.Get());
    }
    if (Cell* old = from.Get(); old && old->GetBlock() == mover.Get())
        old->SetBlock(nullptr);
    Cell* landed = GetCellByPosition(Rounded(mover->transform().Position()));
    mover->SetCell(landed);
    if (landed)
        landed->SetBlock(mover.Get());
}

WaitHandle Platform::Rebuild()
{
    std::vector<DestroyableBlock*> popSet;
    const auto addFullLines = [&](int coordinate) {
        std::vector<int> keys;
        std::vector<std::vector<DestroyableBlock*>> groups;
        for (DestroyableBlock* block : _blocks) {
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
    addFullLines(2);
    addFullLines(0);
    if (popSet.empty())
        return WaitHandle::Completed();
    return StartRoutine(RebuildRoutine(std::move(popSet)));
}

Routine Platform::RebuildRoutine(std::vector<DestroyableBlock*> popSet)
{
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

WaitHandle Platform::PopUpLine(std::vector<DestroyableBlock*> blocks)
{
    _isGroupPopping = true;
    IncreaseDestroyedBlocksCount(static_cast<int>(blocks.size()));
    return StartRoutine(PopUpLineRoutine(std::move(blocks)));
}

Routine Platform::BlockPopRoutine(DestroyableBlock& block, float shakeTime)
{
    Ref<DestroyableBlock> kept(block);
    co_await Tweens::ShakePosition(block.transform(), shakeTime, 0.05f, 50, 90.0f, false, false);
    co_await Wait::Seconds(0.2f);
    if (!kept)
        co_return;
    co_await Tweens::Scale(kept->transform(), 0.8f, 0.25f).SetEase(Ease::OutExpo);
    co_await Wait::Seconds(0.1f);
    if (!kept)
        co_return;
    Tweens::Scale(kept->transform(), 1.0f, 0.25f).SetEase(Ease::OutExpo);
    VibrationManager::Instance().VibrateLight();
    SoundManager::Instance().PlayGroupPoppingSound();
    co_await kept->TakeDamage();
}

Routine Platform::PopUpLineRoutine(std::vector<DestroyableBlock*> blocks)
{
    co_await StartRoutine(LineRoutine(std::move(blocks)));
    _isGroupPopping = false;
}

Routine Platform::LineRoutine(std::vector<DestroyableBlock*> blocks)
{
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
        last = StartRoutine(BlockPopRoutine(*order[i], FirstShakeTime + ShakeTimeStep * static_cast<float>(i)));
    }
    co_await last;
}

WaitHandle Platform::PopUpCascade(const std::vector<BombBlock*>& bombs) { return StartRoutine(CascadeRoutine(bombs)); }

Routine Platform::CascadeRoutine(std::vector<BombBlock*> bombs)
{
    std::vector<WaitHandle> detonations;
    for (BombBlock* bomb : bombs)
        detonations.push_back(StartRoutine(DetonationRoutine(*bomb)));
    co_await WaitAll(*this, detonations);
}

WaitHandle Platform::DetonateBomb(BombBlock& bomb) { return StartRoutine(DetonationRoutine(bomb)); }

Routine Platform::DetonationRoutine(BombBlock& bomb)
{
    Cell* cell = bomb.GetCell();
    bomb.TakeDamage();
    static const std::array<std::string, 2> praise{"word excellent", "word great"};
    ShowBanner(Banner::MessageType::Regular, Banner::ColorScheme::Green, 1.0f,
               SequenceExtensions::GetRandomElement(praise));
    IncreaseDestroyedBlocksCount(1);
    if (!cell)
        co_return;
    cell->AnimateToWaveColor(_waveDelay);
    SoundManager::Instance().PlayBombWaveSound();
    WaveSpreaded();
    std::vector<WaitHandle> waves;
    for (const Direction direction : {Direction::Forward, Direction::Right, Direction::Backward, Direction::Left})
        waves.push_back(StartRoutine(WaveRoutine(*cell, direction)));
    co_await WaitAll(*this, waves);
}

Routine Platform::WaveRoutine(Cell& from, Direction direction)
{
    Cell* cell = &from;
    while (true) {
        co_await Wait::Seconds(_waveDelay);
        cell = GetCellNeighbour(*cell, direction);
        if (!cell)
            co_return;
        cell->AnimateToWaveColor(_waveDelay);
        WaveSpreaded();
        Block* block = cell->GetBlock();
        // The voxel is never harmed; the wave runs on past it.
        if (!block || block->Type() == BlockType::Voxel)
            continue;
        if (block->Type() == BlockType::Bomb) {
            co_await StartRoutine(DetonationRoutine(static_cast<BombBlock&>(*block)));
            co_return;
        }
        if (auto* destroyable = dynamic_cast<DestroyableBlock*>(block))
            destroyable->TakeDamage();
        // A whole stone takes the hit and stops the wave; a later wave breaks it.
        if (const auto* stone = dynamic_cast<const StoneBlock*>(cell->GetBlock());
            stone && stone->Health() != StoneBlock::State::Broken)
            co_return;
        IncreaseDestroyedBlocksCount(1);
    }
}

std::optional<std::vector<Block*>> Platform::CalculateBlockMovePops(Direction direction, const Block& block,
                                                                    bool ignoreStonesOnMove,
                                                                    bool ignoreVoxelOnMove) const
{
    const Cell* cell = block.GetCell();
    if (!cell)
        return std::nullopt;
    const Move move = CalculateMove(direction, *cell, ignoreStonesOnMove, ignoreVoxelOnMove);
    if (!move.target)
        return std::nullopt;

    const glm::ivec3 target = move.target->Position();
    const glm::ivec3 step = glm::clamp(target - cell->Position(), glm::ivec3(-1), glm::ivec3(1));
    const glm::ivec3 across = step.z != 0 ? glm::ivec3(1, 0, 0) : glm::ivec3(0, 0, 1);

    std::vector<Block*> result;
    const auto testLanding = [&](Block& landing, const glm::ivec3& at) {
        std::vector<Block*> buffer;
        for (const int sign : {1, -1}) {
            for (glm::ivec3 walk = at + across * sign; const Cell* next = GetCellByPosition(walk);
                 walk += across * sign)
                if (Block* other = next->GetBlock(); other && other->Type() != BlockType::Voxel)
                    buffer.push_back(other);
        }
        if (static_cast<int>(buffer.size()) + 1 == FieldSize) {
            result.push_back(&landing);
            result.insert(result.end(), buffer.begin(), buffer.end());
        }
    };
    if (block.Type() != BlockType::Voxel)
        testLanding(const_cast<Block&>(block), target);
    const std::vector<Block*>& pushed = *move.blocksToPush;
    for (std::size_t i = 0; i < pushed.size(); ++i)
        if (pushed[i]->Type() != BlockType::Voxel)
            testLanding(*pushed[i], target + step * static_cast<int>(i + 1));
    return result;
}

Bonus& Platform::CreateBonus(const glm::ivec3& position)
{
    Bonus& bonus = Bonus::Factory::Create(*_bonusTemplate, glm::vec3(position), _animationDuration, _animationEase,
                                          *_bonusContainer);
    bonus.Popping.Add([this](Element& element) { Bonus_Popping(element); });
    _bonuses.push_back(&bonus);
    return bonus;
}

void Platform::LeaveBonus(const Cell& cell)
{
    // A cell holds one shard object: a block popping over one that lies there already adds to its count,
    // so every destroyed block's shard is worth its point.
    const glm::ivec3 position = cell.Position();
    for (Bonus* lying : _bonuses) {
        const glm::ivec3 at = Rounded(lying->transform().Position());
        if (!lying->Collected() && at.x == position.x && at.z == position.z) {
            lying->AddOne();
            return;
        }
    }
    CreateBonus(glm::ivec3(position.x, 0, position.z));
}

void Platform::ListenToBlock(DestroyableBlock& block)
{
    block.Popping.Add([this](Element& element) { Block_Popping(element); });
}

void Platform::Block_Popping(Element& element)
{
    auto& block = static_cast<DestroyableBlock&>(element);
    if (!_isGroupPopping)
        BlockPopping(block);
    Cell* cell = block.GetCell();
    if (cell && cell->GetBlock() == &block)
        cell->SetBlock(nullptr);
    std::erase(_blocks, &block);
    if (!_clearing && cell)
        LeaveBonus(*cell);
}

void Platform::Bonus_Popping(Element& element) { std::erase(_bonuses, static_cast<Bonus*>(&element)); }

void Platform::ShowBanner(Banner::MessageType type, Banner::ColorScheme scheme, float delay, const std::string& code)
{
    BannerRequested(Banner{type, scheme, delay, LocalizationManager::Instance().GetText(code)});
}

int Platform::GenerationsCount() const { return _generatingEnumerator ? *_generatingEnumerator + 2 : 0; }

WaitHandle Platform::GenerateBlocks()
{
    const int step = _generatingEnumerator ? *_generatingEnumerator + 1 : -1;
    _generatingEnumerator = step;
    ChangeStrategy(step);
    return StartRoutine(GenerationRoutine(_strategy, _strategy->Generate()));
}

void Platform::ChangeStrategy(int step)
{
    for (int level = 1; level <= 7; ++level) {
        const StrategyChange& change = Schedule[level - 1];
        if (change.step != step)
            continue;
        _strategy = MakeStrategy(level, *this);
        const std::string code = "difficult up " + std::to_string(Random::Range(0, DifficultUpVariants));
        ShowBanner(Banner::MessageType::Level, change.scheme, change.delay, code);
        StrategyChanged(*_strategy);
        return;
    }
}

WaitHandle Platform::GenerateFigure(int index)
{
    auto* opening = dynamic_cast<Strategy0*>(_strategy.get());
    if (opening && !_generatingEnumerator) {
        opening->SetFigureIndex(index);
        return GenerateBlocks();
    }
    // Past the opening turn the figure is laid on its own, registered and rebuilt like a generation.
    auto layer = std::make_shared<Strategy0>(*this);
    return StartRoutine(FigureGenerationRoutine(layer, index));
}

Routine Platform::FigureGenerationRoutine(std::shared_ptr<Strategy0> layer, int index)
{
    const int clearCount = _clearCount;
    co_await layer->LayFigure(index);
    co_await RegisterGenerated(layer->Blocks(), clearCount);
}

Routine Platform::GenerationRoutine(std::shared_ptr<Strategy> strategy, WaitHandle work)
{
    // The strategy reads the board as it is now; its blocks are only listed once they have landed.
    const int clearCount = _clearCount;
    co_await work;
    co_await RegisterGenerated(strategy->Blocks(), clearCount);
}

WaitHandle Platform::RegisterGenerated(std::vector<DestroyableBlock*> blocks, int clearCount)
{
    if (clearCount != _clearCount) {
        // The board was cleared while these were landing: they belong to a game that has ended.
        for (DestroyableBlock* block : blocks)
            SilientDestroyBlock(*block);
        return WaitHandle::Completed();
    }
    if (blocks.empty())
        return WaitHandle::Completed();
    for (DestroyableBlock* block : blocks) {
        if (const Cell* cell = block->GetCell()) {
            // A block dropped on a shard removes it; nobody is credited.
            for (Bonus* bonus : std::vector<Bonus*>(_bonuses)) {
                const glm::ivec3 at = Rounded(bonus->transform().Position());
                if (at.x == cell->Position().x && at.z == cell->Position().z)
                    bonus->Collect();
            }
        }
        ListenToBlock(*block);
    }
    _blocks.insert(_blocks.end(), blocks.begin(), blocks.end());
    return Rebuild();
}

WaitHandle Platform::Clear(bool clearBlocks, bool centerVoxel)
{
    return StartRoutine(ClearRoutine(clearBlocks, centerVoxel));
}

Routine Platform::ClearRoutine(bool clearBlocks, bool centerVoxel)
{
    ++_clearCount;
    _clearing = true;
    if (clearBlocks)
        SetDestroyedBlocksCount(0);
    while (!_blocks.empty()) {
        _blocks.front()->Pop(true);
        co_await Wait::Seconds(ClearStepDelay);
    }
    while (!_bonuses.empty()) {
        _bonuses.front()->Pop(true);
        co_await Wait::Seconds(ClearStepDelay);
    }
    Cell* centre = GetCellByPosition(0, 0);
    if (centerVoxel && _voxel && centre) {
        if (_voxel->GetCell() != centre) {
            co_await _voxel->Pop(false);
            _voxel->transform().SetPosition(glm::vec3(0.0f, 5.0f, 0.0f));
            co_await _voxel->Pull();
        }
        if (Cell* old = _voxel->GetCell(); old && old->GetBlock() == _voxel)
            old->SetBlock(nullptr);
        _voxel->SetCell(centre);
        centre->SetBlock(_voxel);
    }
    if (_voxel)
        _voxel->ResetSuperPowerCost();
    _generatingEnumerator.reset();
    _strategy = std::make_shared<Strategy0>(*this);
    StrategyChanged(*_strategy);
    _clearing = false;
}

DestroyableBlock& Platform::SilientCreateBlock(BlockType blockType, Cell& cell)
{
    return SilientCreateBlock(GetBlockTemplate(blockType), cell);
}

DestroyableBlock& Platform::SilientCreateBlock(const Template& blockTemplate, Cell& cell)
{
    DestroyableBlock& block = DestroyableBlock::Factory::Create(blockTemplate, cell, _animationDuration, _animationEase,
                                                                _moveDuration, _moveEase, *_blocksContainer);
    const glm::ivec3 at = cell.Position();
    block.transform().SetPosition(glm::vec3(at.x, 0.0f, at.z));
    block.SetAlpha(1.0f);
    ListenToBlock(block);
    _blocks.push_back(&block);
    return block;
}

void Platform::SilientDestroyBlock(DestroyableBlock& block)
{
    if (Cell* cell = block.GetCell(); cell && cell->GetBlock() == &block)
        cell->SetBlock(nullptr);
    std::erase(_blocks, &block);
    GameObject::Destroy(&block.gameObject());
}

WaitHandle Platform::SilientPopBlock(Block& block)
{
    if (Cell* cell = block.GetCell(); cell && cell->GetBlock() == &block)
        cell->SetBlock(nullptr);
    block.SetCell(nullptr);
    SoundManager::Instance().PlayMovingSound();
    return block.PopSilient();
}

WaitHandle Platform::SilientPopBlockAndDestroy(DestroyableBlock& block)
{
    return StartRoutine(SilientPopBlockAndDestroyRoutine(block));
}

Routine Platform::SilientPopBlockAndDestroyRoutine(DestroyableBlock& block)
{
    Ref<DestroyableBlock> kept(block);
    co_await SilientPopBlock(block);
    if (!kept)
        co_return;
    std::erase(_blocks, kept.Get());
    GameObject::Destroy(&kept->gameObject());
}

WaitHandle Platform::SilientPullBlock(Block& block, Cell& cell)
{
    block.SetCell(&cell);
    cell.SetBlock(&block);
    const glm::ivec3 at = cell.Position();
    block.transform().SetPosition(glm::vec3(at.x, 5.0f, at.z));
    SoundManager::Instance().PlayPullSound();
    VibrationManager::Instance().VibrateHeavy();
    return block.Pull();
}

WaitHandle Platform::SilientCreateAndPullBlock(BlockType blockType, Cell& cell)
{
    return SilientCreateAndPullBlock(GetBlockTemplate(blockType), cell);
}

WaitHandle Platform::SilientCreateAndPullBlock(const Template& blockTemplate, Cell& cell)
{
    DestroyableBlock& block = SilientCreateBlock(blockTemplate, cell);
    return SilientPullBlock(block, cell);
}

WaitHandle Platform::SilientPopAndPullBlock(Block& block, Cell& cell)
{
    return StartRoutine(SilientPopAndPullBlockRoutine(block, cell));
}

Routine Platform::SilientPopAndPullBlockRoutine(Block& block, Cell& cell)
{
    Ref<Block> kept(block);
    co_await SilientPopBlock(block);
    if (kept)
        co_await SilientPullBlock(*kept, cell);
}

WaitHandle Platform::SilientPopAndPullNewBlock(DestroyableBlock& oldBlock, BlockType newBlockType, Cell& cell)
{
    return SilientPopAndPullNewBlock(oldBlock, GetBlockTemplate(newBlockType), cell);
}

WaitHandle Platform::SilientPopAndPullNewBlock(DestroyableBlock& oldBlock, const Template& newTemplate, Cell& cell)
{
    return StartRoutine(SilientPopAndPullNewBlockRoutine(oldBlock, newTemplate, cell));
}

Routine Platform::SilientPopAndPullNewBlockRoutine(DestroyableBlock& oldBlock, const Template& newTemplate, Cell& cell)
{
    co_await SilientPopBlockAndDestroy(oldBlock);
    co_await SilientCreateAndPullBlock(newTemplate, cell);
}

WaitHandle Platform::SilientPopAllBlocksAndDestroy(bool createBonus, bool increaseDestroyedBlocks)
{
    return StartRoutine(SilientPopAllBlocksAndDestroyRoutine(createBonus, increaseDestroyedBlocks));
}

Routine Platform::SilientPopAllBlocksAndDestroyRoutine(bool createBonus, bool increaseDestroyedBlocks)
{
    std::vector<Ref<DestroyableBlock>> blocks(_blocks.begin(), _blocks.end());
    WaitHandle last;
    for (const Ref<DestroyableBlock>& block : blocks) {
        if (!block)
            continue;
        if (createBonus)
            if (const Cell* cell = block->GetCell())
                LeaveBonus(*cell);
        if (increaseDestroyedBlocks)
            IncreaseDestroyedBlocksCount(1);
        last = SilientPopBlockAndDestroy(*block);
        co_await Wait::Seconds(SecondChancePopDelay);
    }
    co_await last;
}

std::string Platform::StrategyNameAt(int step)
{
    const int level = StrategyLevelAt(step);
    return level == 0 ? "Strategy0" : FamilyStrategy::Table[static_cast<std::size_t>(level - 1)].name;
}

BoardState Platform::SaveState() const
{
    BoardState state;
    for (const DestroyableBlock* block : _blocks) {
        const Cell* cell = block->GetCell();
        if (!cell)
            continue;
        const auto* stone = dynamic_cast<const StoneBlock*>(block);
        state.blocks.push_back({{cell->Position().x, cell->Position().z},
                                block->Type(),
                                stone && stone->Health() == StoneBlock::State::Damaged});
    }
    for (const Bonus* bonus : _bonuses)
        if (!bonus->Collected()) {
            const glm::ivec3 at = Rounded(bonus->transform().Position());
            // A cell's count is its cell listed that many times.
            for (int i = 0; i < bonus->Count(); ++i)
                state.shards.emplace_back(at.x, at.z);
        }
    if (const Cell* cell = _voxel ? _voxel->GetCell() : nullptr)
        state.voxel = {cell->Position().x, cell->Position().z};
    state.destroyedBlocks = _destroyedBlocksCount;
    state.generationStep = _generatingEnumerator;
    state.strategy = _strategy->Name();
    state.turnState = _strategy->State();
    return state;
}

std::optional<std::string> Platform::RestoreState(const BoardState& state)
{
    if (!_blocks.empty() || !_bonuses.empty() || _generatingEnumerator || _clearing)
        return "the board is not empty";
    if (!_voxel)
        return "the board has no voxel";
    std::array<bool, FieldSize * FieldSize> taken{};
    const auto take = [&](const glm::ivec2& at) -> bool {
        const Cell* cell = GetCellByPosition(at.x, at.y);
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
        if (piece.damaged && piece.type != BlockType::Stone)
            return "a damaged piece that is no stone";
        if (!take(piece.cell))
            return "a piece off the board or on a taken cell";
    }
    for (const glm::ivec2& shard : state.shards)
        if (!GetCellByPosition(shard.x, shard.y))
            return "a shard off the board";
    if (state.destroyedBlocks < 0)
        return "a negative count of destroyed blocks";
    if (!state.generationStep || *state.generationStep < -1)
        return "no generation made yet";
    if (state.strategy != StrategyNameAt(*state.generationStep))
        return "the strategy " + state.strategy + " is not the one of generation " +
               std::to_string(*state.generationStep + 2);
    std::shared_ptr<Strategy> strategy = MakeStrategy(StrategyLevelAt(*state.generationStep), *this);
    if (!strategy->Restore(state.turnState))
        return "the strategy's turn state is out of range";

    Cell& voxelCell = *GetCellByPosition(state.voxel.x, state.voxel.y);
    if (Cell* old = _voxel->GetCell(); old && old->GetBlock() == _voxel)
        old->SetBlock(nullptr);
    _voxel->SetCell(&voxelCell);
    voxelCell.SetBlock(_voxel);
    _voxel->transform().SetPosition(glm::vec3(state.voxel.x, 0.0f, state.voxel.y));
    for (const BoardState::Piece& piece : state.blocks) {
        DestroyableBlock& block = SilientCreateBlock(piece.type, *GetCellByPosition(piece.cell.x, piece.cell.y));
        if (piece.damaged)
            static_cast<StoneBlock&>(block).DestructImmediate(true);
    }
    for (const glm::ivec2& shard : state.shards)
        if (Cell* cell = GetCellByPosition(shard.x, shard.y))
            LeaveBonus(*cell);
    SetDestroyedBlocksCount(state.destroyedBlocks);
    _generatingEnumerator = state.generationStep;
    // No StrategyChanged: the game that continues shows what its strategy needs itself.
    _strategy = std::move(strategy);
    return std::nullopt;
}
