#pragma once
#include "engine/scene/Component.h"

// Clips the drawing of its object's descendants, and the presses on them, to its rectangle (a ticker
// inside its frame, a button's mask). Masks inside masks clip to what they have in common.
class RectMask : public Component {};
