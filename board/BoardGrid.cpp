/*
 * Answers questions about places on the board. Coordinates are centred, from -2 to 2 on x and z,
 * and cells sit in a flat array row by row along z. Steps between cells follow the links the cells
 * hold themselves, while rings and empty cells are found by scanning the array. SetSettings has to
 * supply every cell first, because the ring search dereferences each entry.
 */
#include "board/BoardGrid.h"

#include <cmath>
#include <stdexcept>

#include "board/BoardPieces.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"

// The table is read by the numeric value of Direction, so its rows must stay in the order of the
// enumerators.
BoardGrid::BoardGrid(const BoardPieces& pieces)
    : _pieces(pieces), _directionToAxisData{{{Axis::Z, AxisSide::Greater},
                                             {Axis::Z, AxisSide::Lower},
                                             {Axis::X, AxisSide::Lower},
                                             {Axis::X, AxisSide::Greater}}}
{
}

void BoardGrid::SetSettings(const Settings& settings)
{
    _container = settings.container;
    _material = settings.material;
    _width = settings.width;
    _cells = settings.cells;
}

void BoardGrid::DrawGridLines() const
{
    if (!_container)
        return;
    const float half = FieldSize * 0.5f;
    // With a field of 5 the loop runs three times: a takes -0.5, -1.5, -2.5 and b the same values
    // above zero. Four lines a pass make twelve, the outer border at 2.5 included.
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
            // The end points lie at y = 0; the small lift keeps the lines out of that plane.
            line.transform().SetPosition(glm::vec3(0.0f, 0.01f, 0.0f));
            line.transform().SetParent(_container, true);
        }
    }
}

Cell* BoardGrid::GetCellByPosition(int x, int z) const
{
    const int half = FieldSize / 2;
    // The test rejects anything beyond 2 on either side: x = -3 gives 3 + 2 = 5 > 4. For x = 1, z
    // = -2 the index is 0 * 5 + 3 = 3.
    if (std::abs(x) + half > FieldSize - 1 || std::abs(z) + half > FieldSize - 1)
        return nullptr;
    return _cells[static_cast<std::size_t>((z + half) * FieldSize + (x + half))];
}

Cell* BoardGrid::GetCellByPosition(const glm::ivec3& position) const
{
    return GetCellByPosition(position.x, position.z);
}

// Hands back the link as it is; walks along a lane rely on a null link to end at the edge. The
// throw is reached only by a value outside the four directions.
Cell* BoardGrid::GetCellNeighbour(const Cell& cell, Direction direction) const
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

// The second component is the board's z. Vectors are not shortened to a unit step, so (0, 2)
// throws just as (0, 0) and (1, 1) do.
Direction BoardGrid::VectorToDirection(const glm::ivec2& vector)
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

Platform::AxisData BoardGrid::DirectionToAxisData(Direction direction) const
{
    // A negative value turns into a huge unsigned one, so the single comparison guards both ends.
    const auto index = static_cast<std::size_t>(direction);
    if (index >= _directionToAxisData.size())
        throw std::invalid_argument("Wrong neighbour identificator");
    return _directionToAxisData[index];
}

std::vector<Cell*> BoardGrid::GetEmptyCells() const
{
    const Voxel* voxel = _pieces.GetVoxel();
    const Cell* voxelCell = voxel ? voxel->GetCell() : nullptr;
    std::vector<Cell*> empty;
    for (Cell* cell : _cells)
        if (cell && cell->IsEmpty() && cell != voxelCell)
            empty.push_back(cell);
    return empty;
}

// Finds square rings: a cell belongs to ring n when the larger of its x and z distances is n. Ring
// 1 has eight cells around the centre but three around a corner, as places off the board are
// simply not in the array. Ring 0 is the cell itself. Results are grouped in the order of the
// perimeters, and a repeated perimeter repeats its cells.
std::vector<Cell*> BoardGrid::GetPerimeterCells(const Cell& cell, std::span<const int> perimeters) const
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

std::vector<DestroyableBlock*> BoardGrid::GetNeighboursBlocks(const Block& block) const
{
    std::vector<DestroyableBlock*> neighbours;
    if (const Cell* cell = block.GetCell())
        for (const Cell* neighbour : cell->Neighbours().GetExisted())
            if (auto* destroyable = dynamic_cast<DestroyableBlock*>(neighbour->GetBlock()))
                neighbours.push_back(destroyable);
    return neighbours;
}

// Rounds to nearest, because a plain cast would cut 1.9999 to 1 and -0.9999 to 0, a cell away from
// where the piece stands.
glm::ivec3 BoardGrid::Rounded(const glm::vec3& position)
{
    return {static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y)),
            static_cast<int>(std::lround(position.z))};
}
