#pragma once
#include <array>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "board/Platform.h"
#include "pieces/Direction.h"

class BoardPieces;
class Block;
class Cell;
class DestroyableBlock;
class Material;
class Transform;

// The board's 5 x 5 cells: the lookups by coordinates, neighbours, rings and direction, and the grid
// lines drawn between the cells.
class BoardGrid {
public:
    static constexpr int FieldSize = Platform::FieldSize;
    using Cells = std::array<Cell*, FieldSize * FieldSize>;

    struct Settings {
        Transform* container = nullptr;
        std::shared_ptr<Material> material;
        float width = 1.0f;
        Cells cells{};
    };

    // The voxel's cell, which never counts as empty, is read from the pieces.
    explicit BoardGrid(const BoardPieces& pieces);

    void SetSettings(const Settings& settings);
    // The twelve lines bounding the cells, under the settings' container (none without one).
    void DrawGridLines() const;

    const Cells& GetCells() const { return _cells; }
    Cell* GetCellByPosition(int x, int z) const;
    Cell* GetCellByPosition(const glm::ivec3& position) const;
    Cell* GetCellNeighbour(const Cell& cell, Direction direction) const;
    static Direction VectorToDirection(const glm::ivec2& vector);
    Platform::AxisData DirectionToAxisData(Direction direction) const;
    std::vector<Cell*> GetEmptyCells() const;
    std::vector<Cell*> GetPerimeterCells(const Cell& cell, std::span<const int> perimeters) const;
    std::vector<DestroyableBlock*> GetNeighboursBlocks(const Block& block) const;

    // The whole cell coordinates of a world position (pieces end their animations on whole numbers).
    static glm::ivec3 Rounded(const glm::vec3& position);

private:
    const BoardPieces& _pieces;
    Transform* _container = nullptr;
    std::shared_ptr<Material> _material;
    float _width = 1.0f;
    Cells _cells{};
    std::array<Platform::AxisData, 4> _directionToAxisData;
};
