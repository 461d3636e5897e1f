#pragma once
#include "engine/scene/Component.h"

// Keeps a flat object (a sprite) turned toward the main camera: its +z looks away from the camera, with
// the camera's up as its up, so the picture stays square to the view however the camera leans.
//
// How to wire: add it to the object that carries the flat picture; it needs an enabled main camera and
// does nothing without one. It turns the object in late work, after everything has moved in the frame.
class Billboard : public Component {
protected:
    void LateUpdate() override;
};
