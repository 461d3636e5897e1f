#pragma once
#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "input/GestureRecognizer.h"

// A finger's swipe of 1.5 cm from the middle of the screen along the gesture's diagonal, one frame per
// step (down, move, up), on a screen whose DPI the test set to 254 (100 pixels a centimetre).
inline void InjectSwipe(Engine& engine, GestureRecognizer::Gesture gesture, float pixelsPerCm = 100.0f)
{
    const glm::vec2 from = Camera::ScreenSize() * 0.5f;
    const glm::vec2 diagonals[] = {{-1, 1}, {1, -1}, {-1, -1}, {1, 1}};
    const glm::vec2 to = from + diagonals[static_cast<int>(gesture)] * (1.5f * pixelsPerCm);
    Input::InjectPointerDown(from);
    engine.Frame();
    Input::InjectPointerMove(to);
    engine.Frame();
    Input::InjectPointerUp(to);
    engine.Frame();
}
