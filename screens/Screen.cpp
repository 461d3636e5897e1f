/*
 * Builds a canvas with its described tree, fades it as one group and sends keys to the right
 * screen. Enabled screens stand in one shared list, kept in the order they were enabled; sorted
 * copies of it decide who gets a key. The list's first screen does the once-a-frame work for all:
 * it reads the keys in Update and reports to the idle motions in LateUpdate. Each screen checks
 * its own canvas size in LateUpdate and lays itself out again when that has changed.
 */
#include "screens/Screen.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "util/IdleMotions.h"

Screen& Screen::Make(const std::string& name, int sortOrder, Describer describe)
{
    GameObject& object = GameObject::Create(name, nullptr, GameObject::TransformKind::Rect);
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SetSortOrder(sortOrder);
    // The whole reference layout stays on screen in any window; the layouts use the room left over.
    canvas.SetExpand(true);
    // The canvas needs its size before the describer runs, because CurrentFrame reads it from
    // there.
    canvas.ApplyScreenSize(Engine::Current().Service<UiSystem>().ScreenSize());
    Screen& screen = object.AddComponent<Screen>();
    screen._describe = std::move(describe);
    screen._laidOutFor = canvas.Size();
    screen._layout = screen._describe(screen.CurrentFrame());
    screen._root = &screen._layout.Build(object);
    screen.Relaid.Invoke(screen.CurrentFrame());
    return screen;
}

GameObject& Screen::Root() const
{
    if (!_root)
        throw std::logic_error("The screen has no layout built");
    return *_root;
}

GameObject& Screen::Part(const std::string& path) const
{
    GameObject* found = path.empty() ? &Root() : Root().Find(path);
    if (!found)
        throw std::logic_error("The screen has no part " + path);
    return *found;
}

void Screen::OnClick(const std::string& path, std::function<void()> handler)
{
    // The button may outlive the screen component, so the listener holds a Ref and does nothing
    // once the screen is gone.
    const Ref<Screen> self(*this);
    Part<Button>(path).OnClick().Add([self, handler = std::move(handler)] {
        if (self)
            handler();
    });
}

WaitHandle Screen::Show()
{
    UiGroup& group = Part<UiGroup>("");
    const Ref<UiGroup> shown(group);
    // Presses are taken only when the fade ends. IsShown asks for that too, so a screen still
    // fading in gets no keys and covers nothing.
    return Tweens::Fade(group, 1.0f, FadeDuration).OnComplete([shown] {
        if (shown)
            shown->SetBlocksRaycasts(true);
    });
}

WaitHandle Screen::Hide()
{
    UiGroup& group = Part<UiGroup>("");
    // Letting go of presses before the fade makes IsShown false at once, so the keys go to the
    // screens below while this one is still visible.
    group.SetBlocksRaycasts(false);
    return Tweens::Fade(group, 0.0f, FadeDuration);
}

bool Screen::IsShown() const
{
    const UiGroup* group = _root ? _root->GetComponent<UiGroup>() : nullptr;
    return gameObject().ActiveInHierarchy() && (!group || (group->Alpha() > 0.0f && group->BlocksRaycasts()));
}

namespace {
template <typename T>
void Topmost(std::vector<T*>& screens)
{
    // Highest sort order first. The sort is stable, so of two screens with equal order the one
    // enabled earlier comes first and gets the key.
    std::stable_sort(screens.begin(), screens.end(),
                     [](const T* a, const T* b) { return a->GetCanvas().SortOrder() > b->GetCanvas().SortOrder(); });
}
}

std::vector<const Screen*> Screen::Shown()
{
    std::vector<const Screen*> shown;
    for (const Screen* screen : _screens)
        if (screen->IsShown())
            shown.push_back(screen);
    Topmost(shown);
    return shown;
}

void Screen::SetOpaque()
{
    // A clear sheet under every part of the screen: a press that no part takes ends here, not below.
    GameObject& sheet = Layout("InputSheet").Stretch().Plate(glm::vec4(0.0f), 0.0f, true).Build(Root());
    // As the first sibling the sheet lies beneath the other parts, so buttons above it still get
    // their presses.
    sheet.transform().SetSiblingIndex(0);
    if (!_takesInput)
        _takesInput = [] { return true; };
    _opaque = true;
}

// A function given to SetCovers decides alone; the opaque flag counts only without one.
bool Screen::Covers() const { return IsShown() && (_covers ? _covers() : _opaque); }

bool Screen::AnyCovers()
{
    return std::any_of(_screens.begin(), _screens.end(), [](const Screen* screen) { return screen->Covers(); });
}

