#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "feedback/Banner.h"
#include "pieces/BlockType.h"

// One of the seventeen hand-made figures that open every game: a name code, a banner scheme and an
// ordered list of steps, each starting when the previous one has finished.
struct OpeningFigure {
    struct Step {
        enum class Kind { Create, Wait };
        Kind kind = Kind::Create;
        BlockType type = BlockType::Simple;
        bool atOnce = false;
        bool damaged = false;
        std::vector<glm::ivec2> cells;
        float seconds = 0.0f;
    };

    static constexpr int Count = 17;
    static const std::array<OpeningFigure, Count>& All();

    std::string code;
    Banner::ColorScheme scheme;
    std::vector<Step> steps;
};
