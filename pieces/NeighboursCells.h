#pragma once
#include <array>
#include <vector>

class Cell;

// The four links of a cell, copied from its scene data when the cell is created. Missing links
// (at the border) are null.
struct NeighboursCells {
    Cell* Forward = nullptr;
    Cell* Backward = nullptr;
    Cell* Left = nullptr;
    Cell* Right = nullptr;

    // The links that exist, in the order Forward, Backward, Left, Right.
    std::vector<Cell*> GetExisted() const;
    // All four, missing ones included, clockwise: Forward, Right, Backward, Left.
    std::array<Cell*, 4> AsList() const;
};
