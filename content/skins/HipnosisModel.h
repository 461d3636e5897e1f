#pragma once
#include <glm/glm.hpp>

class GameObject;
class MeshRenderer;

// The hypnotic cube: a deep violet cube whose three faces toward the camera (left, right and top) show
// a swirling spiral; their materials' "_Offset" scrolls the spiral by whole texture units.
class HipnosisModel {
public:
    struct Parts {
        MeshRenderer* left = nullptr;
        MeshRenderer* right = nullptr;
        MeshRenderer* top = nullptr;
    };
    static constexpr glm::vec2 LeftOffset{1.0f, 0.0f};
    static constexpr glm::vec2 RightOffset{-1.0f, 0.0f};
    static constexpr glm::vec2 TopOffset{0.0f, 1.0f};

    static Parts Build(GameObject& root);
};
