#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/tween/Tweens.h"

class Graphic;
class Image;
class LayoutElement;
class UiGroup;

// Tweens of UI values, on top of Tweens::To. Each tween's target is the component it animates, so
// it dies with it and Tweens::Kill(component) finds it.
namespace Tweens {

// A UI group's alpha.
Tween Fade(UiGroup& group, float end, float duration);
// An image's or a text's own colour alpha (not the button tint).
Tween Fade(Graphic& graphic, float end, float duration);
// An image's or a text's own colour, RGBA.
Tween Color(Graphic& graphic, const glm::vec4& end, float duration);
// A material value of an image by name ("_Saturation").
Tween MaterialFloat(Image& image, const std::string& name, float end, float duration);
// A layout element's flexible width or height (the HUD grows its score counter this way).
Tween FlexibleWidth(LayoutElement& element, float end, float duration);
Tween FlexibleHeight(LayoutElement& element, float end, float duration);

}
