#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "board/Platform.h"
#include "content/BoardLayout.h"
#include "engine/Engine.h"
#include "engine/routine/WaitHandle.h"
#include "pieces/Cell.h"
#include "pieces/Direction.h"
#include "screens/MessageCanvas.h"

class Block;
class Bonus;
class Platform;
class Voxel;

// A board drawn from strings, laid out in a real headless scene and stepped with the fixed clock.
// Rows run from z = +2 (top) to z = -2, columns from x = -2 to x = +2:
//   V voxel, b simple block, B bomb, S whole stone, s damaged stone, * shard on an empty cell, . empty
class TestBoard {
public:
    using Rows = std::array<const char*, 5>;

    struct Banner {
        MessageCanvas::MessageType type;
        MessageCanvas::ColorScheme scheme;
        std::string code;
    };

    explicit TestBoard(const Rows& rows, std::uint64_t seed = 1, const BoardLayout::Settings& settings = {});
    ~TestBoard();
    TestBoard(const TestBoard&) = delete;
    TestBoard& operator=(const TestBoard&) = delete;

    Engine& GetEngine() { return _engine; }
    Platform& Board() const { return *_platform; }
    Voxel& GetVoxel() const;

    // Puts the voxel on another (empty) cell at once.
    void PlaceVoxel(int x, int z);
    // Adds a shard on any cell (under a block too).
    Bonus& AddShard(int x, int z);

    // The board as it stands now, in the notation above.
    std::array<std::string, 5> Drawn() const;
    std::optional<glm::ivec2> VoxelMoveTarget(Direction direction) const;
    Block* BlockAt(int x, int z) const;
    std::vector<glm::ivec2> ShardCells() const;

    // Frames until the handle has finished (or stopped), at most limit seconds; the seconds it took.
    float Settle(const WaitHandle& handle, float limit = 60.0f);
    void Advance(float seconds) { _engine.Advance(seconds); }
    // Moves the voxel as a swipe does, waits for the slide and the rebuild; false when refused.
    bool Swipe(Direction direction);

    // Every block's cell names it back, no two pieces share a cell, the block list matches the cells,
    // and the voxel stands on exactly one cell. Empty when all holds.
    std::string Inconsistencies() const;

    int Picked() const { return _picked; }
    const std::vector<Banner>& Banners() const { return _banners; }

private:
    Engine _engine;
    Platform* _platform = nullptr;
    int _picked = 0;
    std::vector<Banner> _banners;
};
