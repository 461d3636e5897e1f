#pragma once
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

class MeshRenderer;

// One face of the die. Its material has four corner colours; which of them lies at each corner as seen
// on screen depends on how the die is turned, so the face works that out from its own axes.
class DiceSide : public Component {
public:
    static constexpr std::array<const char*, 4> Corners{"_TopLeftColor", "_TopRightColor", "_BottomLeftColor",
                                                        "_BottomRightColor"};

    int Side() const { return _side; }
    void SetSide(int side) { _side = side; }
    void SetRenderer(MeshRenderer* renderer);

    // The property names now at each corner as seen on screen.
    const std::string& TopLeftCorner() const { return _topLeftCorner; }
    const std::string& TopRightCorner() const { return _topRightCorner; }
    const std::string& BottomLeftCorner() const { return _bottomLeftCorner; }
    const std::string& BottomRightCorner() const { return _bottomRightCorner; }

    glm::vec4 TopLeftColor() const { return Color(_topLeftCorner); }
    void SetTopLeftColor(const glm::vec4& color) { SetColor(_topLeftCorner, color); }
    glm::vec4 TopRightColor() const { return Color(_topRightCorner); }
    void SetTopRightColor(const glm::vec4& color) { SetColor(_topRightCorner, color); }
    glm::vec4 BottomLeftColor() const { return Color(_bottomLeftCorner); }
    void SetBottomLeftColor(const glm::vec4& color) { SetColor(_bottomLeftCorner, color); }
    glm::vec4 BottomRightColor() const { return Color(_bottomRightCorner); }
    void SetBottomRightColor(const glm::vec4& color) { SetColor(_bottomRightCorner, color); }

    // Recomputes the corner names from the face's present orientation; a face that is not square to the
    // world's axes keeps the names it had.
    void CalculateCorners();
    // The corner now at the top left tweens to `topLeft`, the other three to black.
    Tween AnimateCorners(const glm::vec4& topLeft, float duration);

private:
    glm::vec4 Color(const std::string& property) const;
    void SetColor(const std::string& property, const glm::vec4& color);

    Ref<MeshRenderer> _renderer;
    std::string _topLeftCorner = Corners[0];
    std::string _topRightCorner = Corners[1];
    std::string _bottomLeftCorner = Corners[2];
    std::string _bottomRightCorner = Corners[3];
    int _side = 1;
};
