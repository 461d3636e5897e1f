#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The complete layout state of a UI rectangle, to snapshot, interpolate and apply (the help screen
// opens by interpolating between two of them).
struct UIRect {
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec3 AnchoredPosition3D{0.0f};
    glm::vec2 SizeDelta{100.0f};
    glm::vec2 Pivot{0.5f};

    UIRect() = default;
    UIRect(const glm::quat& rotation, const glm::vec3& scale, const glm::vec2& anchorMin, const glm::vec2& anchorMax,
           const glm::vec3& anchoredPosition3D, const glm::vec2& sizeDelta, const glm::vec2& pivot);

    glm::vec2 AnchoredPosition() const { return glm::vec2(AnchoredPosition3D); }

    // t is clamped to [0, 1]. The rotation takes the normalised linear interpolation along the
    // shorter way; the anchored position's z is set to 0.
    static UIRect Lerp(const UIRect& from, const UIRect& to, float t);

    bool operator==(const UIRect&) const = default;
};
