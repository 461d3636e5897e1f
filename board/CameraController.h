#pragma once
#include "engine/scene/Component.h"

class Camera;
class Transform;

// Keeps the game at its target frame rate, and places the view over the board.
//
// How to wire: put it on the camera's object, a child of the pivot that carries Origin; call
// FrameBoard(pivot, camera) when the scene is built (before Origin starts, which records the pivot's
// angles a second later) and again when the screen size changes.
class CameraController : public Component {
public:
    static constexpr int TargetFrameRate = 60;

    // Yaw 45 degrees with the camera over the (-x, -z) corner, so that the board's +z points to the upper
    // left of the screen and +x to the upper right, the swipes' diagonals; pitched down 50 degrees.
    static constexpr float Yaw = 45.0f;
    static constexpr float Pitch = 50.0f;
    static constexpr float FieldOfView = 40.0f;
    // Pieces appear from and vanish to this height above their cells.
    static constexpr float FallHeight = 5.0f;
    static constexpr float BoardHalfSize = 2.5f;
    // The corner cells' centres, the farthest any falling piece starts.
    static constexpr float CornerCell = 2.0f;
    // Share of the half-frame left free around the board and the falling pieces.
    static constexpr float FrameMargin = 0.08f;

    // Puts the pivot over the board's centre, turned by the yaw and the pitch, and the camera on the pivot's
    // axis just far enough back that the whole board, and a piece at FallHeight over any cell, are in the
    // frame at the current screen aspect. Returns the camera's distance from the pivot.
    static float FrameBoard(Transform& pivot, Camera& camera);

protected:
    void Awake() override;
};
