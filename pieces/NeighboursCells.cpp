/*
 * Lists a cell's links in two fixed orders, one leaving out the null links and one keeping them.
 */
#include "pieces/NeighboursCells.h"

std::vector<Cell*> NeighboursCells::GetExisted() const
{
    std::vector<Cell*> existed;
    for (Cell* cell : {Forward, Backward, Left, Right})
        if (cell)
            existed.push_back(cell);
    return existed;
}

std::array<Cell*, 4> NeighboursCells::AsList() const { return {Forward, Right, Backward, Left}; }
