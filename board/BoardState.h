#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "board/Strategy.h"
#include "pieces/BlockType.h"

// The board between two turns, as much of it as the game needs to go on exactly: the pieces on their
// cells (in the board's order), the shards, the voxel's cell, the destroyed blocks, and where the
// generation stands (the schedule's step and the current strategy's rhythm).
struct BoardState {
    struct Piece {
        glm::ivec2 cell{0};  // (x, z)
        BlockType type = BlockType::Simple;
        // A stone that has taken its first hit.
        bool damaged = false;
        bool operator==(const Piece&) const = default;
    };

    std::vector<Piece> blocks;
    std::vector<glm::ivec2> shards;
    glm::ivec2 voxel{0};
    int destroyedBlocks = 0;
    // The generation sequence's step counter: none before a game's first generation.
    std::optional<int> generationStep;
    // The strategy in force, "Strategy0" … "Strategy7" (it follows from the step; kept to check the file).
    std::string strategy = "Strategy0";
    Platform::Strategy::TurnState turnState;

    bool operator==(const BoardState&) const = default;
};
