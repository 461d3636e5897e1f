#include "screens/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "screens/Screen.h"

namespace {
struct Arrow {
    Input::Key key;
    glm::vec2 direction;
};
constexpr Arrow Arrows[] = {
    {Input::Key::Up, {0.0f, 1.0f}},
    {Input::Key::Down, {0.0f, -1.0f}},
    {Input::Key::Left, {-1.0f, 0.0f}},
    {Input::Key::Right, {1.0f, 0.0f}},
};

glm::vec2 Centre(const Button& button)
{
    return UiDriver::ScreenCenter(button.gameObject().TransformAs<RectTransform>());
}

bool Holds(const std::vector<Button*>& buttons, const Button* button)
{
    return button && std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

bool AtOrUnder(const GameObject& object, const GameObject* candidate)
{
    for (; candidate; candidate = candidate->Parent())
        if (candidate == &object)
            return true;
    return false;
}

// A finger could press it now, or could once its list scrolled it into view: it is switched on and
// shown in a list that nothing covers.
bool Reachable(const Button& button)
{
    const GameObject& object = button.gameObject();
    if (UiDriver::WhyNotPressable(object).empty())
        return true;
    const ScrollList* list = object.GetComponentInParent<ScrollList>();
    if (!list || !object.ActiveInHierarchy() || !button.IsInteractable() || UiGroup::EffectiveAlpha(object) <= 0.0f ||
        !UiGroup::AllowsRaycasts(object))
        return false;
    const GameObject& view = list->gameObject();
    const UiSystem::Hit hit =
        Engine::Current().Service<UiSystem>().Raycast(UiDriver::ScreenCenter(view.TransformAs<RectTransform>()));
    return hit && AtOrUnder(view, &hit.graphic->gameObject());
}

// Scrolls the list the button is in, if any, until the whole button shows, with a margin.
void ScrollIntoView(const Button& button)
{
    ScrollList* list = button.gameObject().GetComponentInParent<ScrollList>();
    if (!list)
        return;
    Engine::Current().Service<UiSystem>().Layout();
    const RectTransform::Rect view = list->gameObject().TransformAs<RectTransform>().WorldRect();
    const RectTransform::Rect rect = button.gameObject().TransformAs<RectTransform>().WorldRect();
    const float margin = FocusRing::Margin + FocusRing::Thickness;
    // The content scrolls down (its items move up) as the position grows.
    if (const float below = view.min.y - (rect.min.y - margin); below > 0.0f)
        list->SetScrollPosition(list->ScrollPosition() + below);
    else if (const float above = rect.Max().y + margin - view.Max().y; above > 0.0f)
        list->SetScrollPosition(list->ScrollPosition() - above);
    list->StopGliding();
    Engine::Current().Service<UiSystem>().Layout();
}

// One side of the ring: a bar along an edge of the ring's rectangle.
void Side(GameObject& ring, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size)
{
    GameObject& side = GameObject::Create("Side", ring, GameObject::TransformKind::Rect);
    auto& rect = side.TransformAs<RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0.0f, 0.0f});
    auto& image = side.AddComponent<Image>();
    image.SetColor(FocusRing::Color);
    image.SetRaycastTarget(false);
}
}

std::vector<Button*> FocusRing::Candidates()
{
    for (const Screen* screen : Screen::Shown()) {
        std::vector<Button*> buttons;
        screen->Root().GetComponentsInChildren(buttons);
        std::erase_if(buttons, [](const Button* button) { return !Reachable(*button); });
        if (buttons.empty())
            continue;
        if (!screen->Walkable())
            buttons.clear();
        return buttons;
    }
    return {};
}

Button* FocusRing::Next(const std::vector<Button*>& candidates, const Button* from, glm::vec2 direction)
{
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    if (!from) {
        // What shows now comes before what a list would have to scroll in.
        const glm::vec2 middle = Engine::Current().Service<UiSystem>().ScreenSize() * 0.5f;
        for (const bool shownOnly : {true, false}) {
            for (Button* button : candidates)
                if (const float distance = glm::distance(Centre(*button), middle);
                    distance < bestScore && (!shownOnly || UiDriver::WhyNotPressable(button->gameObject()).empty())) {
                    bestScore = distance;
                    best = button;
                }
            if (best)
                return best;
        }
        return nullptr;
    }
    const glm::vec2 origin = Centre(*from);
    const glm::vec2 across(-direction.y, direction.x);
    for (Button* button : candidates) {
        if (button == from)
            continue;
        const glm::vec2 offset = Centre(*button) - origin;
        const float along = glm::dot(offset, direction);
        const float aside = std::abs(glm::dot(offset, across));
        // Within about 60 degrees of the arrow, the nearest in line first.
        if (along < 1.0f || aside > along * 1.8f)
            continue;
        if (const float score = along + 2.0f * aside; score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    return best;
}

void FocusRing::Update()
{
    if (Input::PointerPressed()) {
        _inUse = false;
        _lastCentre = glm::vec2(-1.0f);
        PutAway();
        return;
    }
    const Arrow* pressed = nullptr;
    for (const Arrow& arrow : Arrows)
        if (Input::KeyPressed(arrow.key))
            pressed = &arrow;
    if (!_inUse && !pressed)
        return;
    const std::vector<Button*> candidates = Candidates();
    Button* focused = _focused.Get();
    if (!Holds(candidates, focused) || !_ringShown) {
        // No ring yet, or the screen changed under it (a dialog opened, a view switched): the button
        // nearest to where the ring stood takes it, or the one nearest the middle. The arrow that
        // brought the ring only shows where it is.
        focused = nullptr;
        if (_lastCentre.x >= 0.0f) {
            float nearest = std::numeric_limits<float>::max();
            for (Button* button : candidates)
                if (const float distance = glm::distance(Centre(*button), _lastCentre); distance < nearest) {
                    nearest = distance;
                    focused = button;
                }
        }
        if (!focused)
            focused = Next(candidates, nullptr, {0.0f, 0.0f});
        pressed = nullptr;
    }
    _inUse = true;
    if (pressed && focused)
        if (Button* next = Next(candidates, focused, pressed->direction))
            focused = next;
    if (!focused) {
        PutAway();
        return;
    }
    if (focused != _focused.Get() || !_ringShown)
        FocusOn(focused);
    else
        _lastCentre = Centre(*focused);
    // Only what a finger could press now: a button half out of its list waits for the scroll.
    if (Input::KeyPressed(Input::Key::Space) && UiDriver::WhyNotPressable(focused->gameObject()).empty())
        focused->OnClick().Invoke();
}

void FocusRing::FocusOn(Button* button)
{
    PutAway();
    _focused = button ? Ref<Button>(*button) : Ref<Button>();
    if (!button)
        return;
    ScrollIntoView(*button);
    _lastCentre = Centre(*button);
    GameObject& ring = GameObject::Create("FocusRing", button->gameObject(), GameObject::TransformKind::Rect);
    ring.TransformAs<RectTransform>().StretchToParent(-Margin, -Margin, -Margin, -Margin);
    Side(ring, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, Thickness});
    Side(ring, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, Thickness});
    Side(ring, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {Thickness, 0.0f});
    Side(ring, {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {Thickness, 0.0f});
    _ring = ring;
    _ringShown = true;
}

void FocusRing::PutAway()
{
    if (GameObject* ring = _ring.Get())
        GameObject::Destroy(ring);
    _ring = {};
    _ringShown = false;
}

void FocusRing::OnDestroy() { PutAway(); }
