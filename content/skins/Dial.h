#pragma once
#include <glm/glm.hpp>

class GameObject;

// A dial with two hands, for the skins that carry one (the battery's gauge, the clock's face). It stands
// in the xy plane facing -z, the side the camera sees; the hands turn about the dial's axis (local z).
class Dial {
public:
    // Local z of a dial just in front of a case of one cell.
    static constexpr float FrontZ = -0.47f;
    struct Parts {
        GameObject* longArrow = nullptr;
        GameObject* shortArrow = nullptr;
    };
    static Parts Add(GameObject& root, float radius, const glm::vec4& faceColor, const glm::vec4& handColor,
                     const glm::vec3& centre);
};
