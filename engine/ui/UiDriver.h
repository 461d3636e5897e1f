#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

class Button;
class RectTransform;

// Drives the UI the way a finger does, for headless tests and scripted runs: finds objects by name
// in the open scenes and presses through Input, stepping engine frames, so a press takes the same
// raycast path as a real one.
class UiDriver {
public:
    // First object with that name (or "a/b/c" path) in the open scenes, depth first, inactive ones too.
    static GameObject* Find(const std::string& name);
    template <typename T>
    static T* Find(const std::string& name)
    {
        GameObject* object = Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // Every object with that name, or whose path ends with "a/b/c", depth first, inactive ones too.
    static std::vector<GameObject*> FindAll(const std::string& name);

    // No transition that ends by itself (a fade, a slide, a sequence with a pause in it) animates
    // anything on the object's screen (under its root). Endless loops (a pulse, a bounce) do not count.
    static bool Settled(const GameObject& object);
    // Why a finger could not press the object now ("hidden", "not interactable: …"); empty when it can.
    static std::string WhyNotPressable(const GameObject& object);
    // A press as a finger makes it on the object of that name: first, frames run until the transitions
    // around it have ended (at most limitSeconds of game time); of several objects of that name the
    // first one a finger could press is taken. Empty when the press was made, else why not, naming it.
    static std::string Tap(const std::string& name, float limitSeconds);

    // The centre of an object's rectangle in screen pixels (lays out first).
    static glm::vec2 ScreenCenter(const RectTransform& rect);

    // Press and release at the button's centre, one frame each. False when no active button has the
    // name; the button may still not click (covered, not interactable): that is what a finger gets.
    static bool Click(const std::string& name);
    static void Click(const Button& button);
    static void ClickAt(glm::vec2 screenPoint);
    // Press at from, move to `to` over the frames, hold still there for a frame and release (so a
    // scroll list does not fling).
    static void Drag(glm::vec2 from, glm::vec2 to, int frames = 5);
};
