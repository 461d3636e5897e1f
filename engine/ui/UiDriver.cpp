/*
 * Looks up UI objects by name, judges whether a press at their centre would land, and plays
 * presses and drags by injecting pointer input and running engine frames. Tap joins these: it
 * searches, picks a candidate, runs frames while things move or cover it, then clicks. Nothing is
 * kept between calls; the state lives in the current engine, its scenes and the tween manager.
 * Since the waiting runs real frames, Tap searches afresh after each one instead of holding on to
 * object pointers.
 */
#include "engine/ui/UiDriver.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiGroup.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

GameObject* UiDriver::Find(const std::string& name)
{
    for (const auto& scene : Engine::Current().OpenScenes())
        if (GameObject* found = scene->Find(name))
            return found;
    return nullptr;
}

namespace {
// Walks up the parents, putting each name in front, so the result reads from the root down, as in
// "Canvas/Menu/Play".
std::string PathOf(const GameObject& object)
{
    std::string path = object.Name();
    for (const GameObject* up = object.Parent(); up; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

// A plain name must equal the object's own. One with a slash matches the full path or its tail
// from a whole segment on: "Menu/Play" finds "Canvas/Menu/Play" but not "Canvas/MainMenu/Play",
// because the slash in front is compared too.
bool Matches(const GameObject& object, const std::string& name)
{
    if (name.find('/') == std::string::npos)
        return object.Name() == name;
    const std::string path = PathOf(object);
    return path == name || (path.size() > name.size() && path.ends_with("/" + name));
}

// Adds a parent before its children and keeps descending below a match, so nested objects of the
// same name are all found. Tap relies on this order when it takes the first.
void Collect(GameObject& object, const std::string& name, std::vector<GameObject*>& found)
{
    if (Matches(object, name))
        found.push_back(&object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Collect(object.Child(i), name, found);
}

const GameObject& RootOf(const GameObject& object)
{
    const GameObject* root = &object;
    while (root->Parent())
        root = root->Parent();
    return *root;
}

// Tap recognises a covered object by this very prefix and waits for it, so every "covered" reason
// has to start with it.
const std::string CoveredReason = "not interactable: covered by ";

// The object itself counts as above itself. This lets a hit on a button's label or icon count as a
// hit on the button.
bool IsAtOrAbove(const GameObject* candidate, const GameObject& object)
{
    for (const GameObject* up = &object; up; up = up->Parent())
        if (up == candidate)
            return true;
    return false;
}
}

std::vector<GameObject*> UiDriver::FindAll(const std::string& name)
{
    std::vector<GameObject*> found;
    for (const auto& scene : Engine::Current().OpenScenes())
        for (const auto& root : scene->Roots())
            Collect(*root, name, found);
    return found;
}

bool UiDriver::Settled(const GameObject& object)
{
    // The whole screen counts: a dialog still closing elsewhere on it may yet take the object's place.
    const GameObject& screen = RootOf(object);
    // A tween may target a game object or one of its components, so both are traced to the owning
    // object before roots are compared. Targets of other kinds do not hold the screen up.
    return !TweenManager::Current().IsTransitioning([&screen](const Object& target) {
        const GameObject* animated = dynamic_cast<const GameObject*>(&target);
        if (const auto* component = dynamic_cast<const Component*>(&target))
            animated = &component->gameObject();
        return animated && &RootOf(*animated) == &screen;
    });
}

// Runs the checks in a fixed order and returns the first that fails, so the order decides which
// reason is reported. The canvas check has to precede the raycast, because ScreenCenter throws for
// an object that is on none.
std::string UiDriver::WhyNotPressable(const GameObject& object)
{
    if (!object.ActiveInHierarchy())
        return "hidden";
    const auto* canvas = Canvas::Of(object);
    if (!canvas)
        return "not interactable: it is not on a canvas";
    const UiSystem::Hit hit =
        Engine::Current().Service<UiSystem>().Raycast(ScreenCenter(object.TransformAs<RectTransform>()));
    const bool underIt = hit && IsAtOrAbove(&object, hit.graphic->gameObject());
    // A screen drawn over it comes first: what is under a press blocker may only be waiting to appear.
    if (hit && !underIt && hit.canvas != canvas && hit.canvas->SortOrder() > canvas->SortOrder())
        return CoveredReason + ("\"" + PathOf(hit.graphic->gameObject()) + "\"");
    // Groups let presses through at zero alpha, so the raycast may well hit an invisible object;
    // it is refused here because nobody could see it to press it.
    if (UiGroup::EffectiveAlpha(object) <= 0.0f)
        return "hidden";
    const auto* selectable = object.GetComponent<Selectable>();
    if (!selectable)
        return "not interactable: it is not a button";
    if (!selectable->IsInteractable())
        return "not interactable: it is switched off";
    // AllowsRaycasts also fails for a group that is not interactable, but the check above has
    // reported that already, so what is left here is a group with its raycasts turned off.
    if (!UiGroup::AllowsRaycasts(object))
        return "not interactable: it takes no presses now";
    if (!hit)
        return "not interactable: a press at its centre reaches nothing";
    if (!underIt)
        return CoveredReason + ("\"" + PathOf(hit.graphic->gameObject()) + "\"");
    return "";
}

// The limit is measured in game time, which advances through the frames run here. With a limit of
// 0 the object is judged once and no frame is spent waiting.
std::string UiDriver::Tap(const std::string& name, float limitSeconds)
{
    Engine& engine = Engine::Current();
    const double until = Time::TimeAsDouble() + limitSeconds;
    for (;;) {
        const std::vector<GameObject*> found = FindAll(name);
        if (found.empty())
            return "no UI object is named \"" + name + "\"";
        // The first that a finger could press; else the first one seen, for the reason.
        GameObject* chosen = nullptr;
        for (GameObject* object : found)
            if (WhyNotPressable(*object).empty()) {
                chosen = object;
                break;
            }
        if (!chosen)
            for (GameObject* object : found)
                if (object->ActiveInHierarchy()) {
                    chosen = object;
                    break;
                }
        if (!chosen)
            chosen = found.front();
        // Another object of the name may come forward as the transitions end: look again after each frame.
        bool settled = true;
        // Every object of the name must be settled, not just the chosen one, since another may
        // become the better choice once its screen stops moving.
        for (GameObject* object : found)
            settled = settled && Settled(*object);
        // Something laid over it for a while (the board's press blocker while pieces move) goes away by
        // itself, as a finger waits for it; what stays covered at the limit is reported.
        const std::string why = WhyNotPressable(*chosen);
        const bool covered = why.starts_with(CoveredReason);
        // Only movement and covering are waited out. Once all is settled, a reason such as
        // "hidden" or "switched off" is returned at once, without using up the limit.
        if ((!settled || covered) && Time::TimeAsDouble() < until) {
            engine.Frame();
            continue;
        }
        if (!settled)
            return "\"" + name + "\" was still moving after " + std::to_string(static_cast<int>(limitSeconds)) + " s";
        if (!why.empty())
            return "\"" + name + "\" is " + why;
        // Succeeds only after ClickAt has run its two frames, so the caller sees the UI after the
        // release.
        ClickAt(ScreenCenter(chosen->TransformAs<RectTransform>()));
        return "";
    }
}

// Layout runs first so that the rectangle reflects changes made since the last frame. Throws
// std::logic_error when the object has no canvas.
glm::vec2 UiDriver::ScreenCenter(const RectTransform& rect)
{
    Engine::Current().Service<UiSystem>().Layout();
    const Canvas* canvas = Canvas::Of(rect.gameObject());
    if (!canvas)
        throw std::logic_error("The object is not on a canvas");
    return canvas->ScreenRect(rect).Center();
}

// Unlike Tap, presses at once without waiting for transitions, and considers only the first object
// Find returns.
bool UiDriver::Click(const std::string& name)
{
    GameObject* object = Find(name);
    const Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button || !object->ActiveInHierarchy())
        return false;
    Click(*button);
    return true;
}

void UiDriver::Click(const Button& button) { ClickAt(ScreenCenter(button.gameObject().TransformAs<RectTransform>())); }

// Down and up each get a frame of their own, so the press is processed before the release arrives.
void UiDriver::ClickAt(glm::vec2 screenPoint)
{
    Engine& engine = Engine::Current();
    Input::InjectPointerDown(screenPoint);
    engine.Frame();
    Input::InjectPointerUp(screenPoint);
    engine.Frame();
}

// Steps run from 1 to frames, so the last one lands exactly on the end point: from x 0 to 100 in 5
// frames gives 20, 40, 60, 80, 100. Together with the press, the hold and the release that makes 8
// engine frames.
void UiDriver::Drag(glm::vec2 from, glm::vec2 to, int frames)
{
    Engine& engine = Engine::Current();
    Input::InjectPointerDown(from);
    engine.Frame();
    for (int i = 1; i <= frames; ++i) {
        Input::InjectPointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        engine.Frame();
    }
    engine.Frame();
    Input::InjectPointerUp(to);
    engine.Frame();
}
