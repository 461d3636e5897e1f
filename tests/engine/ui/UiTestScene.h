/*
 * Builds a live engine with one root canvas and gives tests short calls for adding boxes and
 * images and for injecting pointer input. The box helpers run no frame, while the pointer helpers
 * inject one event and then run one frame, so its effect can be checked right after the call.
 */
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

// An engine with one canvas at the reference size (one canvas unit per pixel), and helpers that
// place boxes by their bottom-left corner in canvas units.
struct UiTestScene {
    // Members are initialised in the order of declaration: the engine, its UI system, the canvas
    // object that needs both, then the canvas found on that object. Reordering them would use
    // references that are not bound yet.
    Engine engine;
    UiSystem& ui = engine.Service<UiSystem>();
    GameObject& canvasObject = MakeCanvasObject(ui);
    Canvas& canvas = *canvasObject.GetComponent<Canvas>();

    static GameObject& MakeCanvasObject(UiSystem& ui)
    {
        ui.SetScreenSize(Canvas::DefaultReferenceResolution);
        GameObject& object = GameObject::Create("Canvas", nullptr, GameObject::TransformKind::Rect);
        object.AddComponent<Canvas>();
        return object;
    }

    static RectTransform& RectOf(GameObject& object) { return object.TransformAs<RectTransform>(); }

    GameObject& Box(const std::string& name, glm::vec2 corner, glm::vec2 size, GameObject* parent = nullptr)
    {
        // Without a parent the box goes directly under the canvas, and the corner is then measured
        // from the canvas's own.
        GameObject& object = GameObject::Create(name, parent ? *parent : canvasObject, GameObject::TransformKind::Rect);
        RectOf(object).Place(glm::vec2(0.0f), size, corner);
        return object;
    }

    GameObject& ImageBox(const std::string& name, glm::vec2 corner, glm::vec2 size, GameObject* parent = nullptr)
    {
        GameObject& object = Box(name, corner, size, parent);
        object.AddComponent<Image>();
        return object;
    }

    void Press(glm::vec2 point)
    {
        Input::InjectPointerDown(point);
        engine.Frame();
    }
    void Move(glm::vec2 point)
    {
        Input::InjectPointerMove(point);
        engine.Frame();
    }
    void Release(glm::vec2 point)
    {
        Input::InjectPointerUp(point);
        engine.Frame();
    }
};
