#pragma once
#include <glm/glm.hpp>

#include "engine/render/UiDrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

// Something a canvas draws in its rectangle: the base of images and texts. Its own colour is set by
// the game; a button or slider lays its transition tint over it. Raycast targets take presses.
class Graphic : public Component {
public:
    // Where and how one graphic is drawn this frame.
    struct DrawArgs {
        RectTransform::Rect screenRect;  // pixels, y up
        float scale = 1.0f;              // screen pixels per canvas unit
        float alpha = 1.0f;              // product of the UI groups above
        glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
    };

    glm::vec4 Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    float Alpha() const { return _color.w; }
    void SetAlpha(float alpha) { _color.w = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // The colour-block transition of a button or slider whose target this is.
    glm::vec4 Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }
    // Colour × tint × group alpha, as drawn.
    glm::vec4 DrawnColor(float groupAlpha) const;

    RectTransform& rectTransform() const;

    virtual void Draw(UiDrawList& list, const DrawArgs& args) const = 0;
    // Sizes a layout group uses when no layout element says otherwise (canvas units; negative: none).
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    void Awake() override;

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _tint{1.0f};
    bool _raycastTarget;
};
