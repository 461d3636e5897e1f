#pragma once

// The kind of a block; the board's template array is indexed by these values.
enum class BlockType { Simple = 0, Bomb = 1, Stone = 2, Voxel = 3 };
