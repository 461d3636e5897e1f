#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"

// Keeps its UI element at a fixed offset from another one's anchored position, every frame.
class UIPositionTracker : public Component {
public:
    // Scene settings.
    void SetTarget(RectTransform* target) { _target = target ? &target->gameObject() : nullptr; }
    void SetOffset(const glm::vec2& offset) { _offset = offset; }

protected:
    void Start() override;
    void Update() override;

private:
    Ref<GameObject> _target;
    glm::vec2 _offset{0.0f};
    RectTransform* _rectTransform = nullptr;
};
