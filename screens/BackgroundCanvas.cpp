/*
 * Pushes a two-colour gradient to the main camera, through Apply, at start, on a colour change and
 * every frame.
 */
#include "screens/BackgroundCanvas.h"

#include "engine/render/Camera.h"

void BackgroundCanvas::Awake()
{
    SceneSingleton<BackgroundCanvas>::Awake();
    Apply();
}

void BackgroundCanvas::SetColors(const glm::vec4& bottomColor, const glm::vec4& topColor)
{
    _bottomColor = bottomColor;
    _topColor = topColor;
    Apply();
}

void BackgroundCanvas::LateUpdate() { Apply(); }

void BackgroundCanvas::Apply()
{
    Camera* camera = Camera::Main();
    if (!camera)
        return;
    _planeDistance = camera->FarClipPlane() - 1.0f;
    // Compared first, so an unchanged camera is not set again each frame.
    if (camera->BackgroundTop() != _topColor || camera->BackgroundBottom() != _bottomColor)
        camera->SetBackgroundGradient(_bottomColor, _topColor);
}
