#pragma once
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "feedback/Banner.h"
#include "pieces/BlockType.h"
#include "pieces/Direction.h"

class Block;
class BlockMoves;
class BoardGrid;
class BoardPieces;
class BoardSnapshot;
class BombBlock;
class Bonus;
class Cell;
class DestroyableBlock;
class LinePops;
class Material;
class QuietOperations;
class Template;
class Transform;
class TurnCycle;
class Voxel;
struct BoardState;

// The board: the 5 x 5 cells, the blocks and shards standing on them, and every board operation
// (moves, line pops and cascades, generation with its difficulty schedule, clearing, and the quiet
// operations the super powers and the tutorial use). The operations are the board's; each job is done
// by a part of its own (the grid, the pieces, moves, line pops, the turn cycle, the quiet operations,
// the saved state), and the board holds the settings, the events, the destroyed-blocks count and the
// shards' float.
class Platform : public SceneSingleton<Platform> {
public:
    class Strategy;

    static constexpr int FieldSize = 5;

    struct AxisData {
        Axis axis;
        AxisSide side;
    };
    // A computed move: no target (and no list) when the block cannot move.
    struct Move {
        Cell* target = nullptr;
        std::optional<std::vector<Block*>> blocksToPush;
    };
    struct MoveStart {
        bool allowed = false;
        WaitHandle move;
    };

    Platform();
    ~Platform() override;

    // Raised per generated block: when it is made, and when it has landed.
    Event<> BlocksGenerating;
    Event<> BlocksGenerated;
    // A block that pops outside a line pop.
    Event<Block&> BlockPopping;
    // Each time a blast wave reaches a cell, and once at each detonation.
    Event<> WaveSpreaded;
    Event<int> DestroyedBlocksCountChanged;
    // A new strategy took over (the schedule, or a clear); the HUD shows its next-block group on the
    // change to Strategy1.
    Event<const Strategy&> StrategyChanged;
    // A banner for the player (difficulty steps, figure names, praise); the scene shows it.
    Event<const Banner&> BannerRequested;

    const std::vector<DestroyableBlock*>& Blocks() const;
    std::vector<Bonus*>& Bonuses();
    const std::vector<Bonus*>& Bonuses() const;
    // The template the current strategy will place next, or null.
    const Template* NextBlock() const;
    int StrategySkipTurns() const;
    void SetStrategySkipTurns(int turns);
    int DestroyedBlocksCount() const { return _destroyedBlocksCount; }
    void SetDestroyedBlocksCount(int count);
    Voxel& GetVoxel() const;
    const Strategy& CurrentStrategy() const;
    const std::array<Cell*, FieldSize * FieldSize>& Cells() const;

    // Grid lookups.
    Cell* GetCellByPosition(int x, int z) const;
    Cell* GetCellByPosition(const glm::ivec3& position) const;
    Cell* GetCellNeighbour(const Cell& cell, Direction direction) const;
    static Direction VectorToDirection(const glm::ivec2& vector);
    AxisData DirectionToAxisData(Direction direction) const;
    std::vector<Cell*> GetEmptyCells() const;
    std::vector<Cell*> GetPerimeterCells(const Cell& cell, std::span<const int> perimeters) const;
    std::vector<DestroyableBlock*> GetNeighboursBlocks(const Block& block) const;
    const Template& GetBlockTemplate(int index) const;
    const Template& GetBlockTemplate(BlockType blockType) const;
    const Template& BonusTemplate() const;
    // The block templates by index (BlockType value): simple, bomb, stone.
    std::span<const Template* const> BlockTemplates() const { return _blockTemplates; }

    // What a block the board makes is made with; the strategies read it when they drop theirs.
    struct BlockSettings {
        float animationDuration = 1.0f;
        Ease animationEase = Ease::OutQuad;
        float moveDuration = 1.0f;
        Ease moveEase = Ease::OutQuad;
        Transform* blocksContainer = nullptr;
    };
    BlockSettings GetBlockSettings() const;

    // Moves.
    Move CalculateMove(Direction direction, const Cell& cell, bool ignoreStones, bool ignoreVoxel) const;
    bool HasMoves() const;
    MoveStart TryMove(Direction direction, Block& block, bool ignoreStones, bool ignoreVoxel);
    WaitHandle MoveBlock(Direction direction, Block& block, Cell& targetCell, std::vector<Block*> blocksToPush);
    // One step to an adjacent cell, pushing nothing.
    WaitHandle MoveBlock(Block& block, Cell& cell);

