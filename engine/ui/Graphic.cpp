/*
 * Ties a drawable UI component to a rect transform, throwing on Awake without one, and computes
 * the colour it is drawn in.
 */
#include "engine/ui/Graphic.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

void Graphic::Awake()
{
    if (!dynamic_cast<RectTransform*>(&transform()))
        throw std::logic_error("A UI component needs an object with a rect transform");
}

RectTransform& Graphic::rectTransform() const { return gameObject().TransformAs<RectTransform>(); }

glm::vec4 Graphic::DrawnColor(float groupAlpha) const
{
    glm::vec4 color = _color * _tint;
    color.w *= groupAlpha;
    return color;
}
