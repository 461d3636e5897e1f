/*
 * Sets the element to the target's anchored position plus the offset; without a target, or before
 * Start, nothing moves.
 */
#include "screens/UIPositionTracker.h"

#include "engine/scene/GameObject.h"

void UIPositionTracker::Start() { _rectTransform = &gameObject().TransformAs<RectTransform>(); }

void UIPositionTracker::Update()
{
    if (const GameObject* target = _target.Get(); target && _rectTransform)
        _rectTransform->SetAnchoredPosition(target->TransformAs<RectTransform>().AnchoredPosition() + _offset);
}
