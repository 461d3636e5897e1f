/*
 * Fits a root rectangle to the screen and converts rectangles of its tree to canvas units and
 * screen pixels. Awake sizes an outermost canvas at once and ApplyScreenSize repeats that for each
 * new size, while enabling and disabling add it to and remove it from the UiSystem. The
 * conversions use the root transform and the scale factor left by the last ApplyScreenSize.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

void Canvas::Awake()
{
    // Checked first, since sizing the root needs a RectTransform.
    if (!dynamic_cast<RectTransform*>(&transform()))
        throw std::logic_error("A UI component needs an object with a rect transform");
    // A nested canvas keeps its own rectangle; only the outermost one covers the screen.
    if (Of(gameObject()) == this)
        ApplyScreenSize(Engine::Current().Service<UiSystem>().ScreenSize());
}

void Canvas::OnEnable() { Engine::Current().Service<UiSystem>().Register(*this); }

void Canvas::OnDisable()
{
    if (auto* system = Engine::Current().FindService<UiSystem>())
        system->Unregister(*this);
}

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match)
{
    // A zero or negative size has no usable logarithm, so the scale stays neutral.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps a half-width, double-height screen at scale 1 when matching halfway.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // For a 540x3840 screen and a 1080x1920 reference the logarithms are -1 and 1; a match of 0.5
    // gives 0, so scale 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::ApplyScreenSize(glm::vec2 pixels)
{
    // At least one pixel each way, so a zero-sized window still gives a valid scale.
    _screenSize = glm::max(pixels, glm::vec2(1.0f));
    // Asked every frame: the logarithms are taken again only when what they depend on changed.
    const ScaleInputs inputs{_screenSize, _referenceResolution, _matchWidthOrHeight, _expand};
    if (!_scaledFor || !(*_scaledFor == inputs)) {
        _scaleFactor = _expand ? std::min(ScaleFor(_screenSize, _referenceResolution, 0.0f),
                                          ScaleFor(_screenSize, _referenceResolution, 1.0f))
                               : ScaleFor(_screenSize, _referenceResolution, _matchWidthOrHeight);
        _scaledFor = inputs;
    }
    RectTransform& root = rectTransform();
    // With both anchors on one point, the size delta is the whole size.
    root.SetAnchorMin(glm::vec2(0.0f));
    root.SetAnchorMax(glm::vec2(0.0f));
    root.SetPivot(glm::vec2(0.0f));
    root.SetAnchoredPosition(glm::vec2(0.0f));
    root.SetSizeDelta(_screenSize / _scaleFactor);
}

RectTransform& Canvas::rectTransform() const { return gameObject().TransformAs<RectTransform>(); }

RectTransform::Rect Canvas::CanvasRect(const RectTransform& rect) const
{
    const RectTransform::Rect world = rect.WorldRect();
    const Transform& root = rectTransform();
    const glm::vec2 a = glm::vec2(root.InverseTransformPoint(glm::vec3(world.min, 0.0f)));
    const glm::vec2 b = glm::vec2(root.InverseTransformPoint(glm::vec3(world.Max(), 0.0f)));
    // A flipped root can swap the corners, so they are sorted again.
    const glm::vec2 low = glm::min(a, b);
    return RectTransform::Rect{low, glm::max(a, b) - low};
}

RectTransform::Rect Canvas::ScreenRect(const RectTransform& rect) const
{
    const RectTransform::Rect local = CanvasRect(rect);
    return RectTransform::Rect{local.min * _scaleFactor, local.size * _scaleFactor};
}

Canvas* Canvas::Of(const GameObject& object)
{
    // A canvas inside another is part of the outer one's tree.
    Canvas* outermost = nullptr;
    // Goes on past the first canvas found, up to the root, so the last match is the outermost.
    for (const GameObject* up = &object; up; up = up->Parent())
        if (Canvas* canvas = up->GetComponent<Canvas>())
            outermost = canvas;
    return outermost;
}
