#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"

class Canvas;
class Graphic;
class LayoutGroup;
class ScrollList;
class Selectable;
class Slider;

// Routes the primary pointer to the UI and builds what the renderer draws.
// Input phase: on a press it lays out, then finds the topmost raycast target under the pointer
// (drawing order reversed, canvases by sort order) whose UI groups let presses in; the press goes to
// the nearest pointer handler at or above it that accepts it, which then gets the drags and the
// release. Input::PointerOverUi is true for the whole of a press that hit the UI, so the board ignores
// it, and false for a press that hit nothing; components read it in Update, after the input phase.
// Drags and releases are tested against the layout of the press (or of the last frame). Late phase:
// button and slider transitions, layout, and the draw list, back to front in screen pixels.
class UiSystem : public EngineService {
public:
    struct Hit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        explicit operator bool() const { return graphic != nullptr; }
    };

    void OnInput() override;
    void OnLate() override;

    // The window calls it at start and on every resize; headless runs keep the default portrait size.
    void SetScreenSize(glm::vec2 pixels);
    glm::vec2 ScreenSize() const { return _screenSize; }
    // The frame's draw list, built on first use after the frame's layout: headless runs, which draw
    // nothing, never pay for it.
    const UiDrawList& DrawList();

    // The topmost raycast target under a screen point that its groups let presses reach.
    Hit Raycast(glm::vec2 screenPoint);
    // Sizes the canvases and lays out their trees now (done every frame anyway).
    void Layout();
    // Builds the draw list now.
    void Rebuild();
    // The handler holding the current press, if any.
    PointerHandler* PressTarget() const;

    // Canvases and selectables announce themselves while enabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(Selectable& selectable);
    void Unregister(Selectable& selectable);
    // What the late phase lays out every frame, parents before children: sliders' visuals, scroll
    // lists' content, layout groups. Kept as a list (made in OnEnable) so a frame never has to look
    // through every component of every UI object.
    void RegisterLayout(Slider& slider);
    void RegisterLayout(ScrollList& list);
    void RegisterLayout(LayoutGroup& group);
    void UnregisterLayout(const Component& component);
    // Canvases by sort order, lowest (drawn first) first; equal orders keep the order they came in.
    // The list is rebuilt by the next call.
    const std::vector<Canvas*>& SortedCanvases() const;

    static constexpr glm::vec2 DefaultScreenSize{540.0f, 960.0f};

private:
    struct Groups {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
    };
    void Press(glm::vec2 position);
    void Drag(glm::vec2 position);
    void Release(glm::vec2 position);
    // Raycast on the layout as it stands (drags and releases reuse the press's or the last frame's).
    Hit HitTest(glm::vec2 screenPoint) const;
    // The handler a press at this point would go to (the one under it, accepting or not).
    Component* HandlerAt(glm::vec2 position) const;
    PointerEvent MakeEvent(glm::vec2 position) const;
    // Walks carry the parent's matrix to canvas units down the tree, so each rectangle costs one step.
    void DrawNode(const GameObject& object, const Canvas& canvas, Groups groups, const glm::mat4& parentToCanvas);
    static Graphic* HitNode(const GameObject& object, const Canvas& canvas, Groups groups,
                            const glm::mat4& parentToCanvas, glm::vec2 point);
    bool _drewText = false;
    bool _drawListStale = true;

    glm::vec2 _screenSize = DefaultScreenSize;
    UiDrawList _drawList;
    std::vector<Canvas*> _canvases;
    mutable std::vector<Canvas*> _sortedCanvases;  // reused, so a frame allocates nothing
    std::vector<Selectable*> _selectables;
    enum class LayoutKind { Slider, ScrollList, Group };
    struct LayoutEntry {
        Component* component;
        LayoutKind kind;
        int depth;
    };
    std::vector<LayoutEntry> _layout;
    void AddLayout(Component& component, LayoutKind kind);

    Ref<Component> _pressTarget;   // the handler as a component, so it may be destroyed mid-press
    Ref<GameObject> _pressObject;  // what the press hit, for a scroll list to take it over
    Ref<Component> _selected;
    Ref<Canvas> _pressCanvas;
    glm::vec2 _pressPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
    bool _pressActive = false;
    bool _scrollTakenOver = false;
};
