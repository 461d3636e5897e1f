#pragma once
#include <glm/glm.hpp>

#include "engine/SceneSingleton.h"

// The window-wide background behind the board: a vertical gradient from `_bottomColor` to `_topColor`.
// The renderer draws it as the main camera's background, at the camera's far plane, before anything
// else; this component owns the colours and keeps the camera showing them, every frame, so a camera
// made or reframed later shows them too.
class BackgroundCanvas : public SceneSingleton<BackgroundCanvas> {
public:
    // Scene settings.
    void SetColors(const glm::vec4& bottomColor, const glm::vec4& topColor);
    const glm::vec4& TopColor() const { return _topColor; }
    const glm::vec4& BottomColor() const { return _bottomColor; }
    // How far in front of the camera the background stands: one unit short of the far plane.
    float PlaneDistance() const { return _planeDistance; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();

    glm::vec4 _topColor{0.22f, 0.27f, 0.38f, 1.0f};
    glm::vec4 _bottomColor{0.09f, 0.10f, 0.14f, 1.0f};
    float _planeDistance = 0.0f;
};
