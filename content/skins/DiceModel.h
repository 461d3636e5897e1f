#pragma once
#include <array>

#include <glm/glm.hpp>

class GameObject;
class MeshRenderer;

// The die: an ivory cube with rounded edges and six faces with their pips, opposite faces summing to
// seven. Each face's material carries four corner colours; the die's own top-left glow is warm orange.
class DiceModel {
public:
    struct Face {
        GameObject* face = nullptr;
        MeshRenderer* renderer = nullptr;
        int number = 0;
    };
    struct Parts {
        std::array<Face, 6> faces;
    };

    static constexpr glm::vec4 TopLeftColor{1.0f, 0.5f, 0.12f, 1.0f};
    static constexpr float Size = 0.92f;

    // The cube is centred on the root, so it turns about its own middle.
    static Parts Build(GameObject& root);
};