bool Screen::TakesInput() const { return IsShown() && (!_takesInput || _takesInput()); }

const Screen* Screen::TopmostTakingInput()
{
    // A copy is sorted because Update relies on the first entry of _screens staying the same
    // through the frame.
    std::vector<Screen*> order = _screens;
    Topmost(order);
    for (const Screen* screen : order)
        if (screen->TakesInput())
            return screen;
    return nullptr;
}

bool Screen::Back()
{
    std::vector<Screen*> order = _screens;
    Topmost(order);
    for (Screen* screen : order) {
        if (!screen->IsShown())
            continue;
        if (!screen->_back) {
            // A sheet without a back swallows the key; an overlay lets it through.
            if (screen->TakesInput())
                return false;
            continue;
        }
        // A screen with a back ends the search even when its button is missing, inactive or not
        // interactable: the key is then used up and nothing below hears it.
        Button* button = screen->_back();
        if (!button || !button->IsInteractable() || !button->gameObject().ActiveInHierarchy())
            return false;
        button->OnClick().Invoke();
        return true;
    }
    return false;
}

void Screen::SetKeyButton(Input::Key key, std::function<Button*()> button)
{
    // Binding a key again replaces its earlier button, so there is at most one entry for a key.
    std::erase_if(_keyButtons, [key](const auto& entry) { return entry.first == key; });
    _keyButtons.emplace_back(key, std::move(button));
}

bool Screen::PressKey(Input::Key key)
{
    std::vector<Screen*> order = _screens;
    Topmost(order);
    for (Screen* screen : order) {
        // TakesInput plays no part here: a shown screen with neither a back nor a key button is
        // passed over, even an opaque one.
        if ((!screen->_back && screen->_keyButtons.empty()) || !screen->IsShown())
            continue;
        // The topmost screen that takes keys has it, whether or not it has a use for this one.
        for (const auto& [bound, find] : screen->_keyButtons) {
            if (bound != key)
                continue;
            if (Button* button = find();
                button && button->IsInteractable() && button->gameObject().ActiveInHierarchy()) {
                button->OnClick().Invoke();
                return true;
            }
        }
        return false;
    }
    return false;
}

Screen::Frame Screen::CurrentFrame() const { return Frame{GetCanvas().Size()}; }

Canvas& Screen::GetCanvas() const { return *gameObject().GetComponent<Canvas>(); }

void Screen::Relayout()
{
    Canvas& canvas = GetCanvas();
    canvas.ApplyScreenSize(Engine::Current().Service<UiSystem>().ScreenSize());
    _laidOutFor = canvas.Size();
    _layout = _describe(CurrentFrame());
    // The new layout is applied to the tree already built, not built a second time. The size is
    // recorded first, so LateUpdate finds nothing left to do until it changes again.
    if (_root)
        _layout.Apply(*_root);
    Relaid.Invoke(CurrentFrame());
}

void Screen::Update()
{
    // One press of the key goes to one screen: the first screen in the frame's order takes it for all.
    if (_screens.empty() || _screens.front() != this)
        return;
    if (Input::KeyPressed(Input::Key::Escape))
        Back();
    for (const Input::Key key : {Input::Key::Enter, Input::Key::Previous, Input::Key::Next})
        if (Input::KeyPressed(key))
            PressKey(key);
}

void Screen::LateUpdate()
{
    // Before the UI's layout of the frame, so a resized window is never drawn with the old places.
    const glm::vec2 size = Engine::Current().Service<UiSystem>().ScreenSize();
    Canvas& canvas = GetCanvas();
    // The window size is raised to at least 1 by 1 before comparing, so 0 by 0 counts as 1 by 1.
    // The second test catches a canvas whose own size changed while the window's did not.
    if (canvas.ScreenSize() != glm::max(size, glm::vec2(1.0f)) || canvas.Size() != _laidOutFor)
        Relayout();
    // Once a frame, after the tweens: the view's idle looks hold under a covering screen.
    if (!_screens.empty() && _screens.front() == this) {
        IdleMotions& motions = IdleMotions::Current();
        motions.Watch(Time::TimeAsDouble(), Input::PointerHeld() || Input::PointerReleased() || Input::AnyKeyHeld());
        motions.SetCovered(AnyCovers());
    }
}

void Screen::OnEnable() { _screens.push_back(this); }

// The list holds plain pointers, so a screen must leave it here or later key searches would reach
// a dead one.
void Screen::OnDisable() { std::erase(_screens, this); }
