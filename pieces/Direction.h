#pragma once

// The board's direction vocabulary, shared by moves, pops, generation and the super powers.
// Forward is +z, Backward -z, Right +x, Left -x.
enum class Direction { Forward = 0, Backward = 1, Left = 2, Right = 3 };

enum class Axis { X = 0, Y = 1, Z = 2 };

// The sign a move in that direction gives to its axis coordinate.
enum class AxisSide { Lower = -1, Greater = 1 };
