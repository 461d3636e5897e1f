#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "screens/Layout.h"

// The one base every screen builds on: the HUD, the banners, and the store, options, help, intro and
// tutorial screens. A screen is a canvas root drawn at its sort order, holding the tree its layout
// describes, plus the screen's own class, which wires the buttons of its parts. It lays itself out
// again whenever the window changes shape and fades in and out as a whole.
//
// Input: every screen stands in one stack by its sort order, and a press, a key or the back key reaches
// only the topmost screen that takes it. A shown opaque screen (a sheet over the window: the store, the
// options, the help) catches every press inside its rectangle, plain plates included, and the keys;
// an overlay (the HUD over the board, the tutorial's panels) takes presses only where its own parts
// lie. The back key (Escape, the platform's back) goes to the topmost shown screen that has a back or
// takes input, and to nothing below it.
//
// How to add one: a class T (usually a SceneSingleton) with
//     static Layout Describe(const Screen::Frame& frame);   // the tree, for this window's shape
//     void Wire(Screen& screen, ...);                       // find parts, wire clicks, set the back
// then `T& made = Screen::Create<T>("SkinStoreCanvas", SortOrder);` in the scene.
class Screen : public Component {
public:
    // The window as the layout sees it: the canvas's size in canvas units.
    struct Frame {
        glm::vec2 size{Canvas::DefaultReferenceResolution};
        bool Landscape() const { return size.x > size.y; }
    };
    using Describer = std::function<Layout(const Frame&)>;
    static constexpr float FadeDuration = 0.3f;

    // Whatever else Wire needs (the voxel, the board) comes after the sort order.
    template <typename T, typename... Args>
    static T& Create(const std::string& name, int sortOrder, Args&&... args)
    {
        Screen& screen = Make(name, sortOrder, [](const Frame& frame) { return T::Describe(frame); });
        T& made = screen.gameObject().template AddComponent<T>();
        made.Wire(screen, std::forward<Args>(args)...);
        return made;
    }
    // The same without a class of its own: a screen that only shows its layout.
    static Screen& Make(const std::string& name, int sortOrder, Describer describe);

    // The object the layout's root node made.
    GameObject& Root() const;
    // A part by its path under the root ("Header/StopButton"); a missing one is a fault of the layout.
    GameObject& Part(const std::string& path) const;
    template <typename T>
    T& Part(const std::string& path) const
    {
        T* found = Part(path).template GetComponent<T>();
        if (!found)
            throw std::logic_error("The screen part " + path + " lacks a component the screen needs");
        return *found;
    }
    // Calls the handler on every click of the button at that path, while this screen lives.
    void OnClick(const std::string& path, std::function<void()> handler);

    // Fades the root's group in (taking presses once shown) or out (letting go of them at once).
    WaitHandle Show();
    WaitHandle Hide();
    bool IsShown() const;
    // The button the back key presses while this screen is on top, or none (the key then does nothing);
    // asked at each press. A screen with a back takes the back key whenever it is shown.
    void SetBackButton(std::function<Button*()> back) { _back = std::move(back); }
    // A sheet over the window: shown, it takes every press inside its rectangle and every key, and it
    // covers the game's view.
    void SetOpaque();
    // Whether the screen hides the game's view now, so the view's idle looks hold (IdleMotions): an
    // opaque sheet while shown; an overlay says when (the HUD while one of its dialogs stands open).
    void SetCovers(std::function<bool()> covers) { _covers = std::move(covers); }
    bool Covers() const;
    // Some shown screen covers the game's view.
    static bool AnyCovers();
    // Whether the screen takes input while shown; an overlay that fences only now and then says when.
    void SetTakesInput(std::function<bool()> takes) { _takesInput = std::move(takes); }
    bool TakesInput() const;
    // The back key: the topmost shown screen that has a back or takes input gets it; false when that
    // screen had no button to press now (or there was no such screen).
    static bool Back();
    // The button another key (Enter, the page keys) presses while this screen is on top, or none.
    // The key reaches only the topmost shown screen that has a back or a button for any key.
    void SetKeyButton(Input::Key key, std::function<Button*()> button);
    static bool PressKey(Input::Key key);
    // Whether the arrow keys may walk the focus over this screen's buttons now (default: always).
    // The HUD says no during play, where they are swipes.
    void SetWalkable(std::function<bool()> walkable) { _walkable = std::move(walkable); }
    bool Walkable() const { return !_walkable || _walkable(); }
    // The screens shown now, topmost (highest sort order) first.
    static std::vector<const Screen*> Shown();
    // The topmost screen that takes input now (keys go to it), or none.
    static const Screen* TopmostTakingInput();
    // The screen an object of its tree belongs to, or null.
    static const Screen* Of(const GameObject& object) { return object.GetComponentInParent<Screen>(); }

    Frame CurrentFrame() const;
    const Layout& CurrentLayout() const { return _layout; }
    Canvas& GetCanvas() const;
    // Lays the screen out for the window now (done on its own after a resize).
    void Relayout();
    // Raised after every new layout, the first one included.
    Event<const Frame&> Relaid;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Describer _describe;
    Layout _layout{""};
    Ref<GameObject> _root;
    glm::vec2 _laidOutFor{0.0f};
    std::function<Button*()> _back;
    std::function<bool()> _takesInput;
    std::function<bool()> _covers;
    bool _opaque = false;
    std::vector<std::pair<Input::Key, std::function<Button*()>>> _keyButtons;
    std::function<bool()> _walkable;
    static inline std::vector<Screen*> _screens;
};