    // Line pops, bombs and cascades.
    WaitHandle Rebuild();
    WaitHandle DetonateBomb(BombBlock& bomb);
    // The blocks that would complete a line if the move were made; none when the block cannot move.
    std::optional<std::vector<Block*>> CalculateBlockMovePops(Direction direction, const Block& block,
                                                              bool ignoreStonesOnMove, bool ignoreVoxelOnMove) const;
    Bonus& CreateBonus(const glm::ivec3& position);
    void IncreaseDestroyedBlocksCount(int value);

    // Turn cycle.
    WaitHandle GenerateBlocks();
    WaitHandle Clear(bool clearBlocks, bool centerVoxel);
    // Generations made since the last clear, 0 before the first of a game.
    int GenerationsCount() const;
    // Lays that opening figure as the first generation of a game lays it (banner, steps, registration,
    // rebuild); later in a game it is laid and registered without touching the schedule.
    WaitHandle GenerateFigure(int index);

    // The board between two turns, and back: a restored board goes on as the saved one would have.
    // Restoring needs an empty board (a game cleared, or none started) and lays everything at once,
    // without animation; a state that can not be laid (cells off the board or taken twice, an unknown
    // piece, a strategy that does not match the schedule) changes nothing and gives the reason.
    BoardState SaveState() const;
    std::optional<std::string> RestoreState(const BoardState& state);
    // The strategy the difficulty schedule puts in force at that step counter.
    static std::string StrategyNameAt(int step);

    // Quiet operations: no line pops, no shards, no counting, no BlockPopping.
    DestroyableBlock& SilientCreateBlock(BlockType blockType, Cell& cell);
    DestroyableBlock& SilientCreateBlock(const Template& blockTemplate, Cell& cell);
    void SilientDestroyBlock(DestroyableBlock& block);
    WaitHandle SilientPopBlock(Block& block);
    WaitHandle SilientPopBlockAndDestroy(DestroyableBlock& block);
    WaitHandle SilientPullBlock(Block& block, Cell& cell);
    WaitHandle SilientCreateAndPullBlock(BlockType blockType, Cell& cell);
    WaitHandle SilientCreateAndPullBlock(const Template& blockTemplate, Cell& cell);
    WaitHandle SilientPopAndPullBlock(Block& block, Cell& cell);
    WaitHandle SilientPopAndPullNewBlock(DestroyableBlock& oldBlock, BlockType newBlockType, Cell& cell);
    WaitHandle SilientPopAndPullNewBlock(DestroyableBlock& oldBlock, const Template& newTemplate, Cell& cell);
    WaitHandle SilientPopAllBlocksAndDestroy(bool createBonus, bool increaseDestroyedBlocks);

    // Scene data, set while the board is laid out (before its creation step runs).
    struct SceneData {
        Transform* container = nullptr;
        std::shared_ptr<Material> material;
        float width = 0.02f;
        std::array<const Template*, 3> blockTemplates{};
        float animationDuration = 1.0f;
        Ease animationEase = Ease::OutCubic;
        float moveDuration = 1.0f;
        Ease moveEase = Ease::OutQuad;
        const Template* bonusTemplate = nullptr;
        Transform* blocksContainer = nullptr;
        Transform* bonusContainer = nullptr;
        Voxel* voxel = nullptr;
        std::array<Cell*, FieldSize * FieldSize> cells{};
        float waveDelay = 0.1f;
    };
    void SetSceneData(const SceneData& data);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The board's jobs; the operations above hand over to them. Made with the board, in this order,
    // each knowing only the parts it works with.
    std::unique_ptr<BoardPieces> _pieces;
    std::unique_ptr<BoardGrid> _grid;
    std::unique_ptr<BlockMoves> _moves;
    std::unique_ptr<LinePops> _pops;
    std::unique_ptr<QuietOperations> _quiet;
    std::unique_ptr<TurnCycle> _turns;
    std::unique_ptr<BoardSnapshot> _snapshot;

    std::array<const Template*, 3> _blockTemplates{};
    float _animationDuration = 1.0f;
    Ease _animationEase = Ease::OutQuad;
    float _moveDuration = 1.0f;
    Ease _moveEase = Ease::OutQuad;
    Transform* _blocksContainer = nullptr;
    Transform* _bonusContainer = nullptr;
    int _destroyedBlocksCount = 0;
    Tween _shardFloat;
};
