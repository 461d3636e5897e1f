#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

// A screen-space root of UI. Its rectangle covers the screen in canvas units: the scaler picks the
// scale factor (screen pixels per canvas unit) from the reference resolution, matching the width
// (0), the height (1) or a blend between them in log space. Canvases with a higher sort order are
// drawn later and take presses first. Put it on a root object made with TransformKind::Rect; canvas
// units measure from the bottom-left corner of the screen, y up.
class Canvas : public Component {
public:
    static constexpr glm::vec2 DefaultReferenceResolution{1080.0f, 1920.0f};

    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = glm::clamp(match, 0.0f, 1.0f); }
    // Expand: the whole reference resolution fits on the screen (the smaller of the two scales), so a
    // layout made for a portrait phone keeps its vertical room on wider screens. Overrides the match.
    bool Expand() const { return _expand; }
    void SetExpand(bool expand) { _expand = expand; }
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    // Screen pixels per canvas unit, from the last screen size applied.
    float ScaleFactor() const { return _scaleFactor; }
    // The canvas's size in canvas units (screen ÷ scale factor).
    glm::vec2 Size() const { return _screenSize / _scaleFactor; }
    glm::vec2 ScreenSize() const { return _screenSize; }
    // Sizes the root rectangle for this screen; the UI system calls it every frame.
    void ApplyScreenSize(glm::vec2 pixels);
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);

    RectTransform& rectTransform() const;
    // A rectangle of this canvas's tree in canvas units (bottom-left origin) and in screen pixels.
    RectTransform::Rect CanvasRect(const RectTransform& rect) const;
    RectTransform::Rect ScreenRect(const RectTransform& rect) const;
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const { return pixels / _scaleFactor; }
    glm::vec2 CanvasToScreen(glm::vec2 point) const { return point * _scaleFactor; }

    // The canvas whose tree holds this object, or null. A canvas inside another is only a part of
    // the outer one's tree.
    static Canvas* Of(const GameObject& object);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 _referenceResolution = DefaultReferenceResolution;
    float _matchWidthOrHeight = 0.0f;
    bool _expand = false;
    int _sortOrder = 0;
    float _scaleFactor = 1.0f;
    glm::vec2 _screenSize = DefaultReferenceResolution;
    struct ScaleInputs {
        glm::vec2 screen;
        glm::vec2 reference;
        float match;
        bool expand;
        bool operator==(const ScaleInputs&) const = default;
    };
    // What the scale factor was last worked out from.
    std::optional<ScaleInputs> _scaledFor;
};
